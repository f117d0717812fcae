// A profile's elevation file FILEn.ELV, written beside its mark and
// coordinate files when the positions carry elevations: the coordinate file
// keeps whole metres, this one keeps them with decimals. One line per mark,
// in the mark file's order: the trace number and the elevation in metres
// ("12 104.237").
//
// Outcomes in core/elevation: a scoped ElevationFileStatus with its
// Message, returned with the marks read in one record.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace karvel {

struct ElevationMark {
  int64_t trace = 0;
  double z = 0;  // metres
};

// Most marks a file may hold, so a damaged file cannot take the memory.
inline constexpr std::size_t kMaxElevationMarks = 10000000;

// Writes the lines of `marks` to `out`; false when a write failed.
bool WriteElevationLines(std::FILE* out, const std::vector<ElevationMark>& marks);

enum class ElevationFileStatus {
  kRead,
  kNotOpened,
  kBadLine,  // a line that is not a trace number and a finite elevation
  kEmpty,
  kTooLarge,
  kCount,
};
const char* Message(ElevationFileStatus status);

struct ElevationFileRead {
  ElevationFileStatus outcome = ElevationFileStatus::kRead;
  std::vector<ElevationMark> marks;  // empty on failure
  int badLine = 0;                   // the line (from 1) that broke it, for kBadLine
};

ElevationFileRead ReadElevationFile(const std::string& name);

// The elevation file's name beside a profile's file `name` (its extension replaced).
std::string ElevationFileName(const std::string& name);

}  // namespace karvel
