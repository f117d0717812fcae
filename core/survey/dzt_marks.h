// The mark search: the scans of a GSSI DZT file that the operator flagged as
// fiducial marks, in file order.
//
// After one 1024-byte header per channel the file is a sequence of records,
// one per position, each holding one scan of every channel (rh_nchan *
// rh_nsamp * (rh_bits / 8) bytes). The scan number is the record's 0-based
// index. A scan is a mark when sample 1 of the first channel carries the
// unit's mark flag (see IsMarkedScan).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace karvel {

enum class FindDztMarksStatus {
  kSearched,    // the list holds every mark found (possibly none)
  kCannotOpen,
  kShortRead,   // header shorter than 1024 bytes, or a read error
  kNoStorage,
  // The scans follow an extended header (a file from a current unit): the
  // file must be converted before its marks can be searched.
  kNeedsConversion,
};

// Searches `dztName`, expecting `expectedMarks` marks. Room for twice the
// expected count is made at the start; a file with more marks gets more
// room, so every mark found is kept. The file is read one record at a time
// into one reused buffer through a large stream buffer, so memory stays
// constant whatever the file's size. A partial record at the end is ignored.
FindDztMarksStatus FindDztMarks(const std::string& dztName, int expectedMarks, std::vector<int32_t>& marks);

// The message a Run shows for a FindDztMarks status on `dztName` (only the
// conversion message names the file).
std::string Message(FindDztMarksStatus status, std::string_view dztName);

// Whether the record of one position is a marked scan, given rh_bits and
// rh_nsamp: 8-bit data, the byte at offset 1 masked with 0x0F is 0x08;
// 16-bit data, the little-endian word at offset 2 masked with 0x0F00 is
// 0x0800; 32-bit data, the little-endian word at offset 4 is 0xE8000000.
// Other sample widths, and scans of fewer than 2 samples, carry no marks.
bool IsMarkedScan(std::span<const uint8_t> record, int bits, int samples);

}  // namespace karvel
