#include "core/export/placement.h"

#include <cpl_conv.h>
#include <ogr_srs_api.h>

#include "core/survey/grid_turn.h"

namespace karvel {

std::array<double, 6> SliceGeoTransform(const SliceSet& set, const Placement& placement) {
  // Outer edges of the cell block: centres lie half a cell inside.
  const double left = set.originAcross - set.cellAcross / 2;
  if (set.direction != 2) {
    const double top = -(set.originAlong - set.cellAlong / 2);
    return {left, set.cellAcross, 0, top, 0, -set.cellAlong};
  }
  const double top = set.originAlong + (set.Rows() - 0.5) * set.cellAlong;
  // Local (x, y) lands at east + x cos r + y sin r, north - x sin r + y cos r
  // for a grid turned clockwise by r.
  const GridTurn turn(placement.rotation_deg);
  const double c = turn.cos(), s = turn.sin();
  const MapPoint corner = turn.ToMap({placement.east, placement.north}, left, top);
  std::array<double, 6> transform = {corner.east,  set.cellAcross * c,  -set.cellAlong * s,
                                     corner.north, -set.cellAcross * s, -set.cellAlong * c};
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
