// A small index of where each profile of a job lies: the smallest and
// largest X and Y of its used traces, as the slice run positions them. A
// tile reads only the profiles whose extent reaches its cells' search boxes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/report/reporter.h"
#include "core/slice/job/slice_job.h"
#include "core/tiles/tile_grid.h"

namespace karvel {

struct ProfileExtent {
  double x_low = 0;
  double x_high = 0;
  double y_low = 0;
  double y_high = 0;
  int32_t traces = 0;   // used traces
  int32_t samples = 0;  // samples per trace
  double window_ns = 0;  // its traces' time window
};

// The extent of every input file of `job`, in input order. The files'
// navigation is read and splined as the run does it; a failure is shown
// through `reporter` as the run shows it and returns the run's message for
// it, naming the file; "" when every file was indexed.
std::string IndexProfiles(const SliceJob& job, Reporter& reporter, std::vector<ProfileExtent>& extents);

// Whether a trace of a profile of extent `extent` may fall in a search box
// of the tile's cells: the extent meets the boxes' span (closed below, open
// above, as a box is).
bool ProfileReachesTile(const SliceJob& job, const TileCells& cells, const ProfileExtent& extent);

// "" or why the job's tiles could not give the whole run's cells: a start
// time beyond a profile's window is moved into it profile by profile, so
// with windows that differ a tile that skips a profile could start its
// samples elsewhere.
std::string CheckStartTime(const SliceJob& job, const std::vector<ProfileExtent>& extents,
                           const std::vector<std::string>& names);

// Input files (indices into job.data_infilenames, rising) that tile `cells` reads.
std::vector<int> ProfilesOfTile(const SliceJob& job, const TileCells& cells, const std::vector<ProfileExtent>& extents);

// What a tile run holds besides its cells and profiles, as tiles_bench
// measures it: the program itself with GDAL and the engine's work space.
inline constexpr uint64_t kTileRunFootprint = uint64_t{52} << 20;

// Bytes a tile run holds at most, as tiles_bench measures runs: 27 a cell
// (14 in the volume, the accumulators and the unrounded values, the rest
// while the slices and the volume are written), the largest profile it reads
// twice over (its samples as read and as the grid, with its positions), and
// kTileRunFootprint.
uint64_t TileMemoryBytes(const TileCells& cells, int layers, const std::vector<ProfileExtent>& extents,
                         const std::vector<int>& profiles);

}  // namespace karvel
