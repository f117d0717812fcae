// How a slice map is framed on the page: the axes' titles and the values
// their labels show, and a north arrow. A set whose navigation came from
// positions has GRID.txt beside its INF file, recording where the survey
// grid lies on the map; without it the map is in the survey's own metres and
// where north lies is unknown.
#pragma once

#include <optional>
#include <string>

#include "core/viewer/slice_set.h"

namespace karvel {

// Where the survey grid lies on the map.
struct MapPlacement {
  int epsg = 0;  // the map's projected system; 0 for positions taken as given
  double east = 0;  // map coordinates of the grid's (0, 0)
  double north = 0;
  double rotationDeg = 0;  // the grid's X axis, clockwise from east
};

// The placement GRID.txt beside `infName` (a program file name) records;
// none when there is no such file or it is not a grid file.
std::optional<MapPlacement> PlacementBeside(const std::string& infName);

struct MapFrame {
  std::string acrossTitle;  // "X (m)", "Easting (m)", "Time (ns)" ...
  std::string alongTitle;
  // Added to the set's coordinates for the axes' labels: the map position
  // of the grid's origin when the labels are map coordinates.
  double acrossOffset = 0;
  double alongOffset = 0;
  // "EPSG:32633" under a map in map coordinates, else empty.
  std::string crsNote;
  bool northArrow = false;
  // Which way north points on the page, as a unit vector with the page's
  // y running down.
  double northX = 0;
  double northY = -1;
};

// The frame of a map of `set`. Horizontal slices of a placed set carry a
// north arrow; with a coordinate system and the grid not turned, their axes
// read in the projection's eastings and northings. A turned grid keeps the
// survey's metres along its axes, since map coordinates would not run along
// them, and its arrow shows where north lies.
MapFrame FrameOfMap(const SliceSet& set, const std::optional<MapPlacement>& placement);

struct NorthArrowShape {
  double tailX, tailY, tipX, tipY;
  double labelX, labelY;  // centre of the "N" beyond the tip
};

// The arrow `length` pixels long centred at (x, y), pointing north.
NorthArrowShape NorthArrowAt(const MapFrame& frame, double x, double y, double length);

}  // namespace karvel
