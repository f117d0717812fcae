/*
 * Reduces each input file to a rectangle around its traces, with its trace, sample and window
 * figures, and works out from those which profiles a tile must read and how much memory it will
 * hold. IndexProfiles reads the files; the other functions calculate from its result and can be
 * repeated for one split after another. A position in the extents vector is the input file's
 * number, which the profile lists depend on.
 */
#include "core/tiles/profile_extents.h"

#include <algorithm>
#include <cmath>

#include "core/formats/text/string_printf.h"
#include "core/slice/stacking/box_index.h"
#include "core/slice/generate_slices.h"
#include "core/slice/input/run_storage.h"

namespace karvel {
namespace {

// The span [low, high) that the boxes [first, first + count) of an axis cover.
struct Span {
  double low = 0;
  double high = 0;
};

// Needs a count of at least 1, since front() is read at once; ProfileReachesTile turns empty tiles
// away first. Gaps between boxes count as covered, so a profile lying in a gap is read needlessly
// rather than missed.
Span BoxSpan(double first, double cell, double box, int offset, int count) {
  const AxisBoxes boxes(first, cell, box, count, offset);
  Span span{boxes.low.front(), boxes.high.front()};
  for (std::size_t i = 1; i < boxes.low.size(); ++i) {
    span.low = std::min(span.low, boxes.low[i]);
    span.high = std::max(span.high, boxes.high[i]);
  }
  return span;
}

}  // namespace

std::string IndexProfiles(const SliceJob& job, Reporter& reporter, std::vector<ProfileExtent>& extents) {
  std::vector<ProfileExtent> found;
  SliceRun run{.job = job};
  for (int j = 0; j < job.num_files; ++j) {
    const GenerateSlicesStatus status = LoadFilePositions(run, j, reporter);
    const std::string name =
        static_cast<std::size_t>(j) < job.data_infilenames.size() ? job.data_infilenames[static_cast<std::size_t>(j)] : "";
    if (status != GenerateSlicesStatus::kDone) return name + ": " + Message(status);
    ProfileExtent extent;
    const std::vector<double>& xs = run.file.trace_Xval;
    const std::vector<double>& ys = run.file.trace_Yval;
    extent.traces = static_cast<int32_t>(std::min(xs.size(), ys.size()));
    extent.samples = run.file.num_samples;
    extent.window_ns = run.file.total_time_ns;
    // minmax_element on an empty range gives iterators that must not be read. A file without
    // traces keeps a zero rectangle and is still added below, so that later files keep their
    // numbers.
    if (extent.traces > 0) {
      const auto [xLow, xHigh] = std::minmax_element(xs.begin(), xs.begin() + extent.traces);
      const auto [yLow, yHigh] = std::minmax_element(ys.begin(), ys.begin() + extent.traces);
      extent = {*xLow, *xHigh, *yLow, *yHigh, extent.traces, extent.samples, extent.window_ns};
    }
    found.push_back(extent);
    ReleaseFileStorage(run);
  }
  FreeSliceRun(run);
  extents = std::move(found);
  return "";
}

bool ProfileReachesTile(const SliceJob& job, const TileCells& cells, const ProfileExtent& extent) {
  if (extent.traces <= 0 || cells.columns <= 0 || cells.rows <= 0) return false;
  const Span x = BoxSpan(job.X_first, job.cell_Xsize, job.box_Xsize, job.first_column + cells.first_column, cells.columns);
  const Span y = BoxSpan(job.Y_first, job.cell_Ysize, job.box_Ysize, job.first_row + cells.first_row, cells.rows);
  // With an X span of [0, 10), a profile from 10 to 20 is left out and one from -5 to 0 is kept.
  // Rectangles are compared, not traces, so a slanting line may pass without a trace in the tile.
  return extent.x_high >= x.low && extent.x_low < x.high && extent.y_high >= y.low && extent.y_low < y.high;
}

std::string CheckStartTime(const SliceJob& job, const std::vector<ProfileExtent>& extents,
                           const std::vector<std::string>& names) {
  const double start = std::fabs(std::trunc(job.start_time));
  const bool sameWindows = std::all_of(extents.begin(), extents.end(),
                                       [&](const ProfileExtent& e) { return e.window_ns == extents.front().window_ns; });
  // Equal windows pass whatever the start time, and so does an empty list, for which all_of is
  // true without reading front(). With windows of 100 and 80 ns, a start time of 90 is refused,
  // naming the second profile.
  for (std::size_t p = 0; p < extents.size() && !sameWindows; ++p) {
    if (start <= extents[p].window_ns) continue;
    return StringPrintf("start_time %g ns lies beyond the %g ns window of ", job.start_time, extents[p].window_ns) +
           (p < names.size() ? names[p] : std::string("a profile")) +
           ", and the profiles' windows differ: the run moves the start time profile by profile, which tiles "
           "reading some of the profiles cannot repeat; give a start_time within every window";
  }
  return "";
}

std::vector<int> ProfilesOfTile(const SliceJob& job, const TileCells& cells, const std::vector<ProfileExtent>& extents) {
  std::vector<int> profiles;
  for (std::size_t p = 0; p < extents.size(); ++p) {
    if (ProfileReachesTile(job, cells, extents[p])) profiles.push_back(static_cast<int>(p));
  }
  return profiles;
}

uint64_t TileMemoryBytes(const TileCells& cells, int layers, const std::vector<ProfileExtent>& extents,
                         const std::vector<int>& profiles) {
  constexpr uint64_t kCellBytes = sizeof(uint16_t) + sizeof(CellInfo) + sizeof(float) + 13;
  constexpr uint64_t kTracePositionBytes = 3 * sizeof(double);
  // Widened before multiplying: 50000 by 50000 cells already exceeds a 32-bit int.
  const uint64_t cellCount = static_cast<uint64_t>(cells.columns) * static_cast<uint64_t>(cells.rows) *
                             static_cast<uint64_t>(layers > 0 ? layers : 0);
  uint64_t largestProfile = 0;
  for (const int p : profiles) {
    const ProfileExtent& e = extents[static_cast<std::size_t>(p)];
    const uint64_t bytes =
        static_cast<uint64_t>(e.traces) *
        (2 * static_cast<uint64_t>(e.samples > 0 ? e.samples : 0) * sizeof(uint16_t) + kTracePositionBytes);
    // The largest profile counts, not the sum: 1000 traces of 512 samples need 1000 * (2 * 512 * 2
    // + 24) = 2072000 bytes, and a smaller profile beside it adds nothing.
    largestProfile = std::max(largestProfile, bytes);
  }
  return cellCount * kCellBytes + largestProfile + kTileRunFootprint;
}

}  // namespace karvel
