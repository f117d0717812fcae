#include "core/export/placement.h"

#include <cpl_conv.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <numbers>

namespace karvel {

std::array<double, 6> SliceGeoTransform(const SliceStack& set, const Placement& placement) {
  // Outer edges of the cell block: centres lie half a cell inside.
  const double left = set.origin_x - set.cell_x / 2;
  if (set.slice_dir != 2) {
    const double top = -(set.origin_y - set.cell_y / 2);
    return {left, set.cell_x, 0, top, 0, -set.cell_y};
  }
  const double top = set.origin_y + (set.ny - 0.5) * set.cell_y;
  // Local (x, y) lands at east + x cos r + y sin r, north - x sin r + y cos r
  // for a grid turned clockwise by r.
  const double r = placement.rotation_deg * std::numbers::pi / 180;
  const double c = std::cos(r), s = std::sin(r);
  std::array<double, 6> transform = {placement.east + left * c + top * s,  set.cell_x * c,  -set.cell_y * s,
                                     placement.north - left * s + top * c, -set.cell_x * s, -set.cell_y * c};
  // No "-0" in world files and reports.
  for (double& term : transform) term += 0.0;
  return transform;
}

std::string PlacementWkt(const Placement& placement, std::string& error) {
  if (placement.epsg == 0) return "";
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  std::string wkt;
  char* text = nullptr;
  if (OSRImportFromEPSG(srs, placement.epsg) == OGRERR_NONE && OSRExportToWkt(srs, &text) == OGRERR_NONE) {
    wkt = text;
  } else {
    error = "EPSG:" + std::to_string(placement.epsg) + " is not a coordinate reference system GDAL knows";
  }
  CPLFree(text);
  OSRDestroySpatialReference(srs);
  return wkt;
}

}  // namespace karvel
