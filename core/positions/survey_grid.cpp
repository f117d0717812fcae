#include "core/positions/survey_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace karvel {
namespace {

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

GridPoint ToGrid(const SurveyGrid& grid, double east, double north) {
  const double a = Radians(grid.rotationDegrees);
  const double de = east - grid.originEast, dn = north - grid.originNorth;
  return {de * std::cos(a) + dn * std::sin(a), -de * std::sin(a) + dn * std::cos(a)};
}

SurveyGrid FitSurveyGrid(const std::vector<std::vector<PositionFix>>& lines) {
  double sumEast = 0, sumNorth = 0;
  bool haveFirst = false;
  double firstEast = 0, firstNorth = 0;
  for (const std::vector<PositionFix>& line : lines) {
    if (line.size() < 2) continue;
    double de = line.back().x - line.front().x, dn = line.back().y - line.front().y;
    if (de == 0 && dn == 0) continue;
    if (!haveFirst) {
      haveFirst = true;
      firstEast = de, firstNorth = dn;
    } else if (de * firstEast + dn * firstNorth < 0) {
      de = -de, dn = -dn;
    }
    sumEast += de, sumNorth += dn;
  }
  SurveyGrid grid;
  if (sumEast != 0 || sumNorth != 0) grid.rotationDegrees = std::atan2(sumNorth, sumEast) * 180 / std::numbers::pi;

  double minX = INFINITY, minY = INFINITY;
  for (const std::vector<PositionFix>& line : lines) {
    for (const PositionFix& fix : line) {
      const GridPoint point = ToGrid(grid, fix.x, fix.y);
      minX = std::min(minX, point.x), minY = std::min(minY, point.y);
    }
  }
  if (std::isfinite(minX)) {
    const double a = Radians(grid.rotationDegrees);
    grid.originEast = minX * std::cos(a) - minY * std::sin(a);
    grid.originNorth = minX * std::sin(a) + minY * std::cos(a);
  }
  return grid;
}

std::string SurveyGridText(const SurveyGrid& grid, const std::string& coordinateSystem) {
  char numbers[256];
  std::snprintf(numbers, sizeof numbers,
                "origin_east %.4f\norigin_north %.4f\nrotation_degrees %.9f\n", grid.originEast,
                grid.originNorth, grid.rotationDegrees);
  return "# Survey grid of the navigation files: grid X runs along the profiles, Y across them, in metres.\n"
         "# east = origin_east + X * cos(rotation) - Y * sin(rotation)\n"
         "# north = origin_north + X * sin(rotation) + Y * cos(rotation)\n"
         "# rotation: angle of grid X counterclockwise from east.\n"
         "coordinate_system " + coordinateSystem + "\n" + numbers;
}

}  // namespace karvel
