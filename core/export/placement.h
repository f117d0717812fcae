// Where the slice grids lie on a map: the survey's local metres by default,
// or moved, turned and tagged with a coordinate reference system.
#pragma once

#include <array>
#include <string>

#include "core/viewer/slice_set.h"

namespace karvel {

struct Placement {
  int epsg = 0;     // EPSG code of the map's CRS; 0 for none
  double east = 0;  // map coordinates of the grid's (0, 0)
  double north = 0;
  double rotation_deg = 0;  // the grid's X axis, clockwise from east

  bool IsLocal() const { return epsg == 0 && east == 0 && north == 0 && rotation_deg == 0; }
};

// GDAL geotransform of a slice raster whose row 0 is its top: north (rising
// Y) up for horizontal slices, the earliest time up for vertical ones, whose
// raster Y is minus the two-way time in ns.
std::array<double, 6> SliceGeoTransform(const SliceSet& set, const Placement& placement);

// WKT of the placement's CRS ("" without one). Returns "" and sets `error`
// when GDAL does not know the code.
std::string PlacementWkt(const Placement& placement, std::string& error);

}  // namespace karvel
