/*
 * Fits, applies, prints and reads back a survey grid. FitSurveyGrid takes the rotation from the
 * lines first and then uses ToGrid with that rotation to place the origin, so the two steps cannot
 * be swapped. ReadSurveyGridFile takes up the keys that SurveyGridText writes.
 */
#include "core/positions/survey_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/formats/text/number_field.h"
#include "core/survey/grid_turn.h"
#include "platform/path.h"

namespace karvel {

GridPoint ToGrid(const SurveyGrid& grid, double east, double north) {
  const MapPoint point = GridTurn(grid.rotationDegrees).ToGrid(east - grid.originEast, north - grid.originNorth);
  return {point.east, point.north};
}

SurveyGrid FitSurveyGrid(const std::vector<std::vector<PositionFix>>& lines) {
  double sumEast = 0, sumNorth = 0;
  bool haveFirst = false;
  double firstEast = 0, firstNorth = 0;
  for (const std::vector<PositionFix>& line : lines) {
    if (line.size() < 2) continue;
    // Only the two ends of a line count, and the difference is not scaled to unit length, so
    // longer lines weigh more in the direction.
    double de = line.back().x - line.front().x, dn = line.back().y - line.front().y;
    if (de == 0 && dn == 0) continue;
    if (!haveFirst) {
      haveFirst = true;
      firstEast = de, firstNorth = dn;
    } else if (de * firstEast + dn * firstNorth < 0) {
      // Lines walked back and forth would cancel out, so those running against the first are
      // reversed: (100, 0) and (-100, 0) add up to (200, 0), not to nothing.
      de = -de, dn = -dn;
    }
    sumEast += de, sumNorth += dn;
  }
  SurveyGrid grid;
  // The sign turns the counterclockwise angle of atan2 into the clockwise one the grid uses: lines
  // running due north give -90. When no line has a direction, the default rotation stays.
  if (sumEast != 0 || sumNorth != 0) grid.rotationDegrees = -std::atan2(sumNorth, sumEast) * 180 / std::numbers::pi;

  double minX = INFINITY, minY = INFINITY;
  for (const std::vector<PositionFix>& line : lines) {
    for (const PositionFix& fix : line) {
      const GridPoint point = ToGrid(grid, fix.x, fix.y);
      minX = std::min(minX, point.x), minY = std::min(minY, point.y);
    }
  }
  // The minimum stays infinite when there are no fixes, and the origin is then left as it was.
  // Otherwise the corner of smallest X and Y, turned back to the map, becomes the origin.
  if (std::isfinite(minX)) {
    const MapPoint origin = GridTurn(grid.rotationDegrees).ToMap({}, minX, minY);
    grid.originEast = origin.east;
    grid.originNorth = origin.north;
  }
  return grid;
}

std::string SurveyGridText(const SurveyGrid& grid, const std::string& coordinateSystem) {
  char numbers[256];
  // Nine decimals are enough for the rotation: half a unit in the last one moves a point 100 km
  // away by about a micrometre.
  std::snprintf(numbers, sizeof numbers,
                "origin_east %.4f\norigin_north %.4f\nrotation_degrees %.9f\n", grid.originEast,
                grid.originNorth, grid.rotationDegrees);
  return "# Survey grid of the navigation files: grid X runs along the profiles, Y across them, in metres.\n"
         "# east = origin_east + X * cos(rotation) + Y * sin(rotation)\n"
         "# north = origin_north - X * sin(rotation) + Y * cos(rotation)\n"
         "# rotation: angle of grid X clockwise from east, as karvel-cli export --rotation takes it.\n"
         "coordinate_system " + coordinateSystem + "\n" + numbers;
}

std::string ReadSurveyGridFile(const std::string& name, SurveyGrid& grid, int& epsg) {
  std::FILE* file = OpenFile(name, "r");
  if (!file) return "cannot open the grid file " + name;
  epsg = 0;
  bool east = false, north = false, rotation = false;
  std::string failure;
  char line[512];
  while (failure.empty() && std::fgets(line, sizeof line, file)) {
    char key[64] = "";
    char value[448] = "";
    // The widths are one below the buffer sizes, leaving room for the terminator. The value runs
    // to the end of the line, as a coordinate system's name contains blanks.
    if (line[0] == '#' || std::sscanf(line, "%63s %447[^\r\n]", key, value) < 1) continue;
    const std::string text = value;
    // In the example below the blank is at index 10, so five characters from index 5 are read as
    // the code. A value without the EPSG prefix leaves `epsg` at 0.
    if (std::string(key) == "coordinate_system") {
      // "EPSG:32633 (WGS 84 / UTM zone 33N)", or positions taken as given.
      if (text.rfind("EPSG:", 0) == 0 && !ParseIntField(text.substr(5, text.find(' ') - 5), epsg))
        failure = "a coordinate system the grid file cannot name: " + text;
    } else if (std::string(key) == "origin_east") {
      east = ParseRealField(text, grid.originEast);
    } else if (std::string(key) == "origin_north") {
      north = ParseRealField(text, grid.originNorth);
    } else if (std::string(key) == "rotation_degrees") {
      rotation = ParseRealField(text, grid.rotationDegrees);
    }
  }
  std::fclose(file);
  // The coordinate system may be missing, but not the three numbers. On failure `grid` may already
  // hold some of the values read.
  if (failure.empty() && !(east && north && rotation))
    failure = name + " is not a grid file: origin_east, origin_north and rotation_degrees are needed";
  return failure;
}

}  // namespace karvel
