// The float32 GeoTIFF volume of a tile: one band per layer, north up, its
// pixels the tile's unrounded cell values (NoData where a cell is empty),
// placed in the survey's local metres at the tile's cells of the whole grid,
// so GDAL mosaics the tiles of a job by their coordinates alone.
#pragma once

#include <string>
#include <vector>

#include "core/slice/job/slice_job.h"
#include "core/tiles/tile_grid.h"

namespace karvel {

// Writes the volume of tile `cells` of `job` (the whole job), whose values
// are indexed [column][row][layer] within the tile, to the native path
// `path` through a staging folder beside it. Returns "" or why it failed.
std::string WriteTileVolume(const std::string& path, const SliceJob& job, const TileCells& cells,
                            const LargeVector<float>& values);

// The size of the GeoTIFF at `path`; false when GDAL cannot open it.
bool TileVolumeSize(const std::string& path, int& columns, int& rows, int& bands);

// Reads band `band` (from 1) of the volume at `path` as `columns` x `rows`
// floats, top row first. False when it cannot be read at that size.
bool ReadTileBand(const std::string& path, int band, int columns, int rows, std::vector<float>& values);

}  // namespace karvel
