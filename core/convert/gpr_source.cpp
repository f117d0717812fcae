/*
 * Recognizes a radar data file and describes its layout and survey figures in a GprSource, so that
 * the samples can be found and decoded later. OpenGprSource sends MALA names to their own reader
 * and offers other files to TryDzt, TryDt1 and TrySegy in turn. Each attempt either takes the
 * file, passes it on as another format, or fails it with a message, which ends the search. The
 * figures taken from the headers are checked against the size of the file, so a source that is
 * taken has at least one whole trace or a trace count the file can hold.
 */
#include "core/convert/gpr_source.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "core/convert/dzx_marks.h"
#include "core/convert/mala_source.h"
#include "core/formats/byte_order.h"
#include "core/formats/dt1/dt1_info_name.h"
#include "core/formats/dt1/dt1_trace_header.h"
#include "core/formats/dzt/dzt_data_start.h"
#include "core/formats/dzt/dzt_identify.h"
#include "core/formats/dzt/dzt_probe.h"
#include "core/formats/dzt/dzt_time_zero.h"
#include "core/formats/file_stream.h"
#include "core/formats/dt1/hd_text.h"
#include "core/formats/text/leading_number.h"
#include "core/formats/text/text_fields.h"
#include "core/formats/segy/segy_identify.h"
#include "core/formats/dt1/hd_file.h"
#include "platform/files.h"

namespace karvel {
namespace {

constexpr long long kMaxSamples = 65535;  // rh_nsamp is 16 bits wide
constexpr uint16_t kCurrentUnitId = 0x07FF;
constexpr uint16_t kUncheckedId = 0x0700;
constexpr size_t kSegyDelayOffset = 108;  // in each SEG-Y trace header


// Outcome of one format attempt.
enum class Attempt { kTaken, kNotThisFormat, kFailed };

ConvertResult Layout(const std::string& path, const std::string& what) {
  return ConvertResult::Fail(ConvertStatus::kBadLayout, path + ": " + what);
}

std::string Number(long long value) { return std::to_string(value); }

// What the report says of bytes after the last whole scan, which are not
// converted; "" when there are none.
std::string PartialScanNote(long long bytes) {
  return bytes > 0 ? "the last " + Number(bytes) + " bytes, a scan cut short, were dropped" : "";
}

// ---- DZT ----

SurveyFigures HeaderFigures(const DztHeader& header) {
  SurveyFigures f;
  f.range_ns = header.rhf_range_ns();
  f.position_ns = header.rhf_position_ns();
  f.scans_per_sec = header.rhf_scans_per_sec();
  f.scans_per_m = header.rhf_scans_per_m();
  f.m_per_mark = header.rhf_m_per_mark();
  f.dielectric = header.rhf_dielectric();
  f.top_m = header.rhf_top_m();
  f.depth_m = header.rhf_depth_m();
  // Kept in its packed form, the same that TryDt1 builds from the date in the HD file.
  f.created = header.rhb_created().value;
  f.antenna = header.rh_antenna();
  return f;
}

// Passes the file on only while it is not yet known to be DZT; from then on a fault sets `result`
// and fails it. `source` must come in freshly reset, because the channel figures are appended to
// it.
Attempt TryDzt(std::FILE* file, const std::string& path, long long size, GprSource& source, ConvertResult& result) {
  DztHeader first;
  std::rewind(file);
  if (size < static_cast<long long>(dzt::kHeaderSize) || !ReadExactly(file, first.bytes)) return Attempt::kNotThisFormat;
  if (IdentifyDzt(first) != DztIdentity::kDzt) return Attempt::kNotThisFormat;
  const unsigned bits = first.rh_bits();
  const int channels = first.rh_nchan();

  int header_bytes = static_cast<int>(dzt::kHeaderSize);
  if (DztDataFollowsHeaders(first, header_bytes)) {
    // The SIR-2000 layout: the probe tells 1024-byte from 512-byte headers.
    switch (ProbeDztHeaderSize(file, channels)) {
      case DztProbeResult::k1024: break;
      case DztProbeResult::k512: header_bytes = 512; break;
      case DztProbeResult::kNotDzt: return Attempt::kNotThisFormat;
      case DztProbeResult::kShortRead:
        result = Layout(path, "the file ends inside its " + Number(channels) + " DZT headers.");
        return Attempt::kFailed;
    }
  }
  const long long headers_end = static_cast<long long>(channels) * header_bytes;
  const long long data_start = DztDataStart(first, header_bytes);
  // The scans may start later than the end of the headers but never before it: with two headers of
  // 1024 bytes, a start below byte 2048 is refused, as header bytes would be decoded as samples.
  if (data_start < headers_end) {
    result = Layout(path, "rh_data_offset " + Number(first.rh_data_offset()) + " puts the scans inside the " +
                              Number(channels) + " headers.");
    return Attempt::kFailed;
  }
  if (headers_end > size || data_start > size) {
    result = Layout(path, "the headers say the scans begin at byte " + Number(data_start) + ", but the file holds " +
                              Number(size) + " bytes.");
    return Attempt::kFailed;
  }
  // Every channel's header must describe scans of the same size.
  source.channel_figures.push_back(HeaderFigures(first));
  // Channel 0 is `first`, read above. Seeks are absolute, so it does not matter where the probe
  // left the stream, and only header_bytes are read, so that a 512-byte header does not take in
  // the start of the next one.
  for (int channel = 1; channel < channels; ++channel) {
    DztHeader header;
    if (!SeekTo(file, static_cast<long long>(channel) * header_bytes) ||
        !ReadExactly(file, std::span(header.bytes).first(static_cast<size_t>(header_bytes)))) {
      result = Layout(path, "the header of channel " + Number(channel) + " cannot be read.");
      return Attempt::kFailed;
    }
    if (header.rh_nsamp() != first.rh_nsamp() || header.rh_bits() != bits) {
      result = Layout(path, "the header of channel " + Number(channel + 1) + " gives " + Number(header.rh_nsamp()) +
                                " samples of " + Number(header.rh_bits()) + " bits, channel 1's " +
                                Number(first.rh_nsamp()) + " of " + Number(bits) + ": the channels disagree.");
      return Attempt::kFailed;
    }
    source.channel_figures.push_back(HeaderFigures(header));
  }

  const uint16_t id = first.rh_id();
  // These two ids matter for 32-bit samples only, which are signed under them and unsigned under
  // any other id. Narrower samples are unsigned whatever the id.
  const bool current_unit = id == kCurrentUnitId || id == kUncheckedId;
  source.kind = "DZT";
  source.format = {bits == 32 && current_unit ? SampleFormat::kSigned : SampleFormat::kUnsigned,
                   static_cast<int>(bits / 8), false};
  source.description = "DZT, " + Number(bits) + "-bit " + (source.format.kind == SampleFormat::kSigned ? "signed" : "unsigned");
  source.data_start = data_start;
  source.channels = channels;
  source.samples = first.rh_nsamp();
  source.trace_header_bytes = 0;
  // The division keeps whole groups only and the remainder goes into the note: 10000 bytes of data
  // in groups of 4096 give 2 traces and a note of 1808 dropped bytes. The format, channels and
  // samples are filled in before GroupBytes() is asked.
  source.traces = (size - data_start) / source.GroupBytes();
  source.note = PartialScanNote((size - data_start) % source.GroupBytes());
  if (source.traces < 1) {
    result = Layout(path, "the DZT file holds no whole scan of " + Number(source.GroupBytes()) + " bytes.");
    return Attempt::kFailed;
  }
  source.unit_words = true;
  source.flag_bits = static_cast<int>(bits);
  source.figures = source.channel_figures.front();

  // This has to follow the trace count, by which ReadDzxMarks drops marks beyond the end. A DZX
  // file that exists but cannot be used fails the whole input, so marks are not lost silently;
  // having none is no fault.
  if (const std::string dzx = DzxFileBeside(path); !dzx.empty()) {
    result = ReadDzxMarks(dzx, source.traces, source.listed_marks);
    if (!result.ok()) {
      result.message = path + ": the marks beside it cannot be read: " + result.message;
      return Attempt::kFailed;
    }
    source.companions.push_back(dzx);
  }
  return Attempt::kTaken;
}

// ---- DT1 with its HD ----

// The HD file's "TIMEZERO AT POINT" with its fraction (units write values
// such as 61.63, which the HD record keeps as a whole number); 0 without one.
double TimeZeroPoint(const std::string& hd_name) {
  std::string text;
  if (ReadWholeFile(hd_name, text) != WholeFileRead::kRead) return 0;
  for (const std::string_view line : TextLines(text)) {
    const std::optional<KeywordLine> keyword = SplitKeywordLine(line);
    // The first matching line decides. An unreadable file, a missing line or a value without a
    // number all give 0, which TryDt1 treats as no time zero.
    if (keyword && MatchHdKeyword(keyword->key) == kHdTimeZero) return LeadingDouble(keyword->value).value_or(0.0);
  }
  return 0;
}

// The HD file is what makes a DT1 readable, as the number of samples per trace comes from it.
// Without one, or when the first trace header does not agree with it, the file is passed on to the
// SEG-Y attempt; faults found after that are reported as faults of a DT1.
Attempt TryDt1(std::FILE* file, const std::string& path, long long size, GprSource& source, ConvertResult& result) {
  const std::string hd_name = Dt1InfoFileName(path, ".HD");
  if (FindName(hd_name) != FoundKind::kFile) return Attempt::kNotThisFormat;
  std::array<uint8_t, kDt1TraceHeaderBytes> trace_header;
  std::rewind(file);
  if (!ReadExactly(file, trace_header)) return Attempt::kNotThisFormat;
  SsHdInfo hd;
  InitSsHdInfo(&hd);
  if (GetSsHdFile(&hd, hd_name.c_str()) != kGetSsHdRead) return Attempt::kNotThisFormat;
  if (!LooksLikeDt1(trace_header, hd.num_samples, size)) return Attempt::kNotThisFormat;

  if (hd.num_samples < 1 || hd.num_samples > kMaxSamples) {
    result = Layout(path, "the HD file gives " + Number(hd.num_samples) + " samples per trace.");
    return Attempt::kFailed;
  }
  source.kind = "DT1";
  source.description = "DT1, 16-bit signed";
  source.format = {SampleFormat::kSigned, 2, false};
  source.samples = hd.num_samples;
  source.trace_header_bytes = static_cast<int>(kDt1TraceHeaderBytes);
  const long long in_file = size / source.TraceBytes();
  // The HD file's count wins when it is given and fits: with 100 traces in the file, a count of 90
  // converts 90, a count of 0 converts all 100, and 120 is refused. Unlike the other two formats,
  // bytes left over are not mentioned in the note.
  source.traces = hd.num_traces > 0 ? hd.num_traces : in_file;
  if (source.traces > in_file) {
    result = Layout(path, "the HD file gives " + Number(hd.num_traces) + " traces, but the file holds " +
                              Number(in_file) + ".");
    return Attempt::kFailed;
  }
  SurveyFigures& f = source.figures;
  f.range_ns = static_cast<float>(hd.total_time_ns);
  // The step is a distance per trace, so 0.05 becomes 20 scans per metre. A zero or negative step
  // leaves the figure at its default instead of dividing by it.
  if (hd.step_size > 0) f.scans_per_m = 1.0f / hd.step_size;
  if (hd.year > 0 && hd.month >= 1 && hd.month <= 12 && hd.day >= 1 && hd.day <= 31) {
    // Two-digit years turn over at 80: 79 becomes 2079, 80 becomes 1980 and 5 becomes 2005. Years
    // outside 1980 to 2107 leave the creation date unset.
    const int year = hd.year < 100 ? hd.year + (hd.year < 80 ? 2000 : 1900) : hd.year;
    if (year >= 1980 && year < 2108) f.created = PackedDateTime::FromParts(year, hd.month, hd.day, 0, 0, 0).value;
  }
  // Only a frequency that rounds to a whole number names the antenna (a
  // huge one has no rounded value).
  if (hd.ant_freq > 0 && hd.ant_freq < static_cast<float>(std::numeric_limits<long>::max()))
    f.antenna = Number(std::lround(hd.ant_freq)) + "MHz";
  const double time_zero = TimeZeroPoint(hd_name);
  // A trace of n samples spans n - 1 intervals, hence the divisor: point 61.63 of 512 samples over
  // 100 ns lies at 61.63 * 100 / 511, about 12.06 ns. The test for more than one sample keeps the
  // divisor from being zero.
  if (time_zero > 0 && time_zero < hd.num_samples && hd.num_samples > 1)
    f.position_ns = PositionOfTimeZero(time_zero * hd.total_time_ns / (hd.num_samples - 1.0));
  return Attempt::kTaken;
}

// ---- SEG-Y ----

Attempt TrySegy(std::FILE* file, const std::string& path, long long size, GprSource& source, ConvertResult& result) {
  SegyReelHeader reel;
  std::rewind(file);
  if (size < static_cast<long long>(segy::kReelHeaderSize) || !ReadExactly(file, reel)) return Attempt::kNotThisFormat;
  const std::optional<SegyReelFigures> figures = IdentifySegy(reel);
  if (!figures) return Attempt::kNotThisFormat;
  const bool big_endian = figures->big_endian;
  const int format = figures->format;
  // A count, never negative: up to 65535 samples per trace.
  const int samples = figures->samples;
  const int interval = figures->interval;
  // The file is known to be SEG-Y by now, so an unsupported code fails with its own message
  // instead of being passed on. The choices of sample kind, width and name below rely on only
  // these four codes getting through.
  if (format != 1 && format != 2 && format != 3 && format != 5) {
    result = ConvertResult::Fail(ConvertStatus::kUnknownFormat, path + ": SEG-Y sample format code " + Number(format) +
                                                                    " is not supported (1, 2, 3 and 5 are).");
    return Attempt::kFailed;
  }
  if (samples < 1) {
    result = Layout(path, "the SEG-Y reel header gives " + Number(samples) + " samples per trace.");
    return Attempt::kFailed;
  }
  source.kind = "SEG-Y";
  source.format = {format == 1   ? SampleFormat::kIbmFloat
                   : format == 5 ? SampleFormat::kIeeeFloat
                                 : SampleFormat::kSigned,
                   format == 3 ? 2 : 4, big_endian};
  // Indexed by the format code itself; the empty entries 0 and 4 only keep the others in place.
  static constexpr const char* kEncodings[] = {"", "IBM float", "32-bit signed", "16-bit signed", "", "IEEE float"};
  source.description = std::string("SEG-Y, ") + kEncodings[format] + (big_endian ? ", big-endian" : "");
  source.data_start = static_cast<long long>(segy::kReelHeaderSize);
  source.samples = samples;
  source.trace_header_bytes = static_cast<int>(segy::kTraceHeaderSize);
  source.traces = (size - source.data_start) / source.TraceBytes();
  source.note = PartialScanNote((size - source.data_start) % source.TraceBytes());
  if (source.traces < 1) {
    result = Layout(path, "the SEG-Y file holds no whole trace of " + Number(source.TraceBytes()) + " bytes.");
    return Attempt::kFailed;
  }
  // The interval is in picoseconds in GPR SEG-Y files, and the first trace's
  // recording delay (its header's bytes 108-109) in nanoseconds by the same
  // scale.
  source.figures.range_ns = static_cast<float>(interval * (samples - 1.0) / 1000.0);
  // No seek is needed: the stream still stands just behind the reel header, at the first trace
  // header. Any read added between the two would shift this one. If it fails, the position keeps
  // its default and the file is still taken.
  std::array<uint8_t, segy::kTraceHeaderSize> trace_header;
  if (ReadExactly(file, trace_header))
    source.figures.position_ns = static_cast<float>(LoadI16(trace_header, kSegyDelayOffset, big_endian));
  return Attempt::kTaken;
}

}  // namespace

// Use `source` only when the result is ok: a failed attempt can leave it partly filled, and a file
// that cannot be opened leaves it as the caller passed it.
ConvertResult OpenGprSource(const std::string& path, GprSource& source) {
  if (IsMalaDataName(path)) return OpenMalaSource(path, source);
  UniqueFile file = OpenUniqueFile(path, "rb");
  if (!file) return ConvertResult::Fail(ConvertStatus::kCannotOpen, path + ": the file cannot be opened.");
  const long long size = StreamSize(file.get());
  if (size < 0) return ConvertResult::Fail(ConvertStatus::kCannotOpen, path + ": the file's size cannot be told.");
  source = GprSource();
  ConvertResult result;
  // The first attempt to take the file or fail it ends the loop, so a damaged DZT is reported as
  // such and not tried as SEG-Y. Each attempt rewinds the stream itself, because the one before it
  // has moved it.
  for (auto attempt : {TryDzt, TryDt1, TrySegy}) {
    switch (attempt(file.get(), path, size, source, result)) {
      case Attempt::kTaken: return {};
      case Attempt::kFailed: return result;
      case Attempt::kNotThisFormat: source = GprSource(); break;
    }
  }
  return ConvertResult::Fail(ConvertStatus::kUnknownFormat,
                             path + ": not a radar data file that can be converted (DZT, DT1 with its HD, SEG-Y).");
}

}  // namespace karvel
