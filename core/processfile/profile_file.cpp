/*
 * Carries a radar profile from its data file into memory as floats and, after processing, back
 * into a one-channel DZT file. Reading goes through a local ProfileFile that replaces the caller's
 * at the end, so a failed read leaves `file` untouched. Besides the amplitudes it keeps what
 * writing needs again: the raw header, the sample format and the two unit words of each trace.
 * Writing runs CheckWritable first, edits a copy of that header, encodes the traces one by one and
 * commits the output last.
 */
#include "core/processfile/profile_file.h"

#include <algorithm>
#include <cmath>

#include "core/convert/gpr_source.h"
#include "core/convert/sample_format.h"
#include "core/formats/byte_order.h"
#include "core/formats/dzt/dzt_time_zero.h"
#include "core/formats/file_stream.h"
#include "core/formats/dzt/dzt_header_field_writer.h"
#include "platform/atomic_output.h"

namespace karvel {
namespace {

// Largest profile read, in samples (a gigabyte of floats).
constexpr long long kMostSamples = 1LL << 28;
// Samples at the head of a DZT trace that hold the unit's own data instead of echoes.
constexpr int kUnitWords = 2;

// The profile's history text, up to its terminating zero.
std::string History(const DztHeader& header) {
  // Both figures come from the file, so a range that does not lie inside the header bytes counts
  // as no history; the iterators below then stay within the array.
  const std::size_t offset = header.rh_proc_offset(), size = header.rh_proc_size();
  if (offset < 128 || size == 0 || offset + size > dzt::kHeaderSize) return "";
  const auto begin = header.bytes.begin() + static_cast<std::ptrdiff_t>(offset);
  // Without a zero in the range, std::find returns its end and the whole field is the text.
  return std::string(begin, std::find(begin, begin + static_cast<std::ptrdiff_t>(size), uint8_t{0}));
}

}  // namespace

std::string ReadProfileFile(const std::string& path, ProfileFile& file) {
  GprSource source;
  if (const ConvertResult opened = OpenGprSource(path, source); !opened.ok()) return opened.message;
  // Two samples are the least that span an interval; ns_per_sample below divides by samples - 1.
  if (source.samples < 2 || source.traces < 1) return path + ": the file holds no traces of two samples or more";
  // With at least two samples a trace, this limit also holds the trace count to 2^27, so its cast
  // to int loses nothing.
  if (source.traces * source.samples > kMostSamples) return path + ": the profile is too large to process at once";
  UniqueFile in = OpenUniqueFile(path, "rb");
  if (!in) return path + ": cannot be opened";

  ProfileFile read;
  read.kind = source.kind;
  read.format = source.format;
  read.channels = source.channels;
  if (source.kind == "DZT") {
    read.dzt_header_first = source.data_start >= static_cast<long long>(dzt::kHeaderSize);
    if (!ReadExactly(in.get(), read.header.bytes)) return path + ": the header cannot be read";
    read.profile.header_time_zero_ns = TimeZeroAfterFirstSample(source.figures.position_ns);
  }
  Profile& profile = read.profile;
  profile.traces = static_cast<int>(source.traces);
  profile.samples = source.samples;
  // The range spans the gaps between samples, one fewer than the samples: 512 samples over 511 ns
  // are 1 ns apart.
  profile.ns_per_sample = source.figures.range_ns / (source.samples - 1);
  // At 50 scans per metre trace 10 lies at 0.2 m. Without the figure `distance` stays empty, and a
  // step that needs spacing, such as migrate, refuses the profile in its Check.
  if (source.figures.scans_per_m > 0) {
    for (int t = 0; t < profile.traces; ++t) profile.distance.push_back(t / double{source.figures.scans_per_m});
  }
  profile.values.resize(static_cast<std::size_t>(source.traces) * static_cast<std::size_t>(source.samples));

  // One group is read per trace position. Decoding starts behind the trace header and takes one
  // channel's samples; the rest of the group is passed over.
  std::vector<uint8_t> group(static_cast<std::size_t>(source.GroupBytes()));
  FloatSampleDecoder decoder(source.format, source.samples);
  if (!SeekTo(in.get(), source.data_start)) return path + ": cannot be read";
  const std::size_t unitBytes = static_cast<std::size_t>(kUnitWords * source.format.bytes);
  for (int t = 0; t < profile.traces; ++t) {
    if (!ReadExactly(in.get(), group)) return path + ": the file ends before its last trace";
    const uint8_t* samples = group.data() + source.trace_header_bytes;
    std::span<float> trace = profile.Trace(t);
    decoder.Decode(samples, trace);
    // The raw bytes are saved before their floats are overwritten, so that they can be written
    // back bit for bit. Left in the trace, these words would enter means, filters and gains as if
    // they were echoes.
    if (source.unit_words) {
      read.unit_words.insert(read.unit_words.end(), samples, samples + unitBytes);
      // The chain sees the first echo sample in their place (see WriteProcessedDzt).
      std::fill_n(trace.begin(), kUnitWords, trace[kUnitWords]);
    }
  }
  file = std::move(read);
  return "";
}

// The kind is tested first, as the later questions concern DZT files. A `bits` of 0 keeps the
// input's width.
std::string CheckWritable(const ProfileFile& file, int bits) {
  if (file.kind != "DZT") return "processed profiles are written as DZT files: convert " + file.kind + " files first";
  if (file.channels != 1) return "processed profiles are written from one-channel DZT files";
  // The writer puts the scans straight after the one header block it has kept, so a file with more
  // in front of its scans cannot be reproduced.
  if (!file.dzt_header_first) return "processed profiles are written from DZT files with 1024-byte headers";
  if (!file.format.IsInteger()) return "processed profiles are written from DZT files of integer samples";
  if (bits != 0 && bits != 32) return "--bits takes 32 only";
  return "";
}

// `clipped` is set on success alone; after a failure it keeps the caller's value.
std::string WriteProcessedDzt(const std::string& path, const ProfileFile& file, const Profile& processed,
                              const std::string& history, int bits, bool timeZeroFirst, int64_t& clipped) {
  if (std::string refused = CheckWritable(file, bits); !refused.empty()) return refused;
  const int inputBits = file.format.bytes * 8;
  const int outBits = bits == 0 ? inputBits : bits;
  const int outBytes = outBits / 8;
  // Asking for 32 bits from a 32-bit input counts as the same layout: its signedness and unit
  // words are kept. A 16-bit input widened to 32 bits becomes unsigned even if it was signed.
  const bool sameLayout = outBits == inputBits;
  const bool isSigned = sameLayout && file.format.kind == SampleFormat::kSigned;
  // Half the number of codes: 32768 for 16 bits, which gives amplitudes from -32768 to 32767.
  const double half = std::ldexp(1.0, outBits - 1);

  // A copy is edited, so `file` can serve for further writes.
  DztHeader header = file.header;
  SetDztHeaderField(DZT_RH_DATA_OFFSET, nullptr, &header);
  if (!sameLayout) header.SetU16(dzt::kBits, static_cast<uint16_t>(outBits));
  if (timeZeroFirst) {
    const float zero = 0;
    SetDztHeaderField(DZT_RHF_POSITION_NS, &zero, &header);
  }
  // The history goes in after the other header edits because storing it also sets the checksum,
  // which has to cover them.
  const std::string old = History(header);
  const std::string text = old.empty() ? history : old + " " + history;
  SetDztHeaderField(DZT_PROC_HIST, text.c_str(), &header);  // also sets the checksum

  AtomicOutput out(path, "wb");
  if (!out.is_open()) return path + ": cannot be written";
  bool written = std::fwrite(header.bytes.data(), 1, header.bytes.size(), out.file()) == header.bytes.size();
  std::vector<uint8_t> scan(static_cast<std::size_t>(processed.samples) * static_cast<std::size_t>(outBytes));
  const std::size_t unitBytes = static_cast<std::size_t>(kUnitWords * file.format.bytes);
  int64_t outside = 0;
  for (int t = 0; t < processed.traces && written; ++t) {
    std::span<const float> trace = processed.Trace(t);
    for (std::size_t i = 0; i < trace.size(); ++i) {
      // NaN and infinities become 0: NaN would pass both range comparisons below, and converting
      // it to an integer is undefined.
      double value = std::isfinite(trace[i]) ? std::round(trace[i]) : 0;
      if (value < -half || value > half - 1) {
        ++outside;
        value = std::clamp(value, -half, half - 1);
      }
      // Unsigned samples are centred on `half`: at 16 bits -32768 becomes 0 and 0 becomes 32768.
      // Going through int64_t keeps negative signed values defined, and their low bytes are the
      // two's complement form.
      const auto word = static_cast<uint32_t>(static_cast<int64_t>(isSigned ? value : value + half));
      // Least significant byte first, whatever the machine's byte order: 0x1234 is stored as 34
      // 12.
      for (int b = 0; b < outBytes; ++b) scan[i * static_cast<std::size_t>(outBytes) + static_cast<std::size_t>(b)] = static_cast<uint8_t>(word >> (8 * b));
    }
    // The unit's own words go back as they were read, when the layout allows.
    const std::size_t at = static_cast<std::size_t>(t) * unitBytes;
    // The bounds test covers a processed profile with more traces than unit words were read for.
    // In a changed layout the first two samples keep the values the chain gave them.
    if (sameLayout && at + unitBytes <= file.unit_words.size()) {
      std::copy_n(file.unit_words.begin() + static_cast<std::ptrdiff_t>(at), unitBytes, scan.begin());
    }
    written = std::fwrite(scan.data(), 1, scan.size(), out.file()) == scan.size();
  }
  // Until Commit succeeds, an older file at `path` stays in place.
  if (!written || !out.Commit()) return path + ": cannot be written";
  clipped = outside;
  return "";
}

}  // namespace karvel
