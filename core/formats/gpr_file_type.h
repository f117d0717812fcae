// How core/formats reports: a reader or writer returns a scoped enum class
// outcome (or a small record when it also gives a value), and each enum has
// one message function whose table a static_assert holds to the enum's
// kCount; nothing reports through an error-flag out-parameter of its own.
// The outcomes whose numbers are rows the tools print beside the message
// (GetGprFileType's, the HD, SEG-Y, DZT and navigation readers') are still
// numbered enums with such a checked table.
//
// Identification of a radar data file and the figures needed to walk it.
//
// GetGprFileType tries the storage formats in a fixed order (DZT, DT1 with
// its HD info file, SEG-Y) by content and fills a GprFileInfo. It returns
// kGprFileTypeExamined when the file could be examined, whether or not its
// format was recognised (file_type tells), and another outcome on errors;
// GetGprFileTypeMessage gives the fixed message of each. After an error the
// figures must not be used. The routine only reads; it never changes a file.
#pragma once

#include <cstdint>

namespace karvel {

// File-type codes (GprFileInfo::file_type).
inline constexpr int FILE_NONE = 0, FILE_DZT = 1, FILE_DT1 = 2, FILE_SEGY = 3, FILE_UNKNOWN = 4, FILE_MOD_DZT = 8;

// Data-element type codes (GprFileInfo::input_datatype): negative codes are
// unsigned integers; the absolute value is the byte size except for doubles.
inline constexpr int ELEM_NONE = 0, ELEM_CHAR = 1, ELEM_UCHAR = -1, ELEM_SHORT = 2, ELEM_USHORT = -2, ELEM_LONG = 3, ELEM_ULONG = -3, ELEM_FLOAT = 4, ELEM_DOUBLE = 8;

// The nine figures of a data file. Its data begin at num_hdrs * header_bytes;
// each trace has trace_hdr_bytes bytes in front of its num_samples samples.
struct GprFileInfo {
  int32_t header_bytes = 0, num_hdrs = 0, trace_hdr_bytes = 0, num_samples = 0, num_channels = 0, num_traces = 0, input_datatype = 0, total_time_ns = 0, file_type = 0;
};

// Outcomes of GetGprFileType; the numbers are the rows of its message table,
// which tools print with them.
enum GprFileTypeStatus : int {
  kGprFileTypeExamined = 0,
  kGprFileTypeNullArgument = 1,
  kGprFileTypeNotFound = 2,
  kGprFileTypeAccessDenied = 3,
  kGprFileTypeNotOpened = 4,  // any other open failure, or a folder
  kGprFileTypeShortRead = 5,
  kGprFileTypeInfoNotFound = 6,  // the DT1 file's HD info file
  kGprFileTypeInfoAccessDenied = 7,
  kGprFileTypeInfoNotOpened = 8,
  // Beyond the table's first rows: the file is 2 GB or larger; its sizes
  // and positions do not fit the 32-bit figures, so it is refused before
  // any attempt.
  kGprFileTypeTooLarge = 9,
};

// Headers whose figures would make a trace count divide by zero (DZT
// rh_nsamp 0, SEG-Y samples per trace below 1) are simply not taken as that
// format, so they end as FILE_UNKNOWN with kGprFileTypeExamined.
GprFileTypeStatus GetGprFileType(const char* path, GprFileInfo* info);

// The fixed message of a GetGprFileType outcome ("" is never returned; a
// number that is no outcome gives a generic text).
const char* GetGprFileTypeMessage(int status);

// Name of a file-type or element-type code ("FILE_DZT", "ELEM_USHORT"), or
// "?" for a number that is not a code.
const char* FileTypeName(int file_type);
const char* ElemTypeName(int elem_type);

// Bytes of one sample of an element type; 0 for ELEM_NONE or a non-code.
int ElemTypeSize(int elem_type);

}  // namespace karvel
