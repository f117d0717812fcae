// One tile of a slice job run on its own: the profiles that reach the tile
// are sliced into the tile's cells, and OUT/tile_I_J/ receives the tile's
// TXT and INF set, its float32 volume and, written last, its record
// (tile.txt), which tells the mosaic that the tile is complete and of which
// job and split it is.
#pragma once

#include <cstdint>
#include <string>

#include "core/report/progress.h"
#include "core/report/reporter.h"
#include "core/slice/job/slice_job.h"
#include "core/tiles/tile_grid.h"
#include "core/tiles/tile_plan.h"

namespace karvel {

inline constexpr const char* kTileRecordName = "tile.txt";

// What a finished tile records about itself.
struct TileRecord {
  uint64_t job_checksum = 0;
  TileSplit split;
  TileIndex index;
  TileCells cells;
  int layers = 0;
  double min_amp = 0;  // the statistics of the tile's own run
  double max_amp = 0;
  int64_t empty_cells = 0;
  std::string volume;  // file name of the float32 volume in the tile's folder
};

// Runs tile `index` of `job` cut in `split`, reading the profiles `plan`
// gives for it (its extents when the plan has another split), into the
// native folder `outRoot`/tile_I_J. The run's messages go to `reporter`,
// except the one about empty cells, which the mosaic gives once for the
// whole volume. Returns "" when the tile is complete, else why not (after
// the run's own messages).
// `infExtraLines` go at the end of the tile's INF file, as a whole run's.
std::string RunTile(const SliceJob& job, const TilePlan& plan, const TileSplit& split, const TileIndex& index,
                    const std::string& outRoot, Reporter& reporter, const std::vector<std::string>& infExtraLines = {},
                    const ProgressFn& progress = {});

// Reads the record of the tile in the native folder `folder`. Returns "" or
// why it cannot be read.
std::string ReadTileRecord(const std::string& folder, TileRecord& record);

}  // namespace karvel
