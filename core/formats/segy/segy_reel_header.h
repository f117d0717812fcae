// SEG-Y reel headers: the 3200-byte text header of forty 80-column cards
// and the 400-byte binary header that follow the start of every SEG-Y file.
//
// The text header carries the same survey values as an S&S HD file, one
// keyword per card (see segy_ss_info.h for reading them back); the binary
// header's unassigned tail repeats a few of them. This system writes binary
// values least significant byte first; ReadSegyReelHdr accepts either order.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/formats/survey_header_values.h"

namespace karvel {

using SegyReelHeader = std::array<uint8_t, 3600>;

// Byte offsets in the reel header (16-bit fields unless noted).
namespace segy {
inline constexpr size_t kTextHeaderSize = 3200;
inline constexpr size_t kCardSize = 80;
inline constexpr size_t kCardCount = 40;
inline constexpr size_t kReelHeaderSize = 3600;
inline constexpr size_t kTraceHeaderSize = 240;
inline constexpr size_t kJobId = 3200;        // 32-bit
inline constexpr size_t kLineNumber = 3204;   // 32-bit
inline constexpr size_t kReelNumber = 3208;   // 32-bit
inline constexpr size_t kTracesPerRecord = 3212;
inline constexpr size_t kInterval = 3216;      // picoseconds here
inline constexpr size_t kFieldInterval = 3218;
inline constexpr size_t kSamples = 3220;
inline constexpr size_t kFieldSamples = 3222;
inline constexpr size_t kFormat = 3224;        // 1 to 4; written as 3
inline constexpr size_t kSortingCode = 3228;
inline constexpr size_t kGainRecovery = 3250;
inline constexpr size_t kAmplitudeRecovery = 3252;
inline constexpr size_t kMeasurementSystem = 3254;
// This system's extension of the unassigned part.
inline constexpr size_t kExtNumTraces = 3260;
inline constexpr size_t kExtJobNumber = 3400;   // 10 bytes of text
inline constexpr size_t kExtTitle1 = 3410;      // 70 bytes of text
inline constexpr size_t kExtTitle2 = 3480;      // 70 bytes of text
inline constexpr size_t kExtDate = 3550;        // 20 bytes of text
inline constexpr size_t kExtStacks = 3570;
inline constexpr size_t kExtPulserVoltage = 3572;
inline constexpr size_t kExtSurveyMode = 3574;  // 20 bytes of text
inline constexpr size_t kExtFrequency = 3594;   // f32
}  // namespace segy

// Reads the reel header of the SEG-Y file `path` into `reel_hdr`, turning a
// big-endian binary header into little-endian order (`swap_bytes` 1), and
// counts the traces from the file size. The numbers of its outcomes are the
// rows of its message table.
enum ReadSegyReelHdrStatus : int {
  kSegyReelRead = 0,
  kSegyReelNullArgument = 1,
  kSegyReelNotFound = 2,
  kSegyReelAccessDenied = 3,
  kSegyReelNotOpened = 4,  // any other open failure
  kSegyReelShortRead = 5,
  // The file size cannot be told in 32 bits, also for files of 2 GB or
  // more; num_traces is -1.
  kSegyReelSizeUnknown = 6,
  // The format code is not 1 to 4, or the samples per trace are below 1 (no
  // trace size to count with).
  kSegyReelNotStandard = 7,
};
ReadSegyReelHdrStatus ReadSegyReelHdr(const char* path, int* swap_bytes, int* num_traces, SegyReelHeader* reel_hdr);
const char* ReadSegyReelHdrMessage(int status);

// Turns the binary header between big- and little-endian order (either way:
// the change is its own inverse). The three 32-bit fields at 3200 to 3211
// have their four bytes reversed, and every 16-bit word from 3212 on its
// two, the system's extension included, so a header built here, swapped
// and read back by ReadSegyReelHdr comes back byte for byte.
void SwapSegyBinaryHeader(SegyReelHeader* reel_hdr);

// Composes a complete reel header from S&S-style survey values (a
// four-digit year reads back correctly). `extra_text` (may be null) gives
// the title cards when there is no title1. The caller's texts are not
// changed. Every card's text is cut to the card (columns 5 to 79),
// cards beyond the fortieth are dropped, and 16-bit binary values are
// clamped to their range.
void BuildSegyReelHdr(const SurveyHeaderValues& values, const char* extra_text, SegyReelHeader* reel_hdr);

}  // namespace karvel
