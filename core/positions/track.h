// A measured track: position fixes of one profile, each tied to the number
// of the trace (counted from 0, as in the mark files) it was taken at.
#pragma once

#include <cstdint>
#include <vector>

namespace karvel {

struct PositionFix {
  int64_t trace = 0;
  // Longitude and latitude in degrees for a geographic track; otherwise
  // easting and northing (or grid X and Y) in metres.
  double x = 0;
  double y = 0;
  double z = 0;  // elevation in metres, 0 when not measured
};

struct Track {
  std::vector<PositionFix> fixes;  // in file order
  bool geographic = false;
  int skipped = 0;  // fixes or rows without a usable position
  std::vector<int> lines;  // the file line (from 1) of each fix, where the reader records it
};

}  // namespace karvel
