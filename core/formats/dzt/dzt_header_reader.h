// Reading and checking the header of one channel of a DZT file.
//
// ReadOneDztHeader returns kDztHeaderRead on success, an error (1 to 8 and
// 16) after which the outputs must not be used, or a warning (9 to 15) with
// every output complete and valid (DztHeaderChecked tells the two apart).
// ReadOneDztHeaderMessage gives each outcome's fixed message.
#pragma once

#include "core/formats/dzt/dzt_header.h"

namespace karvel {

// Outcomes of ReadOneDztHeader; the numbers are the rows of its message
// table, which tools print.
enum ReadDztHeaderStatus : int {
  kDztHeaderRead = 0,
  kDztHeaderNullArgument = 1,
  kDztHeaderNotOpened = 2,
  kDztHeaderShortRead = 3,
  kDztHeaderBadChannel = 4,
  kDztHeaderBadBits = 5,
  kDztHeaderBadNsamp = 6,
  kDztHeaderBadNchan = 7,
  kDztHeaderBadTail = 8,
  // Warnings: every output is complete and valid.
  kDztHeaderWrongId = 9,
  kDztHeaderWrongChecksum = 10,
  kDztHeaderModified = 11,  // rh_nsamp not a power of two
  kDztHeaderModifiedWrongId = 12,
  kDztHeaderModifiedWrongChecksum = 13,
  kDztHeaderWrongIdAndChecksum = 14,
  kDztHeaderModifiedWrongIdAndChecksum = 15,
  // The header was read and checked, but the file is 2 GB or larger.
  kDztHeaderFileTooLarge = 16,
};

// Whether `header` holds the channel's checked header after ReadOneDztHeader
// gave `status`: read, a warning, or a file too large to count.
bool DztHeaderChecked(int status);

// Reads the header of `channel` (from 0) of the DZT file `path` into
// `header`, and reports the number of headers, the scans per channel and the
// bytes per header (1024, or 512 when the file's headers are that short;
// `header_bytes` may be null). For channel 0 the buffer holds the file's
// first 1024 bytes, also with 512-byte headers.
//
// Beyond the table of messages: kDztHeaderBadBits is also returned when the
// header of a channel from 1 on has rh_bits other than 8, 16 or 32, and
// kDztHeaderBadNsamp when the header the scans are counted with has rh_nsamp
// 0 (either would make the count meaningless or divide by zero).
ReadDztHeaderStatus ReadOneDztHeader(const char* path, int* num_hdrs, int* num_traces, int channel,
                     int* header_bytes, DztHeader* header);

const char* ReadOneDztHeaderMessage(int status);

}  // namespace karvel
