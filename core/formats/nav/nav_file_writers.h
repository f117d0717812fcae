// Writers of a profile's navigation files, the layouts the readers in
// nav_file_readers.h take back:
//   MRK: "%d\n" count, then "%d\n" per trace number of a mark;
//   XYZ: "%d\n" count, then one point line per mark (coordinate_line.h).
// The count line states what the file promises, which the survey-wheel
// files keep at 3 even where a short region has fewer points.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/nav/coordinate_line.h"
#include "core/formats/written_file.h"

namespace karvel {

struct MrkLines {
  int32_t count = 0;
  std::vector<long long> traces;
  // Written after the traces by the survey-wheel method; readers ignore it.
  std::optional<int> traceHeaderBytes;
};

void WriteMrkLines(std::FILE* file, const MrkLines& lines);
// Creates (or replaces) the mark file `name` whole.
WriteResult WriteMrkFile(const std::string& name, const MrkLines& lines);

// One point of a coordinate file, as its line holds it.
struct XyzPoint {
  float x = 0;
  float y = 0;
  int z = 0;
};

// The point `along` a profile lying `across` from the first: X runs along
// the profiles of x-profiling (direction 0), Y along those of y-profiling.
XyzPoint ProfilePoint(int profilingDirection, float along, float across);

// The count line, then the point lines of point(0) .. point(points - 1):
// the points come one at a time, so a long profile is never held whole.
void WriteXyzLines(std::FILE* file, const CoordinateLineForm& form, int32_t count, int32_t points,
                   const std::function<XyzPoint(int32_t)>& point);
// Creates (or replaces) the coordinate file `name` whole.
WriteResult WriteXyzFile(const std::string& name, const CoordinateLineForm& form, int32_t count, int32_t points,
                         const std::function<XyzPoint(int32_t)>& point);

}  // namespace karvel
