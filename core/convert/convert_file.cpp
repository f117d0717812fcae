#include "core/convert/convert_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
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

constexpr size_t kStreamBufferBytes = 1 << 20;
constexpr double kLargestLevel = 32767;
constexpr uint16_t kZeroLevel = 32768;
constexpr uint16_t kScanWord = 0xE000;
constexpr uint16_t kMarkedScanWord = 0xE800;
constexpr uint16_t kMarkBits = 0x0F00, kMarkFlag = 0x0800;
constexpr size_t kNameInComment = 200;
constexpr int kMaxOutputChannels = 4;  // headers one output file can hold (rh_nchan 1 to 4)

// Groups are read a batch of about kBatchBytes at a time and decoded in
// pieces of about kPieceBytes on every core, while the next batch is read.
constexpr size_t kBatchBytes = size_t{16} << 20;
constexpr size_t kPieceBytes = size_t{1} << 20;

}  // namespace

struct ConvertContext::Buffers {
  std::vector<char> readStream = std::vector<char>(kStreamBufferBytes);
  std::vector<std::vector<char>> writeStreams;  // one per output written at once
  std::vector<uint8_t> current, next;           // the batch decoded and the one read meanwhile
  std::vector<uint8_t> out;                     // the batch's output samples
  std::vector<uint8_t> marked;                  // per group of the batch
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

// Reads the input's trace groups in order through a large stream buffer.
class GroupReader {
 public:
  GroupReader(const std::string& path, const GprSource& source, std::vector<char>& buffer) {
    file_ = OpenUniqueFile(path, "rb");
    if (!file_) return;
    std::setvbuf(file_.get(), buffer.data(), _IOFBF, buffer.size());
    ok_ = SeekTo(file_.get(), source.data_start);
  }
  bool ok() const { return ok_; }
  // Fills `bytes` with the next groups; false when the file ends before
  // them or fails.
  bool Read(std::span<uint8_t> bytes) {
    ok_ = ok_ && ReadExactly(file_.get(), bytes);
    return ok_;
  }

 private:
  UniqueFile file_;
  bool ok_ = false;
};

size_t GroupsPer(size_t bytes, const GprSource& source) {
  return std::max<size_t>(1, bytes / static_cast<size_t>(std::max<long long>(1, source.GroupBytes())));
}

// The batch's bytes are the context's, which the function may change.
using BatchFn = std::function<bool(long long, size_t, std::span<uint8_t>)>;

// The input's groups in order, a batch at a time. An input of one batch is
// read once, however often it is gone over.
class BatchReader {
 public:
  BatchReader(const std::string& path, const GprSource& source, ConvertContext& context)
      : path_(path), source_(source), context_(context), perBatch_(GroupsPer(kBatchBytes, source)) {}

  bool Whole() const { return static_cast<long long>(perBatch_) >= source_.traces; }

  // Calls `batch(first, groups, bytes)` for the groups in order (`first`
  // is the batch's first group) until it returns false; when the context
  // decodes on several threads, the next batch is read on a thread of its
  // own meanwhile, so two batches are held. Returns false when the input
  // cannot be read as far as that.
  bool ForEach(const BatchFn& batch) {
    ConvertContext::Buffers& b = context_.buffers();
    if (Whole() && held_) {
      batch(0, static_cast<size_t>(source_.traces), b.current);
      return true;
    }
    GroupReader reader(path_, source_, b.readStream);
    if (!reader.ok()) return false;
    const auto groupsFrom = [&](long long first) {
      return static_cast<size_t>(std::min<long long>(static_cast<long long>(perBatch_), source_.traces - first));
    };
    const auto read = [&](long long first, std::vector<uint8_t>& into) {
      if (first >= source_.traces) return true;
      into.resize(groupsFrom(first) * static_cast<size_t>(source_.GroupBytes()));
      return reader.Read(into);
    };
    if (!read(0, b.current)) return false;
    held_ = Whole();
    for (long long first = 0; first < source_.traces;) {
      const long long following = first + static_cast<long long>(groupsFrom(first));
      if (following >= source_.traces || context_.threads() == 1) {
        if (!batch(first, groupsFrom(first), b.current)) return true;
        if (!read(following, b.current)) return false;
      } else {
        std::future<bool> ahead = std::async(std::launch::async, read, following, std::ref(b.next));
        if (!batch(first, groupsFrom(first), b.current)) return true;  // `ahead` is waited for on the way out
        if (!ahead.get()) return false;
        b.current.swap(b.next);
      }
      first = following;
    }
    return true;
  }

 private:
  const std::string& path_;
  const GprSource& source_;
  ConvertContext& context_;
  size_t perBatch_;
  bool held_ = false;  // the whole input is in the context's current batch
};

// The 16-bit level of a scaled amplitude, kept inside the range (the scale
// already keeps it there).
uint16_t LevelOf(int64_t scaled) {
  return static_cast<uint16_t>(std::clamp<int64_t>(scaled, -32768, 32767) + kZeroLevel);
}

// An integer amplitude times 2^exponent, rounded half away from zero.
int64_t ScaledInteger(int64_t value, int exponent) {
  if (exponent >= 0) return value * (int64_t{1} << std::min(exponent, 32));
  const int shift = std::min(-exponent, 62);
  const int64_t half = int64_t{1} << (shift - 1);
  return value >= 0 ? (value + half) >> shift : -((-value + half) >> shift);
}

int64_t ScaledReal(double value, int exponent) {
  const double scaled = std::clamp(std::ldexp(value, exponent), -32768.0, 32767.0);
  return static_cast<int64_t>(scaled + std::copysign(0.5, scaled));
}

// One trace's amplitudes, held as integers or as floating-point numbers by
// the input's encoding, so that integer samples are scaled exactly.
class TraceAmplitudes {
 public:
  TraceAmplitudes(const SampleFormat& format, int samples)
      : format_(format), samples_(samples), integers_(static_cast<size_t>(format.IsInteger() ? samples : 0)),
        reals_(static_cast<size_t>(format.IsInteger() ? 0 : samples)) {}

  void Decode(const uint8_t* bytes) {
    if (format_.IsInteger()) DecodeIntegerSamples(bytes, samples_, format_, integers_.data());
    else DecodeFloatSamples(bytes, samples_, format_, reals_.data());
  }

  // The largest magnitude among samples 2 onward, and sample 0 when asked.
  double Largest(bool withSampleZero) const {
    if (format_.IsInteger()) {
      int32_t low = 0, high = 0;
      for (int d = 2; d < samples_; ++d) {
        low = std::min(low, integers_[static_cast<size_t>(d)]);
        high = std::max(high, integers_[static_cast<size_t>(d)]);
      }
      if (withSampleZero && samples_ > 0) {
        low = std::min(low, integers_[0]);
        high = std::max(high, integers_[0]);
      }
      return std::max(-static_cast<double>(low), static_cast<double>(high));
    }
    double largest = 0;
    for (int d = 2; d < samples_; ++d) largest = std::max(largest, std::fabs(reals_[static_cast<size_t>(d)]));
    if (withSampleZero && samples_ > 0) largest = std::max(largest, std::fabs(reals_[0]));
    return largest;
  }

  // Writes every sample's level, scaled by 2^exponent, little-endian.
  void WriteLevels(int exponent, uint8_t* out) const {
    for (int d = 0; d < samples_; ++d) {
      const int64_t scaled = format_.IsInteger() ? ScaledInteger(integers_[static_cast<size_t>(d)], exponent)
                                                 : ScaledReal(reals_[static_cast<size_t>(d)], exponent);
      const uint16_t level = LevelOf(scaled);
      out[2 * d] = static_cast<uint8_t>(level & 0xFF);
      out[2 * d + 1] = static_cast<uint8_t>(level >> 8);
    }
  }

 private:
  SampleFormat format_;
  int samples_;
  std::vector<int32_t> integers_;
  std::vector<double> reals_;
};

ConvertResult ReadFailure(const std::string& path) {
  return ConvertResult::Fail(ConvertStatus::kCannotOpen, path + ": the file could not be read to its end.");
}

// The largest amplitude of the echo samples of every trace: sample 1 is
// left out, since the output replaces it by the mark word, and so is sample
// 0 of DZT files, the unit's.
bool LargestAmplitude(BatchReader& reader, const GprSource& source, unsigned threads, double& largest) {
  largest = 0;
  std::mutex merge;
  const size_t groupBytes = static_cast<size_t>(source.GroupBytes());
  return reader.ForEach([&](long long, size_t groups, std::span<const uint8_t> bytes) {
    // A maximum is the same in any order, so pieces are merged as they end.
    ParallelFor(groups, GroupsPer(kPieceBytes, source), [&](size_t begin, size_t end) {
      TraceAmplitudes trace(source.format, source.samples);
      double part = 0;
      for (size_t g = begin; g < end; ++g) {
        for (int c = 0; c < source.channels; ++c) {
          trace.Decode(bytes.data() + g * groupBytes + static_cast<size_t>(c * source.TraceBytes()) +
                       static_cast<size_t>(source.trace_header_bytes));
          part = std::max(part, trace.Largest(!source.unit_words));
        }
      }
      const std::lock_guard<std::mutex> lock(merge);
      largest = std::max(largest, part);
    }, threads);
    return true;
  });
}

// The power of two that brings `largest` into the upper half of 1..32767.
int ScaleExponent(double largest) {
  if (!(largest > 0)) return 0;
  int exponent = static_cast<int>(std::floor(std::log2(kLargestLevel / largest)));
  while (std::ldexp(largest, exponent) > kLargestLevel) --exponent;
  while (std::ldexp(largest, exponent + 1) <= kLargestLevel) ++exponent;
  return exponent;
}

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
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
  const uint16_t word = static_cast<uint16_t>(((trace[2] | (trace[3] << 8)) & ~kMarkBits) | kMarkFlag);
  trace[2] = static_cast<uint8_t>(word & 0xFF);
  trace[3] = static_cast<uint8_t>(word >> 8);
}

// Writes the 16-bit samples of one trace into `out` (little-endian).
class TraceWriter {
 public:
  TraceWriter(const GprSource& source, const ConversionReport& report)
      : source_(source), report_(report), amplitudes_(source.format, source.samples) {}

  void Write(const uint8_t* samples, bool marked, uint8_t* out) {
    const int count = source_.samples;
    const auto put = [out](int d, uint16_t value) {
      out[2 * d] = static_cast<uint8_t>(value & 0xFF);
      out[2 * d + 1] = static_cast<uint8_t>(value >> 8);
    };
    if (source_.format.IsSixteenBit() && source_.format.kind == SampleFormat::kUnsigned) {
      std::copy(samples, samples + 2 * count, out);
      if (marked && count >= 2) FlagMarkWord(out);
      return;
    }
    amplitudes_.Decode(samples);
    amplitudes_.WriteLevels(report_.kept ? 0 : report_.exponent, out);
    if (source_.unit_words) put(0, kZeroLevel);
    if (count >= 2) put(1, marked ? kMarkedScanWord : kScanWord);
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

// Writes every target (none of them an input, checked by the caller) in one
// pass over the input. All of them are finished before any replaces its
// destination, so a failure leaves none written.
ConvertResult ConvertInto(const std::string& in, const GprSource& source, const std::vector<ChannelTarget>& targets,
                          ConvertContext& context, ConversionReport* report_out) {
  ConversionReport report;
  report.description = source.description;
  report.traces = source.traces;
  report.channels = targets.front().count;  // in each output
  report.samples = source.samples;
  report.note = source.note;
  report.kept = source.format.IsSixteenBit();
  BatchReader reader(in, source, context);
  ConvertContext::Buffers& b = context.buffers();
  if (!report.kept) {
    // Over every channel, so the channels of one file keep their relative amplitudes.
    double largest = 0;
    if (!LargestAmplitude(reader, source, context.threads(), largest)) return ReadFailure(in);
    report.exponent = ScaleExponent(largest);
  }

  const std::string comment = "Converted by Karvel from " + FileNameOf(in) + " (" + source.description +
                              "); amplitudes " + report.ScaleText();
  const size_t trace_out = static_cast<size_t>(source.samples) * 2;
  const size_t group_out = static_cast<size_t>(source.channels) * trace_out;
  const size_t groupBytes = static_cast<size_t>(source.GroupBytes());
  // Unsigned 16-bit scans without trace headers, all channels into one
  // output, are written as read, the mark word of marked scans flagged in
  // place: a copy of the bytes that would change nothing else. Whole
  // batches then go to the file unbuffered, without a copy into the stream.
  const bool asRead = source.format.IsSixteenBit() && source.format.kind == SampleFormat::kUnsigned &&
                      groupBytes == group_out && targets.size() == 1 && targets.front().count == source.channels;
  // The context's stream buffers outlive the streams.
  if (b.writeStreams.size() < targets.size()) b.writeStreams.resize(targets.size(), std::vector<char>(kStreamBufferBytes));
  std::vector<std::unique_ptr<AtomicOutput>> outputs;
  for (const ChannelTarget& target : targets) {
    outputs.push_back(std::make_unique<AtomicOutput>(target.path, "wb"));
    AtomicOutput& output = *outputs.back();
    if (!output.is_open())
      return ConvertResult::Fail(ConvertStatus::kCannotWrite, target.path + ": the output cannot be created.");
    std::vector<char>& buffer = b.writeStreams[outputs.size() - 1];
    if (asRead) std::setvbuf(output.file(), nullptr, _IONBF, 0);
    else std::setvbuf(output.file(), buffer.data(), _IOFBF, buffer.size());
    for (int c = 0; c < target.count; ++c) {
      const DztHeader header = OutputHeader(source, target.first + c, c, target.count, comment);
      if (std::fwrite(header.bytes.data(), 1, header.bytes.size(), output.file()) != header.bytes.size())
        return WriteFailure(target.path);
    }
  }

  // Only the channels some output takes are decoded.
  std::vector<bool> written(static_cast<size_t>(source.channels), false);
  for (const ChannelTarget& target : targets)
    for (int c = target.first; c < target.first + target.count; ++c) written[static_cast<size_t>(c)] = true;

  std::vector<uint8_t>& batch_out = b.out;
  std::vector<uint8_t>& marked = b.marked;
  auto listed = source.listed_marks.begin();
  size_t failed = targets.size();  // the target that could not be written, if any
  const bool read = reader.ForEach([&](long long first, size_t groups, std::span<uint8_t> bytes) {
    // Marks in order on this thread (the listed ones are a sorted list),
    // then the samples on every core, each piece into its own place.
    marked.assign(groups, 0);
    for (size_t g = 0; g < groups; ++g) {
      const long long k = first + static_cast<long long>(g);
      while (listed != source.listed_marks.end() && *listed < k) ++listed;
      marked[g] = (listed != source.listed_marks.end() && *listed == k) ||
                  (source.flag_bits != 0 && IsMarkedScan(bytes.subspan(g * groupBytes, groupBytes), source.flag_bits,
                                                         source.samples));
      if (marked[g]) ++report.marks;
    }
    if (asRead) {
      for (size_t g = 0; g < groups; ++g) {
        for (int c = 0; marked[g] && source.samples >= 2 && c < source.channels; ++c)
          FlagMarkWord(bytes.data() + g * groupBytes + static_cast<size_t>(c) * trace_out);
      }
      if (std::fwrite(bytes.data(), 1, groups * groupBytes, outputs.front()->file()) == groups * groupBytes) return true;
      failed = 0;
      return false;
    }
    batch_out.resize(groups * group_out);
    ParallelFor(groups, GroupsPer(kPieceBytes, source), [&](size_t begin, size_t end) {
      TraceWriter writer(source, report);
      for (size_t g = begin; g < end; ++g) {
        for (int c = 0; c < source.channels; ++c) {
          if (!written[static_cast<size_t>(c)]) continue;
          writer.Write(bytes.data() + g * groupBytes + static_cast<size_t>(c * source.TraceBytes()) +
                           static_cast<size_t>(source.trace_header_bytes),
                       marked[g] != 0, batch_out.data() + g * group_out + static_cast<size_t>(c) * trace_out);
        }
      }
    }, context.threads());
    for (size_t t = 0; t < targets.size(); ++t) {
      const size_t target_bytes = static_cast<size_t>(targets[t].count) * trace_out;
      const size_t offset = static_cast<size_t>(targets[t].first) * trace_out;
      // A target of every channel takes the batch as it stands.
      const size_t pieces = target_bytes == group_out ? 1 : groups;
      const size_t piece_bytes = target_bytes == group_out ? groups * group_out : target_bytes;
      for (size_t g = 0; g < pieces; ++g) {
        if (std::fwrite(batch_out.data() + g * group_out + offset, 1, piece_bytes, outputs[t]->file()) != piece_bytes) {
          failed = t;
          return false;
        }
      }
    }
    return true;
  });
  if (failed < targets.size()) return WriteFailure(targets[failed].path);
  if (!read) return ReadFailure(in);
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
