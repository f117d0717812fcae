// The tile plan of a slice job, written beside the job file by `karvel-cli
// tiles JOB --plan`: the job's checksum, the tile split, the extent of every
// profile, and for each tile its cells, the profiles it reads and the memory
// it needs. Tile runs and the mosaic refuse a plan made for another job.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/slice/job/slice_job.h"
#include "core/tiles/profile_extents.h"
#include "core/tiles/tile_grid.h"

namespace karvel {

struct PlannedTile {
  TileIndex index;
  TileCells cells;
  uint64_t memory = 0;        // bytes, see TileMemoryBytes
  std::vector<int> profiles;  // input files it reads, from 0
};

struct TilePlan {
  uint64_t job_checksum = 0;
  TileSplit split;
  std::vector<std::string> names;  // input files, as the job names them
  std::vector<ProfileExtent> extents;
  std::vector<PlannedTile> tiles;  // row after row of tiles: (0, 0), (1, 0), ...
};

// Checksum of everything of the submitted job that shapes its cells: input
// names, options and geometry (FNV-1a over their text).
uint64_t JobChecksum(const SliceJob& job);

// The plan file of job file `jobFile` (a native path): beside it, its name
// with ".plan" added.
std::string TilePlanPath(const std::string& jobFile);

// The plan of `job` cut in `split`, from the profiles' extents.
TilePlan MakeTilePlan(const SliceJob& job, const TileSplit& split, std::vector<ProfileExtent> extents);

// The split with the fewest tiles whose every tile needs at most `maxBytes`
// (of those, the one whose largest tile needs least); none when even tiles
// of one cell do not fit.
std::optional<TileSplit> ChooseTileSplit(const SliceJob& job, const std::vector<ProfileExtent>& extents,
                                         uint64_t maxBytes);

// "512M", "4G", "1500K", "1000000" (K, M, G, T: powers of 1024); none when
// it is not such a size or is 0.
std::optional<uint64_t> ParseByteSize(const std::string& text);

// Writes `plan` of `job` to the native path `path` through a temporary
// name. Returns "" or why it failed.
std::string WriteTilePlan(const std::string& path, const SliceJob& job, const TilePlan& plan);

// Reads the plan at the native path `path` and checks that it was made for
// `job` and that its tiles cut the job's grid. Returns "" or why it is refused.
std::string ReadTilePlan(const std::string& path, const SliceJob& job, TilePlan& plan);

}  // namespace karvel
