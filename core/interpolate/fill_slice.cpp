/*
 * Gives the unreached cells of a slice a value by handing the reached ones to GDAL as points and
 * reading back a grid of the same shape. The output is first set to the input, so a failure in
 * GDAL leaves the given values with nothing filled. The method must already be in GDAL's own text
 * form, as only the no-data value is added to it here. The results are then taken cell by cell,
 * subject to the distance mask and the no-data test.
 */
#include "core/interpolate/fill_slice.h"

#include <cmath>
#include <memory>

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal_alg.h>
#include <gdalgrid.h>

namespace karvel {
namespace {

// GDAL writes this where a method finds too few points; no amplitude is
// ever this value.
constexpr double kNoValue = -1.0e30;

// The options come from GDAL's allocator, so they must go back through CPLFree, not delete.
struct CplFree {
  void operator()(void* p) const { CPLFree(p); }
};

// GDAL's errors go to the caller with the outcome, not to the terminal.
struct QuietGdalErrors {
  QuietGdalErrors() { CPLPushErrorHandler(CPLQuietErrorHandler); }
  ~QuietGdalErrors() { CPLPopErrorHandler(); }
  // A copy would pop the error handler a second time.
  QuietGdalErrors(const QuietGdalErrors&) = delete;
  QuietGdalErrors& operator=(const QuietGdalErrors&) = delete;
};

// For every cell, whether a reached cell lies within `radius` metres of
// its centre. Scans a window around each empty cell, stopping at the first
// reached cell found.
std::vector<uint8_t> NearReached(const SliceCells& cells, double radius) {
  const int span_c = static_cast<int>(std::floor(radius / cells.cell_x));
  const int span_r = static_cast<int>(std::floor(radius / cells.cell_y));
  // Starting from the reached cells makes the scans below skip them.
  std::vector<uint8_t> near(cells.reached);
  for (int r = 0; r < cells.rows; ++r) {
    for (int c = 0; c < cells.columns; ++c) {
      uint8_t& here = near[static_cast<std::size_t>(r) * cells.columns + c];
      for (int dr = -span_r; dr <= span_r && !here; ++dr) {
        const int rr = r + dr;
        if (rr < 0 || rr >= cells.rows) continue;
        for (int dc = -span_c; dc <= span_c && !here; ++dc) {
          const int cc = c + dc;
          if (cc < 0 || cc >= cells.columns) continue;
          const double dx = dc * cells.cell_x, dy = dr * cells.cell_y;
          // Tests the input, not near, so that cells marked on the way do not extend the reach.
          // The distance cuts the window's corners: with 0.4 m cells and a radius of 1 m, two
          // cells over and two up is 1.13 m, too far.
          if (cells.reached[static_cast<std::size_t>(rr) * cells.columns + cc] && dx * dx + dy * dy <= radius * radius)
            here = 1;
        }
      }
    }
  }
  return near;
}

}  // namespace

FillOutcome FillSlice(const InterpolationMethod& method, const SliceCells& cells, double blank_beyond,
                      FilledCells& out, std::string& error) {
  const std::size_t count = static_cast<std::size_t>(std::max(cells.columns, 0)) * std::max(cells.rows, 0);
  if (count == 0 || cells.values.size() != count || cells.reached.size() != count || !(cells.cell_x > 0) ||
      !(cells.cell_y > 0))
    return FillOutcome::kBadGrid;

  std::vector<double> xs, ys, zs;
  for (int r = 0; r < cells.rows; ++r) {
    for (int c = 0; c < cells.columns; ++c) {
      const std::size_t i = static_cast<std::size_t>(r) * cells.columns + c;
      if (!cells.reached[i]) continue;
      xs.push_back(cells.x_first + c * cells.cell_x);
      ys.push_back(cells.y_first + r * cells.cell_y);
      zs.push_back(cells.values[i]);
    }
  }
  out.values = cells.values;
  out.filled.assign(count, 0);
  out.has_value = cells.reached;
  out.filled_count = 0;
  // No points to work from, or no cell to fill: both succeed, and the method text is not looked
  // at.
  if (xs.empty() || xs.size() == count) return FillOutcome::kFilled;

  GDALGridAlgorithm algorithm{};
  void* raw_options = nullptr;
  // The marker must read back as the same double, since the results are compared with it exactly.
  const std::string text = method.gdal_text + ":nodata=" + std::to_string(kNoValue);
  const QuietGdalErrors quiet;
  // Clears older errors, so that the message returned belongs to this call.
  CPLErrorReset();
  if (ParseAlgorithmAndOptions(text.c_str(), &algorithm, &raw_options) != CE_None) {
    error = CPLGetLastErrorMsg();
    return FillOutcome::kGdalFailed;
  }
  const std::unique_ptr<void, CplFree> options(raw_options);
  // GDAL's output window: cell edges, row 0 at the smallest Y.
  std::vector<double> grid(count);
  // x_first and y_first are centres and GDAL wants edges: x_first 0 with ten cells of 0.5 m spans
  // -0.25 to 4.75 m.
  const double x_min = cells.x_first - cells.cell_x / 2, y_min = cells.y_first - cells.cell_y / 2;
  if (GDALGridCreate(algorithm, options.get(), static_cast<GUInt32>(xs.size()), xs.data(), ys.data(), zs.data(),
                     x_min, x_min + cells.columns * cells.cell_x, y_min, y_min + cells.rows * cells.cell_y,
                     static_cast<GUInt32>(cells.columns), static_cast<GUInt32>(cells.rows), GDT_Float64,
                     grid.data(), nullptr, nullptr) != CE_None) {
    error = CPLGetLastErrorMsg();
    return FillOutcome::kGdalFailed;
  }

  const std::vector<uint8_t> near =
      blank_beyond > 0 ? NearReached(cells, blank_beyond) : std::vector<uint8_t>(count, 1);
  for (std::size_t i = 0; i < count; ++i) {
    // The grid covers the reached cells too; skipping them keeps their own values.
    if (cells.reached[i] || !near[i] || grid[i] == kNoValue || !std::isfinite(grid[i])) continue;
    out.values[i] = static_cast<float>(grid[i]);
    out.filled[i] = 1;
    out.has_value[i] = 1;
    ++out.filled_count;
  }
  return FillOutcome::kFilled;
}

}  // namespace karvel
