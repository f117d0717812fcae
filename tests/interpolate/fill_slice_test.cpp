/*
 * Checks the filling of empty slice cells against the gdal_grid program, used as an independent
 * reference. A synthetic grid with values on evenly spaced rows is filled in process, while its
 * reached cells also go through a CSV file and gdal_grid into a raster that is read back in the
 * same row order. The two results are then compared cell by cell. Further tests cover what that
 * comparison leaves out: the blanking distance, a grid without data and grids whose description is
 * inconsistent.
 */
#include "core/interpolate/fill_slice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <gdal_priv.h>

#include "support/run_program.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

// Lines along X every `spacing` rows of a columns × rows grid of 0.5 m
// cells, carrying a smooth field; the rows between are empty.
SliceCells Tracks(int columns, int rows, int spacing) {
  SliceCells cells;
  cells.x_first = 10;
  cells.cell_x = 0.5;
  cells.y_first = -2;
  cells.cell_y = 0.5;
  cells.columns = columns;
  cells.rows = rows;
  // Cells off the tracks keep value 0 and flag 0, so only the flag tells an empty cell from a
  // measured zero.
  cells.values.assign(static_cast<std::size_t>(columns) * rows, 0);
  cells.reached.assign(cells.values.size(), 0);
  for (int r = 0; r < rows; r += spacing) {
    for (int c = 0; c < columns; ++c) {
      const std::size_t i = static_cast<std::size_t>(r) * columns + c;
      // The sine varies the field along a track and 3 * r varies it between tracks, so a fill from
      // the wrong neighbours shows. Row 4, column 0 gets 100 + 0 + 12 = 112.
      cells.values[i] = static_cast<float>(100 + 10 * std::sin(c * 0.4) + 3 * r);
      cells.reached[i] = 1;
    }
  }
  return cells;
}

// EXPECT is used because ASSERT macros only work in functions that return void; after a parse
// error the caller still receives a method.
InterpolationMethod Method(const char* text) {
  InterpolationMethod method;
  std::string error;
  EXPECT_EQ(ParseInterpolationMethod(text, method, error), InterpolationParse::kParsed) << error;
  return method;
}

// gdal_grid on the reached cells' centres, over the same window, read back
// as a row-major grid with row 0 at the smallest Y.
std::vector<double> GdalGrid(const SliceCells& cells, const std::string& gdalText) {
  test::TempDrives dir;
  {
    // The inner scope closes the stream, so the points are on disk before gdal_grid opens the
    // file.
    std::ofstream csv(dir.Root() / "points.csv");
    csv << "WKT,z\n";
    // With 17 digits the float values survive the trip through text unchanged, which the exact
    // comparison later relies on.
    csv.precision(17);
    for (int r = 0; r < cells.rows; ++r)
      for (int c = 0; c < cells.columns; ++c)
        if (cells.reached[static_cast<std::size_t>(r) * cells.columns + c])
          csv << "\"POINT (" << cells.x_first + c * cells.cell_x << ' ' << cells.y_first + r * cells.cell_y << ")\","
              << cells.values[static_cast<std::size_t>(r) * cells.columns + c] << '\n';
  }
  // The slice gives cell centres, while gdal_grid takes the outer edges of its window, so the
  // window starts half a cell earlier. For 24 columns from 10 m it runs from 9.75 to 21.75 m,
  // which puts the raster's cell centres on the slice's own.
  const double x0 = cells.x_first - cells.cell_x / 2, y0 = cells.y_first - cells.cell_y / 2;
  const std::string out = (dir.Root() / "grid.tif").string();
  const test::ProgramRun run = test::RunProgram(
      "/usr/bin/gdal_grid",
      {"-q", "-zfield", "z", "-a", gdalText, "-txe",
       std::to_string(x0), std::to_string(x0 + cells.columns * cells.cell_x), "-tye", std::to_string(y0),
       std::to_string(y0 + cells.rows * cells.cell_y), "-outsize", std::to_string(cells.columns),
       std::to_string(cells.rows), "-ot", "Float64", "-of", "GTiff", (dir.Root() / "points.csv").string(), out});
  if (run.status != 0) ADD_FAILURE() << "gdal_grid failed: " << run.err;
  // GDAL can open no raster until its drivers are registered.
  GDALAllRegister();
  std::unique_ptr<GDALDataset> dataset(GDALDataset::Open(out.c_str(), GDAL_OF_RASTER));
  EXPECT_NE(dataset, nullptr) << run.err;
  std::vector<double> grid(static_cast<std::size_t>(cells.columns) * cells.rows);
  // The missing dataset has already been recorded as a failure; returning the zero grid avoids
  // using a null pointer.
  if (!dataset) return grid;
  double transform[6];
  dataset->GetGeoTransform(transform);
  std::vector<double> raster(grid.size());
  EXPECT_EQ(dataset->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, cells.columns, cells.rows, raster.data(),
                                                cells.columns, cells.rows, GDT_Float64, 0, 0),
            CE_None);
  // Whichever way up gdal_grid writes its rows, place them by their Y.
  for (int line = 0; line < cells.rows; ++line) {
    const double y = transform[3] + (line + 0.5) * transform[5];
    const int r = static_cast<int>(std::lround((y - cells.y_first) / cells.cell_y));
    for (int c = 0; c < cells.columns; ++c)
      grid[static_cast<std::size_t>(r) * cells.columns + c] = raster[static_cast<std::size_t>(line) * cells.columns + c];
  }
  return grid;
}

class FillSliceMatchesGdalGrid : public ::testing::TestWithParam<const char*> {};

TEST_P(FillSliceMatchesGdalGrid, OnTheEmptyCellsAndKeepsTheReachedOnes) {
  // Rows 0, 4, 8 and 12 carry data, so tracks bound the grid on both sides and three empty rows
  // lie in each gap.
  const SliceCells cells = Tracks(24, 13, 4);
  const InterpolationMethod method = Method(GetParam());
  FilledCells filled;
  std::string error;
  ASSERT_EQ(FillSlice(method, cells, 0, filled, error), FillOutcome::kFilled) << error;
  // The nodata value marks cells gdal_grid could not fill. It lies far below the field, so the
  // test against -1e29 separates the two. The reference knows no blanking, which is why FillSlice
  // gets a distance of 0.
  const std::vector<double> reference = GdalGrid(cells, method.gdal_text + ":nodata=-1e+30");
  long long expectedFilled = 0;
  for (std::size_t i = 0; i < cells.values.size(); ++i) {
    if (cells.reached[i]) {
      EXPECT_EQ(filled.values[i], cells.values[i]) << i;
      EXPECT_EQ(filled.filled[i], 0) << i;
    } else if (reference[i] > -1e29) {
      ++expectedFilled;
      EXPECT_EQ(filled.filled[i], 1) << i;
      // Equality is exact after narrowing the Float64 reference to float, so a fill that differs
      // in the last bit fails.
      EXPECT_EQ(filled.values[i], static_cast<float>(reference[i])) << i;
    } else {
      EXPECT_EQ(filled.has_value[i], 0) << i;
    }
  }
  EXPECT_EQ(filled.filled_count, expectedFilled);
  // Without this check a method that fills nothing, in both results, would pass.
  EXPECT_GT(filled.filled_count, 0);
}

INSTANTIATE_TEST_SUITE_P(Methods, FillSliceMatchesGdalGrid,
                         ::testing::Values("invdist:power=2,radius=1.5,min_points=3", "invdist:power=1",
                                           "average:radius=1.2,min_points=2", "nearest:radius=1.5",
                                           "linear"));

TEST(FillSlice, LeavesCellsBeyondTheBlankingDistanceEmpty) {
  // Tracks 3 m apart (every 6th row); blanking at 1 m keeps the middle row
  // between them (1.5 m from each) empty and fills the rows next to them.
  const SliceCells cells = Tracks(10, 13, 6);
  FilledCells filled;
  std::string error;
  ASSERT_EQ(FillSlice(Method("invdist:power=2"), cells, 1.0, filled, error), FillOutcome::kFilled) << error;
  for (int c = 0; c < cells.columns; ++c) {
    EXPECT_EQ(filled.has_value[1 * cells.columns + c], 1) << c;   // 0.5 m from a track
    // A cell exactly at the blanking distance is still filled; only those farther away stay empty.
    EXPECT_EQ(filled.has_value[2 * cells.columns + c], 1) << c;   // 1.0 m
    EXPECT_EQ(filled.has_value[3 * cells.columns + c], 0) << c;   // 1.5 m
    EXPECT_EQ(filled.values[3 * cells.columns + c], 0) << c;
  }
  // Tracks lie on rows 0, 6 and 12. Each of the two gaps fills four of its five rows, so 2 * 4 *
  // 10 = 80 cells.
  EXPECT_EQ(filled.filled_count, 2LL * 4 * cells.columns);
}

TEST(FillSlice, WithoutReachedCellsFillsNothing) {
  SliceCells cells = Tracks(5, 5, 2);
  // The values stay in place and only the flags are cleared, so the flags alone must decide what
  // counts as data. Having none is a success with nothing filled, not a refusal.
  std::fill(cells.reached.begin(), cells.reached.end(), 0);
  FilledCells filled;
  std::string error;
  ASSERT_EQ(FillSlice(Method("nearest"), cells, 0, filled, error), FillOutcome::kFilled);
  EXPECT_EQ(filled.filled_count, 0);
}

TEST(FillSlice, RefusesAGridWhoseSizesDisagree) {
  SliceCells cells = Tracks(5, 5, 2);
  FilledCells filled;
  std::string error;
  cells.values.pop_back();
  EXPECT_EQ(FillSlice(Method("nearest"), cells, 0, filled, error), FillOutcome::kBadGrid);
  // The grid is built anew so that the second refusal can only come from the cell size.
  cells = Tracks(5, 5, 2);
  cells.cell_y = 0;
  EXPECT_EQ(FillSlice(Method("nearest"), cells, 0, filled, error), FillOutcome::kBadGrid);
}

}  // namespace
}  // namespace karvel
