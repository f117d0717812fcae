// The finished tiles of a slice job joined into one slice set through GDAL:
// a VRT per slice and one for the volume (no pixels copied), Cloud-Optimised
// GeoTIFFs with overviews on request, and what the whole run computes over
// its volume (the value range the expansion scales by, the empty cells),
// done once over all tiles. A tile that is missing, failed, stopped or made
// for another job or split is named and the mosaic refused: it is never
// silently partial.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/slice/job/slice_job.h"
#include "core/tiles/tile_plan.h"

namespace karvel {

struct MosaicSummary {
  double min_amp = 65536;  // over every tile, as the whole run finds them
  double max_amp = 0;
  int64_t empty_cells = 0;
  std::string summary_file;  // NAME_mosaic.txt, which lists the empty cells
};

// Joins the tiles of `plan` in the native folder `outRoot` (one tile_I_J
// folder each) into files beside them: NAMEkk.vrt per slice,
// NAME_volume.vrt, with `cog` NAMEkk.tif and NAME_volume.tif as COGs, and
// NAME_mosaic.txt. Appends the files written to `written`. Returns "" or why
// it was refused or failed, naming the tile at fault.
std::string MosaicTiles(const SliceJob& job, const TilePlan& plan, const std::string& outRoot, bool cog,
                        MosaicSummary& summary, std::vector<std::string>& written);

}  // namespace karvel
