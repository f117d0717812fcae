#include "core/convert/convert_file.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "core/convert/gpr_source.h"
#include "platform/files.h"
#include "core/formats/file_stream.h"
#include "core/formats/dzt/dzt_header_field_writer.h"
#include "core/survey/dzt_marks.h"
#include "core/formats/sidecar_files.h"
#include "platform/parallel/parallel_for.h"
#include "platform/atomic_output.h"

namespace karvel {
namespace {

constexpr double kLargestLevel = 32767;
constexpr uint16_t kZeroLevel = 32768;
constexpr uint16_t kScanWord = 0xE000;
constexpr uint16_t kMarkedScanWord = 0xE800;
constexpr uint16_t kMarkBits = 0x0F00, kMarkFlag = 0x0800;
constexpr size_t kNameInComment = 200;
constexpr int kMaxOutputChannels = 4;  // headers one output file can hold (rh_nchan 1 to 4)

// The groups are read in pieces of about kPieceBytes, each read and decoded
// by one thread while it is still in that core's cache. The pieces of a
// window of about kWindowBytes are decoded on every core while the window
// before is written.
constexpr size_t kPieceBytes = size_t{256} << 10;
constexpr size_t kWindowBytes = size_t{16} << 20;
// A window goes to its file 128 KB at a time. The page cache takes folios
// of about the size of each write, and large ones come from the large free
// blocks a virtual machine hands back to its host, where clearing them
// faults in every page: 1 GB written in 8 MB writes took 0.4 to 4.0 s on
// the benchmark's machine, in 1 MB writes 0.2 to 2.1 s, in 128 KB writes
// 0.27 to 0.32 s.
constexpr size_t kWriteBytes = size_t{128} << 10;

}  // namespace

struct ConvertContext::Buffers {
  std::vector<uint8_t> held;                    // an input of at most one window, read once
  std::array<std::vector<uint8_t>, 2> windows;  // output: one decoded while the other is written
  std::mutex spareMutex;
  std::vector<std::vector<uint8_t>> spare;  // piece buffers between pieces
};

ConvertContext::ConvertContext(unsigned threads) : threads_(threads), buffers_(std::make_unique<Buffers>()) {}

ConvertContext::~ConvertContext() = default;

std::vector<std::string> ConvertContext::InputsOf(const std::string& data) {
  // The folder is all before the name: up to the last separator, or a
  // drive's letter and colon ("c:LINE.DZT"); the companions share both.
  size_t cut = data.find_last_of("\\/");
  if (cut == std::string::npos && data.size() > 2 && data[1] == ':') cut = 1;
  const std::string folder = cut == std::string::npos ? "." : data.substr(0, cut + 1);
  const size_t nameStart = cut == std::string::npos ? 0 : cut + 1;
  const FolderListing& listing = listings_.try_emplace(folder, folder).first->second;
  return DataFileAndSidecars(data, [&](const std::string& name) { return listing.Contains(name.substr(nameStart)); });
}

namespace {

size_t GroupsPer(size_t bytes, const GprSource& source) {
  return std::max<size_t>(1, bytes / static_cast<size_t>(std::max<long long>(1, source.GroupBytes())));
}

// A buffer for one piece of work, taken from the context's spares and
// given back after, so that a thread reuses the same memory from piece to
// piece instead of allocating and clearing it each time.
class PieceBuffer {
 public:
  explicit PieceBuffer(ConvertContext::Buffers& buffers) : buffers_(buffers) {
    const std::lock_guard<std::mutex> lock(buffers_.spareMutex);
    if (buffers_.spare.empty()) return;
    bytes = std::move(buffers_.spare.back());
    buffers_.spare.pop_back();
  }
  ~PieceBuffer() {
    try {
      const std::lock_guard<std::mutex> lock(buffers_.spareMutex);
      buffers_.spare.push_back(std::move(bytes));
    } catch (...) {
      // Not kept: the next piece allocates its own.
    }
  }
  PieceBuffer(const PieceBuffer&) = delete;
  PieceBuffer& operator=(const PieceBuffer&) = delete;

  std::vector<uint8_t> bytes;

 private:
  ConvertContext::Buffers& buffers_;
};

// The input's groups in pieces of whole groups, each read at its own offset
// so that any thread may read any piece, in any order.
class InputPieces {
 public:
  InputPieces(std::FILE* file, const GprSource& source, ConvertContext::Buffers& buffers)
      : file_(file),
        source_(source),
        buffers_(buffers),
        perPiece_(GroupsPer(kPieceBytes, source)),
        pieces_((static_cast<size_t>(source.traces) + perPiece_ - 1) / perPiece_) {}

  size_t count() const { return pieces_; }
  // Pieces a window holds.
  size_t PerWindow() const { return std::max<size_t>(1, kWindowBytes / (perPiece_ * GroupBytes())); }
  size_t GroupBytes() const { return static_cast<size_t>(source_.GroupBytes()); }
  long long First(size_t piece) const { return static_cast<long long>(piece * perPiece_); }
  size_t Groups(size_t piece) const {
    return static_cast<size_t>(std::min<long long>(static_cast<long long>(perPiece_), source_.traces - First(piece)));
  }
  // The groups of pieces [begin, end).
  size_t Groups(size_t begin, size_t end) const {
    return static_cast<size_t>(First(end - 1) - First(begin)) + Groups(end - 1);
  }

  // Reads an input of at most one window whole, so that going over it again
  // reads nothing. One that cannot be read whole is read by pieces as a
  // larger one is, which then fail.
  void Hold() {
    if (PerWindow() < pieces_) return;
    buffers_.held.resize(static_cast<size_t>(source_.traces) * GroupBytes());
    held_ = ReadExactlyAt(file_, buffers_.held, source_.data_start) == ReadAtOutcome::kRead;
  }

  // Puts the bytes of `piece` at `into`; false when the file ends before them.
  bool ReadInto(size_t piece, uint8_t* into) const {
    const std::span<uint8_t> bytes(into, Groups(piece) * GroupBytes());
    const size_t at = static_cast<size_t>(First(piece)) * GroupBytes();
    if (held_) {
      std::copy_n(buffers_.held.begin() + static_cast<std::ptrdiff_t>(at), bytes.size(), bytes.begin());
      return true;
    }
    return ReadExactlyAt(file_, bytes, source_.data_start + static_cast<long long>(at)) == ReadAtOutcome::kRead;
  }

  // The bytes of `piece`: the held input's, or read into `buffer`; empty
  // when the file ends before them.
  std::span<const uint8_t> Bytes(size_t piece, std::vector<uint8_t>& buffer) const {
    const size_t size = Groups(piece) * GroupBytes();
    if (held_)
      return std::span<const uint8_t>(buffers_.held).subspan(static_cast<size_t>(First(piece)) * GroupBytes(), size);
    buffer.resize(size);
    if (!ReadInto(piece, buffer.data())) return {};
    return buffer;
  }

 private:
  std::FILE* file_;
  const GprSource& source_;
  ConvertContext::Buffers& buffers_;
  size_t perPiece_;
  size_t pieces_;
  bool held_ = false;
};

// The 16-bit level of a scaled real amplitude, rounded half away from
// zero and kept inside the range.
uint16_t RealLevel(double value, int exponent) {
  const double scaled = std::clamp(std::ldexp(value, exponent), -32768.0, 32767.0);
  return static_cast<uint16_t>(static_cast<int64_t>(scaled + std::copysign(0.5, scaled)) + kZeroLevel);
}

// One trace's amplitudes gone over by the input's encoding: integer
// samples straight from their bytes, so that they are scaled exactly, real
// ones decoded first.
class TraceAmplitudes {
 public:
  TraceAmplitudes(const SampleFormat& format, int samples)
      : format_(format), samples_(samples), reals_(static_cast<size_t>(format.IsInteger() ? 0 : samples)) {}

  // The largest magnitude among samples 2 onward of the trace at `bytes`,
  // and sample 0 when asked.
  double Largest(const uint8_t* bytes, bool withSampleZero) {
    if (format_.IsInteger()) {
      int32_t low = 0, high = 0;
      if (samples_ > 2) WidenIntegerRange(bytes + 2 * format_.bytes, samples_ - 2, format_, low, high);
      if (withSampleZero && samples_ > 0) WidenIntegerRange(bytes, 1, format_, low, high);
      return std::max(-static_cast<double>(low), static_cast<double>(high));
    }
    DecodeFloatSamples(bytes, samples_, format_, reals_.data());
    double largest = 0;
    for (int d = 2; d < samples_; ++d) largest = std::max(largest, std::fabs(reals_[static_cast<size_t>(d)]));
    if (withSampleZero && samples_ > 0) largest = std::max(largest, std::fabs(reals_[0]));
    return largest;
  }

  // Writes the level of every sample, scaled by 2^exponent, little-endian.
  void WriteLevels(const uint8_t* bytes, int exponent, uint8_t* out) {
    if (format_.IsInteger()) return PutIntegerLevels(bytes, samples_, format_, exponent, out);
    DecodeFloatSamples(bytes, samples_, format_, reals_.data());
    for (int d = 0; d < samples_; ++d) PutLevel(RealLevel(reals_[static_cast<size_t>(d)], exponent), out + 2 * d);
  }

 private:
  SampleFormat format_;
  int samples_;
  std::vector<double> reals_;
};

ConvertResult ReadFailure(const std::string& path) {
  return ConvertResult::Fail(ConvertStatus::kCannotOpen, path + ": the file could not be read to its end.");
}

// The largest amplitude of the echo samples of every trace: sample 1 is
// left out, since the output replaces it by the mark word, and so is sample
// 0 of DZT files, the unit's. A maximum is the same in any order, so the
// pieces are gone over on every core at once and merged as they end.
bool LargestAmplitude(const InputPieces& input, const GprSource& source, ConvertContext& context, double& largest) {
  largest = 0;
  std::mutex merge;
  std::atomic<bool> failed{false};
  const size_t groupBytes = input.GroupBytes();
  const auto pieces = [&](size_t begin, size_t end) {
    PieceBuffer buffer(context.buffers());
    TraceAmplitudes trace(source.format, source.samples);
    double part = 0;
    for (size_t p = begin; p < end && !failed; ++p) {
      const std::span<const uint8_t> bytes = input.Bytes(p, buffer.bytes);
      if (bytes.empty()) failed = true;
      for (size_t g = 0; g < bytes.size() / groupBytes; ++g) {
        for (int c = 0; c < source.channels; ++c) {
          part = std::max(part,
                          trace.Largest(bytes.data() + g * groupBytes + static_cast<size_t>(c * source.TraceBytes()) +
                                            static_cast<size_t>(source.trace_header_bytes),
                                        !source.unit_words));
        }
      }
    }
    const std::lock_guard<std::mutex> lock(merge);
    largest = std::max(largest, part);
  };
  ParallelFor(input.count(), 1, pieces, context.threads());
  return !failed;
}

// The power of two that brings `largest` into the upper half of 1..32767.
int ScaleExponent(double largest) {
  // Written as a negated comparison so that NaN is caught along with zero. A file of zeros keeps
  // the exponent 0.
  if (!(largest > 0)) return 0;
  // The logarithm gives a first estimate, and the two loops correct it where rounding put it one
  // step off. For a largest amplitude of 100000 the estimate is -2: 100000 / 4 = 25000 fits, while
  // 100000 / 2 = 50000 would not.
  int exponent = static_cast<int>(std::floor(std::log2(kLargestLevel / largest)));
  while (std::ldexp(largest, exponent) > kLargestLevel) --exponent;
  while (std::ldexp(largest, exponent + 1) <= kLargestLevel) ++exponent;
  return exponent;
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // Long names lose their end, which bounds the length of the comment built from them.
  if (name.size() > kNameInComment) name.resize(kNameInComment);
  return name;
}

// The header of output channel `id` of `channels`, carrying the figures of
// input channel `channel`.
DztHeader OutputHeader(const GprSource& source, int channel, int id_in_output, int channels_in_output,
                       const std::string& comment) {
  DztHeader header;
  const SurveyFigures& f = source.FiguresOf(channel);
  const uint16_t id = static_cast<uint16_t>(id_in_output), bits = 16, passes = 1;
  const uint16_t channels = static_cast<uint16_t>(channels_in_output);
  const uint32_t modified = PackedDateTime::Now().value;
  SetDztHeaderField(DZT_RH_ID, &id, &header);
  SetDztHeaderField(DZT_RH_DATA_OFFSET, nullptr, &header);
  SetDztHeaderField(DZT_RH_BITS, &bits, &header);
  SetDztHeaderField(DZT_RH_NPASSES, &passes, &header);
  SetDztHeaderField(DZT_RHB_CREATED, &f.created, &header);
  SetDztHeaderField(DZT_RHB_MODIFIED, &modified, &header);
  SetDztHeaderField(DZT_RH_GAIN_OFFSET, nullptr, &header);
  SetDztHeaderField(DZT_COMMENT_TEXT, comment.c_str(), &header);
  SetDztHeaderField(DZT_RH_NCHAN, &channels, &header);
  SetDztHeaderField(DZT_RH_ANTENNA, f.antenna.c_str(), &header);
  // Carried over as they are: the field setter accepts only the SIR-2000's
  // own ranges for some of them.
  header.SetU16(dzt::kNsamp, static_cast<uint16_t>(source.samples));
  header.SetF32(dzt::kScansPerSec, f.scans_per_sec);
  header.SetF32(dzt::kScansPerM, f.scans_per_m);
  header.SetF32(dzt::kMPerMark, f.m_per_mark);
  header.SetF32(dzt::kPositionNs, f.position_ns);
  header.SetF32(dzt::kRangeNs, f.range_ns);
  header.SetF32(dzt::kDielectric, f.dielectric);
  header.SetF32(dzt::kTopM, f.top_m);
  header.SetF32(dzt::kDepthM, f.depth_m);
  SetDztHeaderField(DZT_RH_CHECKSUM, nullptr, &header);
  return header;
}

// Sets the mark flag in the unit's mark word (sample 1) of a 16-bit trace.
void FlagMarkWord(uint8_t* trace) {
  PutLevel(static_cast<uint16_t>(((trace[2] | (trace[3] << 8)) & ~kMarkBits) | kMarkFlag), trace + 2);
}

// Writes the 16-bit samples of one trace into `out` (little-endian).
class TraceWriter {
 public:
  // Source and report are held by reference and must outlive the writer. Of the report it reads
  // the kept flag and the exponent, so the mark count may go on changing while traces are written.
  TraceWriter(const GprSource& source, const ConversionReport& report)
      : source_(source), report_(report), amplitudes_(source.format, source.samples) {}

  void Write(const uint8_t* samples, bool marked, uint8_t* out) {
    const int count = source_.samples;
    if (source_.format.IsSixteenBit() && source_.format.kind == SampleFormat::kUnsigned) {
      std::copy(samples, samples + 2 * count, out);
      if (marked && count >= 2) FlagMarkWord(out);
      return;
    }
    amplitudes_.WriteLevels(samples, report_.kept ? 0 : report_.exponent, out);
    if (source_.unit_words) PutLevel(kZeroLevel, out);
    if (count >= 2) PutLevel(marked ? kMarkedScanWord : kScanWord, out + 2);
  }

 private:
  const GprSource& source_;
  const ConversionReport& report_;
  TraceAmplitudes amplitudes_;
};

}  // namespace

std::string ConversionReport::ScaleText() const {
  return kept ? "kept" : "x 2^" + std::to_string(exponent);
}

namespace {

// One output file: `count` channels of the input from channel `first` (from 0).
struct ChannelTarget {
  std::string path;
  int first = 0;
  int count = 1;
};

ConvertResult WriteFailure(const std::string& out) {
  return ConvertResult::Fail(ConvertStatus::kCannotWrite, out + ": the output could not be written.");
}

// The refusal of an output that is one of `inputs` (the input and its
// companion files) under another name, or ok. An output that does not exist
// yet is none of them, told with one lookup.
ConvertResult RefuseInputAsOutput(const std::string& out, const std::vector<std::string>& inputs) {
  if (FindName(out) == FoundKind::kNothing) return {};
  const std::string input = FirstSameFile(out, inputs);
  return input.empty() ? ConvertResult()
                       : ConvertResult::Fail(ConvertStatus::kSameFile,
                                             out + ": the output would replace its input " + input + ".");
}

// The first refusal of one of `outputs` that is one of `inputs`, or ok.
ConvertResult RefuseAnyInputAsOutput(const std::vector<std::string>& outputs, const std::vector<std::string>& inputs) {
  for (const std::string& out : outputs) {
    if (ConvertResult refused = RefuseInputAsOutput(out, inputs); !refused.ok()) return refused;
  }
  return {};
}

// Where each target's samples lie in a window of decoded groups: the
// targets one after another, each its groups in order, so that a target's
// part of a window goes to its file in one write.
class WindowLayout {
 public:
  WindowLayout(const std::vector<ChannelTarget>& targets, size_t traceOut) : traceOut_(traceOut) {
    for (const ChannelTarget& target : targets) {
      starts_.push_back(groupOut_);
      groupOut_ += static_cast<size_t>(target.count) * traceOut;
    }
  }
  // Output bytes of one group, over every target.
  size_t GroupOut() const { return groupOut_; }
  // Bytes of `target` for one group.
  size_t TargetOut(const ChannelTarget& target) const { return static_cast<size_t>(target.count) * traceOut_; }
  // Offset of target `t`'s part of a window of `groups` groups.
  size_t Start(size_t t, size_t groups) const { return groups * starts_[t]; }

 private:
  size_t traceOut_;
  size_t groupOut_ = 0;
  std::vector<size_t> starts_;
};

// Writes every target (none of them an input, checked by the caller) in one
// pass over the input (two when the amplitudes are scaled, the first only
// looking for the largest one). All of them are finished before any replaces
// its destination, so a failure leaves none written.
ConvertResult ConvertInto(const std::string& in, const GprSource& source, const std::vector<ChannelTarget>& targets,
                          ConvertContext& context, ConversionReport* report_out) {
  ConversionReport report;
  report.description = source.description;
  report.traces = source.traces;
  report.channels = targets.front().count;  // in each output
  report.samples = source.samples;
  report.note = source.note;
  report.kept = source.format.IsSixteenBit();
  const UniqueFile file = OpenUniqueFile(in, "rb");
  if (!file) return ReadFailure(in);
  ConvertContext::Buffers& b = context.buffers();
  InputPieces input(file.get(), source, b);
  if (!report.kept) {
    // Over every channel, so the channels of one file keep their relative
    // amplitudes. An input of one window is read once for both passes.
    double largest = 0;
    input.Hold();
    if (!LargestAmplitude(input, source, context, largest)) return ReadFailure(in);
    report.exponent = ScaleExponent(largest);
  }

  const std::string comment = "Converted by Karvel from " + FileNameOf(in) + " (" + source.description +
                              "); amplitudes " + report.ScaleText();
  const size_t trace_out = static_cast<size_t>(source.samples) * 2;
  const size_t groupBytes = input.GroupBytes();
  const WindowLayout layout(targets, trace_out);
  // Unsigned 16-bit scans without trace headers, all channels into one
  // output, are written as read, the mark word of marked scans flagged in
  // place: they are read straight into the window.
  const bool asRead = source.format.IsSixteenBit() && source.format.kind == SampleFormat::kUnsigned &&
                      groupBytes == layout.GroupOut() && targets.size() == 1 &&
                      targets.front().count == source.channels;
  // Windows are written whole, so the streams hold nothing of their own.
  std::vector<std::unique_ptr<AtomicOutput>> outputs;
  for (const ChannelTarget& target : targets) {
    outputs.push_back(std::make_unique<AtomicOutput>(target.path, "wb"));
    AtomicOutput& output = *outputs.back();
    if (!output.is_open())
      return ConvertResult::Fail(ConvertStatus::kCannotWrite, target.path + ": the output cannot be created.");
    std::setvbuf(output.file(), nullptr, _IONBF, 0);
    std::vector<uint8_t> headers;
    for (int c = 0; c < target.count; ++c) {
      const DztHeader header = OutputHeader(source, target.first + c, c, target.count, comment);
      headers.insert(headers.end(), header.bytes.begin(), header.bytes.end());
    }
    if (std::fwrite(headers.data(), 1, headers.size(), output.file()) != headers.size())
      return WriteFailure(target.path);
  }

  // Writes a window of `groups` groups to every target; the target that
  // could not be written, or targets.size().
  const auto write = [&](const std::vector<uint8_t>& window, size_t groups) {
    for (size_t t = 0; t < targets.size(); ++t) {
      const size_t bytes = groups * layout.TargetOut(targets[t]);
      for (size_t done = 0; done < bytes; done += kWriteBytes) {
        const size_t piece = std::min(kWriteBytes, bytes - done);
        if (std::fwrite(window.data() + layout.Start(t, groups) + done, 1, piece, outputs[t]->file()) != piece)
          return t;
      }
    }
    return targets.size();
  };
  // Decodes the pieces [first, end) into `window`, each piece on one thread
  // into its own place; marks are counted into `marks`. False when the
  // input ends before them.
  std::atomic<size_t> marks{0};
  const auto decode = [&](size_t first, size_t end, std::vector<uint8_t>& window) {
    const size_t groups = input.Groups(first, end);
    window.resize(groups * layout.GroupOut());
    std::atomic<bool> failed{false};
    const auto pieces = [&](size_t begin, size_t stop) {
      PieceBuffer buffer(b);
      TraceWriter writer(source, report);
      for (size_t p = first + begin; p < first + stop && !failed; ++p) {
        const size_t at = static_cast<size_t>(input.First(p) - input.First(first));  // in the window
        uint8_t* const direct = window.data() + at * groupBytes;
        std::span<const uint8_t> bytes;
        if (!asRead)
          bytes = input.Bytes(p, buffer.bytes);
        else if (input.ReadInto(p, direct))
          bytes = {direct, input.Groups(p) * groupBytes};
        if (bytes.empty()) failed = true;
        for (size_t g = 0; g < bytes.size() / groupBytes; ++g) {
          const long long k = input.First(p) + static_cast<long long>(g);
          const bool marked = std::binary_search(source.listed_marks.begin(), source.listed_marks.end(), k) ||
                              (source.flag_bits != 0 && IsMarkedScan(bytes.subspan(g * groupBytes, groupBytes),
                                                                     source.flag_bits, source.samples));
          if (marked) ++marks;
          if (asRead) {
            for (int c = 0; marked && source.samples >= 2 && c < source.channels; ++c)
              FlagMarkWord(direct + g * groupBytes + static_cast<size_t>(c) * trace_out);
            continue;
          }
          for (size_t t = 0; t < targets.size(); ++t) {
            uint8_t* const out = window.data() + layout.Start(t, groups) + (at + g) * layout.TargetOut(targets[t]);
            for (int c = 0; c < targets[t].count; ++c) {
              const int channel = targets[t].first + c;
              writer.Write(bytes.data() + g * groupBytes + static_cast<size_t>(channel * source.TraceBytes()) +
                               static_cast<size_t>(source.trace_header_bytes),
                           marked, out + static_cast<size_t>(c) * trace_out);
            }
          }
        }
      }
    };
    ParallelFor(end - first, 1, pieces, context.threads());
    return !failed;
  };

  // Each window is written on a thread of its own while the next is decoded
  // (in order: a window's write is waited for before the next is started),
  // which the decoding leaves a core for. On one thread the windows are
  // decoded and written in turn.
  const bool alongside = context.threads() != 1;
  const CoreReservation writerCore(alongside ? 1 : 0);
  std::future<size_t> writing;
  size_t failed = targets.size();  // the target that could not be written, if any
  bool read = true;
  const size_t perWindow = input.PerWindow();
  for (size_t first = 0, w = 0; first < input.count() && read && failed == targets.size(); first += perWindow, ++w) {
    const size_t end = std::min(input.count(), first + perWindow);
    std::vector<uint8_t>& window = b.windows[w % 2];
    read = decode(first, end, window);
    if (writing.valid()) failed = writing.get();
    if (!read || failed < targets.size()) break;
    if (alongside)
      writing = std::async(std::launch::async, write, std::cref(window), input.Groups(first, end));
    else
      failed = write(window, input.Groups(first, end));
  }
  if (writing.valid()) failed = std::min(failed, writing.get());
  if (failed < targets.size()) return WriteFailure(targets[failed].path);
  if (!read) return ReadFailure(in);
  report.marks = marks;
  for (size_t t = 0; t < targets.size(); ++t) {
    if (!outputs[t]->Finish()) return WriteFailure(targets[t].path);
  }
  for (size_t t = 0; t < targets.size(); ++t) {
    if (!outputs[t]->Commit()) return WriteFailure(targets[t].path);
  }
  if (report_out) *report_out = report;
  return {};
}

}  // namespace

ConvertResult RefuseOutputsOntoInput(const std::string& in, const std::vector<std::string>& outputs) {
  return RefuseAnyInputAsOutput(outputs, DataFileAndSidecars(in));
}

ConvertResult ConvertGprFile(const std::string& in, const std::string& out, ConversionReport* report_out,
                             ConvertContext* context, const GprSource* opened) {
  ConvertContext own;
  ConvertContext& used = context ? *context : own;
  // Before the input is read, so an output named over it is refused as that.
  if (ConvertResult refused = RefuseInputAsOutput(out, used.InputsOf(in)); !refused.ok()) return refused;
  GprSource read;
  if (!opened) {
    if (ConvertResult result = OpenGprSource(in, read); !result.ok()) return result;
  }
  const GprSource& source = opened ? *opened : read;
  if (source.channels > kMaxOutputChannels) {
    return ConvertResult::Fail(ConvertStatus::kBadLayout,
                               in + ": rh_nchan " + std::to_string(source.channels) +
                                   ": at most 4 channels can be converted into one file (convert "
                                   "them one by one, or each into its own file).");
  }
  return ConvertInto(in, source, {{out, 0, source.channels}}, used, report_out);
}

ConvertResult ConvertGprChannels(const std::string& in, const std::vector<ChannelOutput>& outputs,
                                 ConversionReport* report_out, ConvertContext* context, const GprSource* opened) {
  ConvertContext own;
  ConvertContext& used = context ? *context : own;
  GprSource read;
  if (!opened) {
    if (ConvertResult result = OpenGprSource(in, read); !result.ok()) return result;
  }
  const GprSource& source = opened ? *opened : read;
  std::vector<ChannelTarget> targets;
  std::vector<std::string> paths;
  for (const ChannelOutput& output : outputs) {
    if (output.channel < 1 || output.channel > source.channels) {
      return ConvertResult::Fail(ConvertStatus::kNoSuchChannel,
                                 in + ": there is no channel " + std::to_string(output.channel) + "; the file holds " +
                                     (source.channels == 1 ? std::string("channel 1 only")
                                                           : "channels 1 to " + std::to_string(source.channels)) +
                                     ".");
    }
    targets.push_back({output.path, output.channel - 1, 1});
    paths.push_back(output.path);
  }
  if (ConvertResult refused = RefuseAnyInputAsOutput(paths, used.InputsOf(in)); !refused.ok()) return refused;
  return ConvertInto(in, source, targets, used, report_out);
}

}  // namespace karvel
