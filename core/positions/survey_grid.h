// The survey grid the slice engine works in: metres along X (the profiles'
// direction) and Y (across them), set on the map by an origin and a
// rotation. The rotation r is the angle of the grid's X axis clockwise from
// east, as the exports take it; map to grid, with d the offset from the origin:
//   X = d.east * cos r - d.north * sin r,  Y = d.east * sin r + d.north * cos r.
#pragma once

#include <string>
#include <vector>

#include "core/positions/track.h"

namespace karvel {

struct SurveyGrid {
  double originEast = 0;
  double originNorth = 0;
  double rotationDegrees = 0;  // grid X clockwise from east
};

struct GridPoint {
  double x = 0;
  double y = 0;
};

GridPoint ToGrid(const SurveyGrid& grid, double east, double north);

// The grid of a survey's lines (fixes in map metres, one list per profile):
// X runs along the mean direction of the lines, as the first line was
// walked (lines walked the other way count reversed), and the origin is the
// corner that puts every fix at X >= 0 and Y >= 0. Lines with fewer than two
// fixes or no length are left out of the direction; with none left, X runs
// east.
SurveyGrid FitSurveyGrid(const std::vector<std::vector<PositionFix>>& lines);

// The text of GRID.txt: the coordinate system the positions were taken in,
// the origin and the rotation, so the slices can be placed back on the map.
std::string SurveyGridText(const SurveyGrid& grid, const std::string& coordinateSystem);

// Reads GRID.txt back: the grid, and the EPSG code of its coordinate system
// (0 when the positions were taken as given). Returns "" or what is wrong.
std::string ReadSurveyGridFile(const std::string& name, SurveyGrid& grid, int& epsg);

}  // namespace karvel
