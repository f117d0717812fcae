#include "core/viewer/map_frame.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include "core/positions/survey_grid.h"
#include "platform/path.h"

namespace karvel {
namespace {

constexpr const char* kGridFileName = "GRID.txt";
// A turn this small (degrees) leaves map coordinates along the axes.
constexpr double kUnturned = 1e-9;

std::string Titled(const char* axis, const char* unit) { return std::string(axis) + " (" + unit + ")"; }

}  // namespace

std::optional<MapPlacement> PlacementBeside(const std::string& infName) {
  const std::filesystem::path folder = std::filesystem::path(ResolvePath(infName)).parent_path();
  SurveyGrid grid;
  int epsg = 0;
  if (!ReadSurveyGridFile((folder / kGridFileName).string(), grid, epsg).empty()) return std::nullopt;
  return MapPlacement{epsg, grid.originEast, grid.originNorth, grid.rotationDegrees};
}

MapFrame FrameOfMap(const SliceSet& set, const std::optional<MapPlacement>& placement) {
  MapFrame frame;
  const bool horizontal = set.direction == 2;
  frame.acrossTitle = Titled(set.AcrossName(), "m");
  frame.alongTitle = Titled(set.AlongName(), horizontal ? "m" : "ns");
  if (!horizontal || !placement) return frame;
  // Grid X is turned r clockwise from east, so north lies r anticlockwise
  // from grid Y, which points up the page.
  const double r = placement->rotationDeg * std::numbers::pi / 180;
  frame.northArrow = true;
  frame.northX = -std::sin(r) + 0.0;
  frame.northY = -std::cos(r) + 0.0;
  const double turn = std::remainder(placement->rotationDeg, 360.0);
  if (placement->epsg != 0 && std::fabs(turn) < kUnturned) {
    frame.acrossTitle = "Easting (m)";
    frame.alongTitle = "Northing (m)";
    frame.acrossOffset = placement->east;
    frame.alongOffset = placement->north;
    frame.crsNote = "EPSG:" + std::to_string(placement->epsg);
  }
  return frame;
}

NorthArrowShape NorthArrowAt(const MapFrame& frame, double x, double y, double length) {
  const double half = length / 2;
  const double tipX = x + frame.northX * half, tipY = y + frame.northY * half;
  // The letter stands a third of the arrow beyond its tip.
  return {x - frame.northX * half, y - frame.northY * half, tipX, tipY,
          tipX + frame.northX * length / 3, tipY + frame.northY * length / 3};
}

}  // namespace karvel
