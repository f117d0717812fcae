/*
 * Recognises a radar data file by running one attempt per format over a single open stream and
 * filling the caller's figures from the one that matches. An attempt ends the search with a status
 * or returns kNotThisFormat, which alone hands the file to the next attempt; a short read or an
 * info file that cannot be opened is therefore final. The attempts share the stream and the
 * GprFileInfo, so the later ones rewind before they read, and a declined attempt may leave figures
 * behind.
 */
#include "core/formats/gpr_file_type.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

#include "core/formats/dt1/dt1_info_name.h"
#include "core/formats/dt1/dt1_trace_header.h"
#include "core/formats/dzt/dzt_header.h"
#include "core/formats/dzt/dzt_identify.h"
#include "core/formats/dzt/dzt_probe.h"
#include "core/formats/file_stream.h"
#include "core/formats/dt1/hd_text.h"
#include "core/formats/text/leading_number.h"
#include "core/formats/text/line_reader.h"
#include "core/formats/segy/segy_identify.h"
#include "platform/files.h"

namespace karvel {
namespace {

constexpr const char* kMessages[] = {
    "GetGprFileType(): No errors.",
    "GetGprFileType() ERROR: One or more function arguments is NULL.",
    "GetGprFileType() ERROR opening input GPR file: file or path name not found.",
    "GetGprFileType() ERROR opening input GPR file: read access denied.",
    "GetGprFileType() ERROR : Unable to open input GPR file.",
    "GetGprFileType() ERROR: Short count from fread().",
    "GetGprFileType() ERROR opening input *.HD file: file or path name not found.",
    "GetGprFileType() ERROR opening input *.HD file: read access denied.",
    "GetGprFileType() ERROR : Unable to open input info file.",
    "GetGprFileType() ERROR: File of 2 GB or more is not supported.",
};
// GetGprFileTypeMessage uses the status as the row index, so the rows keep the order of the enum.
// kGprFileTypeTooLarge stands here for the last outcome; one added after it has to take its place
// in this check.
static_assert(std::size(kMessages) == kGprFileTypeTooLarge + 1, "one message per outcome");

// Outcome of one format attempt: a status to end with, or "not this format".
using Attempt = std::optional<GprFileTypeStatus>;
// The empty optional differs from every status, also from kGprFileTypeExamined, which is 0.
// Attempts are therefore compared with this constant and not tested for zero.
constexpr Attempt kNotThisFormat = std::nullopt;

constexpr size_t kDt1TraceHeader = 128;

// The outcomes of a failed open of the data file or of its info file.
struct OpenFailureStatuses {
  GprFileTypeStatus not_found, access_denied, other;
};
constexpr OpenFailureStatuses kDataFileNotOpened = {kGprFileTypeNotFound, kGprFileTypeAccessDenied,
                                                    kGprFileTypeNotOpened};
constexpr OpenFailureStatuses kInfoFileNotOpened = {kGprFileTypeInfoNotFound, kGprFileTypeInfoAccessDenied,
                                                    kGprFileTypeInfoNotOpened};

// Asks for the reason by name once the open has failed. The set of statuses passed in decides
// whether the failure is told of the data file or of its info file.
GprFileTypeStatus OpenFailureStatus(std::string_view name, const OpenFailureStatuses& statuses) {
  switch (ExplainOpenFailure(name)) {
    case OpenFailure::kNotFound: return statuses.not_found;
    case OpenFailure::kAccessDenied: return statuses.access_denied;
    case OpenFailure::kOther: break;
  }
  return statuses.other;
}

// Saturates instead of wrapping: 3000000000 in an info file becomes 2147483647, not a negative
// count.
int32_t ClampToInt32(long long value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Truncation toward zero, kept inside the 32-bit range (NaN gives 0).
int32_t TruncateToInt32(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it, as it is
  // for values outside the 32-bit range.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

// Every width other than 8 and 16 comes out as ELEM_ULONG; the function itself rejects none.
int ElemTypeOfBits(unsigned bits) {
  return bits == 8 ? ELEM_UCHAR : bits == 16 ? ELEM_USHORT : ELEM_ULONG;
}

Attempt TryDzt(std::FILE* file, const DztHeader& header, long long size, GprFileInfo* info) {
  const DztIdentity identity = IdentifyDzt(header);
  if (identity == DztIdentity::kNotDzt) return kNotThisFormat;
  const unsigned bits = header.rh_bits();
  const unsigned nsamp = header.rh_nsamp();
  // A sample count that is no power of two marks the file as FILE_MOD_DZT. Such a file is taken to
  // have 1024-byte headers without probing; the others are probed for 512 or 1024.
  const bool modified = !IsDztPowerOfTwo(nsamp);
  // These figures stay with a file that proves to be of no known format.
  if (modified) info->file_type = FILE_MOD_DZT;
  info->num_hdrs = header.rh_nchan();
  if (identity == DztIdentity::kChannelsOutOfRange) return kNotThisFormat;

  int header_bytes = 1024;
  if (!modified) {
    switch (ProbeDztHeaderSize(file, info->num_hdrs)) {
      case DztProbeResult::k1024: break;
      case DztProbeResult::k512: header_bytes = 512; break;
      case DztProbeResult::kNotDzt: return kNotThisFormat;
      case DztProbeResult::kShortRead: return kGprFileTypeShortRead;
    }
  }
  // One header per channel precedes the data. With 2 channels, 1024-byte headers, 512 samples of
  // 16 bits and a file of 206848 bytes, 204800 data bytes remain; divided by 1024 bytes per scan
  // they give 200 scans, or 100 traces per channel. Both divisions drop an incomplete remainder.
  const long long data_bytes = size - static_cast<long long>(info->num_hdrs) * header_bytes;
  info->num_traces = static_cast<int32_t>(data_bytes / (nsamp * (bits / 8)) / info->num_hdrs);
  info->header_bytes = header_bytes;
  info->trace_hdr_bytes = 0;
  info->num_samples = static_cast<int32_t>(nsamp);
  info->num_channels = header.rh_nchan();
  info->input_datatype = ElemTypeOfBits(bits);
  // The range is cut, not rounded: 99.9 ns is reported as 99. TrySegy rounds its figure.
  info->total_time_ns = TruncateToInt32(header.rhf_range_ns());
  info->file_type = modified ? FILE_MOD_DZT : FILE_DZT;
  return kGprFileTypeExamined;
}

Attempt TryDt1(std::FILE* file, const char* path, long long size, GprFileInfo* info) {
  // This test comes before the info file is looked for, because a missing info file ends the whole
  // search and would keep other files from reaching TrySegy.
  if (!std::strstr(path, "DT1")) return kNotThisFormat;
  const std::string hd_name = Dt1InfoFileName(path, ".HD");
  // Figures the info file does not give are reported as 0.
  int32_t num_traces = 0, num_samples = 0, total_time_ns = 0;
  {
    UniqueFile hd = OpenUniqueFile(hd_name, "rb");
    if (!hd) return OpenFailureStatus(hd_name, kInfoFileNotOpened);
    LineReader lines(hd.get());
    std::string line;
    while (lines.Next(line)) {
      const std::optional<KeywordLine> parts = SplitKeywordLine(line);
      if (!parts) continue;
      // A value without a leading number counts as 0, and when a keyword occurs twice the later
      // line wins.
      const int32_t value = ClampToInt32(LeadingInteger(parts->value).value_or(0));
      switch (MatchHdKeyword(parts->key)) {
        case kHdNumTraces: num_traces = value; break;
        case kHdNumSamples: num_samples = value; break;
        case kHdTotalTime: total_time_ns = value; break;
        default: break;
      }
    }
  }
  std::array<uint8_t, kDt1TraceHeader> trace_header;
  // The DZT attempt has moved the stream, so the first trace header is read from the start again.
  std::rewind(file);
  if (!ReadExactly(file, trace_header)) return kGprFileTypeShortRead;
  // The check needs the sample count from the info file, which is why that file is read before the
  // trace header is judged.
  if (!LooksLikeDt1(trace_header, num_samples, size)) return kNotThisFormat;

  info->header_bytes = 0;
  info->num_hdrs = 0;
  info->trace_hdr_bytes = static_cast<int32_t>(kDt1TraceHeader);
  info->num_samples = num_samples;
  info->num_channels = 1;
  // The trace count is the one the info file declares; it is not worked out from the file size as
  // in the other two attempts.
  info->num_traces = num_traces;
  info->input_datatype = ELEM_SHORT;
  info->total_time_ns = total_time_ns;
  info->file_type = FILE_DT1;
  return kGprFileTypeExamined;
}

Attempt TrySegy(std::FILE* file, long long size, GprFileInfo* info) {
  SegyReelHeader reel;
  std::rewind(file);
  // A file too short for the reel header ends as kGprFileTypeShortRead here, not as FILE_UNKNOWN.
  if (!ReadExactly(file, reel)) return kGprFileTypeShortRead;
  const std::optional<SegyReelFigures> figures = IdentifySegy(reel);
  // Formats 1 to 4 only, and a trace needs samples (a count read as a
  // signed 16-bit number); fewer would give no (or a negative) trace size.
  if (!figures || figures->format > 4 || figures->samples < 1 || figures->samples > 32767) return kNotThisFormat;
  const int interval = figures->interval;
  const int samples = figures->samples;
  const int format = figures->format;
  // Format 3 holds 2-byte samples, the other accepted formats 4-byte ones: 512 samples take 1024
  // or 2048 bytes after the trace header.
  const long long trace_bytes = static_cast<long long>(segy::kTraceHeaderSize) + samples * (format == 3 ? 2 : 4);

  info->header_bytes = static_cast<int32_t>(segy::kReelHeaderSize);
  info->num_hdrs = 1;
  info->trace_hdr_bytes = static_cast<int32_t>(segy::kTraceHeaderSize);
  info->num_samples = samples;
  info->num_channels = 1;
  info->num_traces = static_cast<int32_t>((size - static_cast<long long>(segy::kReelHeaderSize)) / trace_bytes);
  info->input_datatype = format == 1 ? ELEM_FLOAT : format == 3 ? ELEM_SHORT : ELEM_LONG;
  // n samples span n - 1 intervals, and the added 0.5 rounds to the nearest whole number: 512
  // samples at an interval of 800 give 408.8, reported as 409.
  info->total_time_ns = static_cast<int32_t>(interval * (samples - 1.0) / 1000.0 + 0.5);
  info->file_type = FILE_SEGY;
  return kGprFileTypeExamined;
}

}  // namespace

GprFileTypeStatus GetGprFileType(const char* path, GprFileInfo* info) {
  if (!path || !info) return kGprFileTypeNullArgument;
  UniqueFile file = OpenUniqueFile(path, "rb");
  if (!file) return OpenFailureStatus(path, kDataFileNotOpened);
  // Null arguments and failed opens return above and leave the caller's record untouched. From
  // here on it is written to, even when the outcome is an error.
  info->header_bytes = info->num_hdrs = info->trace_hdr_bytes = -1;
  info->num_samples = info->num_channels = -1;
  info->input_datatype = info->total_time_ns = info->file_type = 0;

  // A folder opens for reading on some systems but holds no data; it is
  // reported as a file that cannot be opened, not by its odd "size".
  if (FindName(path) == FoundKind::kFolder) return kGprFileTypeNotOpened;
  const long long size = StreamSize(file.get());
  if (size < 0) return kGprFileTypeNotOpened;
  // Refused before any attempt, since the attempts cast sizes and counts to 32 bits.
  if (size > kMaxDescribableFileSize) return kGprFileTypeTooLarge;
  DztHeader header;
  // StreamSize leaves the position at the end; without the rewind the header read would find no
  // bytes.
  std::rewind(file.get());
  if (!ReadExactly(file.get(), header.bytes)) return kGprFileTypeShortRead;

  Attempt status = TryDzt(file.get(), header, size, info);
  if (status == kNotThisFormat) status = TryDt1(file.get(), path, size, info);
  if (status == kNotThisFormat) status = TrySegy(file.get(), size, info);
  if (status == kNotThisFormat) {
    // Replaces the FILE_MOD_DZT that a declined DZT attempt may have left. An unknown format is
    // still a successful examination.
    info->file_type = FILE_UNKNOWN;
    return kGprFileTypeExamined;
  }
  return *status;
}

const char* GetGprFileTypeMessage(int status) {
  // Takes a plain int, so both ends are checked before the number becomes an index.
  if (status < 0 || status >= static_cast<int>(std::size(kMessages)))
    return "GetGprFileType() ERROR: Unknown status.";
  return kMessages[status];
}

const char* FileTypeName(int file_type) {
  switch (file_type) {
    case FILE_NONE: return "FILE_NONE";
    case FILE_DZT: return "FILE_DZT";
    case FILE_DT1: return "FILE_DT1";
    case FILE_SEGY: return "FILE_SEGY";
    case FILE_UNKNOWN: return "FILE_UNKNOWN";
    case FILE_MOD_DZT: return "FILE_MOD_DZT";
    default: return "?";
  }
}

const char* ElemTypeName(int elem_type) {
  switch (elem_type) {
    case ELEM_NONE: return "ELEM_NONE";
    case ELEM_CHAR: return "ELEM_CHAR";
    case ELEM_UCHAR: return "ELEM_UCHAR";
    case ELEM_SHORT: return "ELEM_SHORT";
    case ELEM_USHORT: return "ELEM_USHORT";
    case ELEM_LONG: return "ELEM_LONG";
    case ELEM_ULONG: return "ELEM_ULONG";
    case ELEM_FLOAT: return "ELEM_FLOAT";
    case ELEM_DOUBLE: return "ELEM_DOUBLE";
    default: return "?";
  }
}

// The size is looked up because the codes do not give it: ELEM_LONG is 3 but takes 4 bytes.
int ElemTypeSize(int elem_type) {
  switch (elem_type) {
    case ELEM_CHAR: case ELEM_UCHAR: return 1;
    case ELEM_SHORT: case ELEM_USHORT: return 2;
    case ELEM_LONG: case ELEM_ULONG: case ELEM_FLOAT: return 4;
    case ELEM_DOUBLE: return 8;
    default: return 0;
  }
}

}  // namespace karvel
