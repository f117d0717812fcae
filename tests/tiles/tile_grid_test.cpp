/*
 * Checks how a grid is cut into tiles of whole cells, and how the texts and numbers that describe
 * a cut are accepted or refused. CheckTileSplit passes a split with an empty string, CellsOfTile
 * then gives the cell range of one tile, and TileJob turns that range into a job. Such a job still
 * counts its cells from the whole grid's origin until MoveToOwnCells shifts the origin to the
 * tile.
 */
#include "core/tiles/tile_grid.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/tiles/tile_plan.h"

namespace karvel {
namespace {

SliceJob GridJob(int columns, int rows) {
  SliceJob job;
  job.X_columns = columns;
  job.Y_rows = rows;
  job.Z_layers = 3;
  job.cell_Xsize = job.cell_Ysize = 0.3;
  return job;
}

struct SplitCase {
  int columns, rows;
  TileSplit split;
  std::vector<int> widths;   // columns of the tiles along X
  std::vector<int> heights;  // rows of the tiles along Y
};

// Each tile gets the whole quotient and the last one also the remainder: 23 columns in 5 tiles
// give 23 / 5 = 4 each and 4 + 3 = 7 in the last.
const SplitCase kSplits[] = {
    {81, 47, {2, 2}, {40, 41}, {23, 24}},
    {10, 7, {3, 1}, {3, 3, 4}, {7}},
    {23, 9, {5, 4}, {4, 4, 4, 4, 7}, {2, 2, 2, 3}},
    {5, 5, {5, 5}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}},
    {6, 1, {1, 1}, {6}, {1}},
};

TEST(TileGrid, TilesAreWholeCellsEvenlySharedWithTheRemainderInTheLastTile) {
  for (const SplitCase& c : kSplits) {
    SCOPED_TRACE(TileSplitText(c.split) + " of " + std::to_string(c.columns) + "x" + std::to_string(c.rows));
    const SliceJob job = GridJob(c.columns, c.rows);
    ASSERT_EQ(CheckTileSplit(job, c.split), "");
    int firstRow = 0;
    for (int j = 0; j < c.split.ny; ++j) {
      int firstColumn = 0;
      for (int i = 0; i < c.split.nx; ++i) {
        const TileCells cells = CellsOfTile(job, c.split, {i, j});
        EXPECT_EQ(cells.first_column, firstColumn);
        EXPECT_EQ(cells.columns, c.widths[static_cast<std::size_t>(i)]);
        EXPECT_EQ(cells.first_row, firstRow);
        EXPECT_EQ(cells.rows, c.heights[static_cast<std::size_t>(j)]);
        firstColumn += cells.columns;
      }
      EXPECT_EQ(firstColumn, c.columns);
      firstRow += c.heights[static_cast<std::size_t>(j)];
    }
    EXPECT_EQ(firstRow, c.rows);
  }
}

TEST(TileGrid, ATileJobKeepsTheWholeGridsOriginAndNamesItsOwnCells) {
  SliceJob job = GridJob(23, 9);
  job.X_first = 0.1, job.Y_first = -2;
  // Tile 4,3 is the last on both axes. It starts at column 4 * 4 = 16 and row 3 * 2 = 6, and keeps
  // the remaining 7 columns and 3 rows.
  const SliceJob tile = TileJob(job, CellsOfTile(job, {5, 4}, {4, 3}));
  EXPECT_EQ(tile.X_first, 0.1);  // the boxes are placed from the whole grid's origin
  EXPECT_EQ(tile.first_column, 16);
  EXPECT_EQ(tile.X_columns, 7);
  EXPECT_EQ(tile.first_row, 6);
  EXPECT_EQ(tile.Y_rows, 3);
  EXPECT_NE(JobChecksum(tile), JobChecksum(job));
  SliceJob own = tile;
  // Changes the job in place. The last column is 16 + 7 - 1 = 22 and the last row 6 + 3 - 1 = 8,
  // which give the ends expected below.
  MoveToOwnCells(own);
  EXPECT_DOUBLE_EQ(own.X_first, 0.1 + 16 * 0.3);
  EXPECT_DOUBLE_EQ(own.X_last, 0.1 + 22 * 0.3);
  EXPECT_DOUBLE_EQ(own.Y_last, -2 + 8 * 0.3);
  EXPECT_EQ(own.first_column, 0);
}

TEST(TileGrid, SplitsIndicesAndSizesOutsideWhatTheyMayBeAreRefused) {
  for (const char* bad : {"", "2", "2x", "x2", "0x2", "2x-1", "2*2", "axb", "2x2x2"}) {
    EXPECT_FALSE(ParseTileSplit(bad)) << bad;
  }
  for (const char* bad : {"", "1", "1,", "-1,0", "0;0", "a,b"}) EXPECT_FALSE(ParseTileIndex(bad)) << bad;
  for (const char* bad : {"", "0", "-5M", "12Q", "M", "1e30T"}) EXPECT_FALSE(ParseByteSize(bad)) << bad;
  // Suffixes are powers of 1024 in either case, and a fraction is allowed: 1.5 * 1024 = 1536.
  // Without a suffix the number is in bytes.
  EXPECT_EQ(ParseByteSize("512M"), uint64_t{512} << 20);
  EXPECT_EQ(ParseByteSize("1.5k"), uint64_t{1536});
  EXPECT_EQ(ParseByteSize("1000"), uint64_t{1000});

  const SliceJob job = GridJob(4, 3);
  // Every tile needs at least one column and one row, so 4 columns cannot serve 5 tiles, while 4x3
  // with one cell per tile is the finest cut.
  EXPECT_EQ(CheckTileSplit(job, {5, 1}), "cannot cut 4 columns and 3 rows into 5x1 tiles of whole cells");
  EXPECT_EQ(CheckTileSplit(job, {4, 3}), "");
  // Jobs whose tiles could not reproduce the whole run.
  SliceJob filled = job;
  filled.interpolation = "nearest";
  EXPECT_NE(CheckTileSplit(filled, {2, 1}).find("(interpolate) cannot be cut in tiles"), std::string::npos);
  SliceJob processed = job;
  processed.processing = "dewow:window=5 equalise";
  EXPECT_NE(CheckTileSplit(processed, {2, 1}).find("processing chain cannot be cut in tiles"), std::string::npos);
  EXPECT_EQ(CheckTileIndex({2, 2}, {2, 0}), "tile 2,0 lies outside the 2x2 tiles (I from 0 to 1, J from 0 to 1)");
  EXPECT_EQ(CheckTileIndex({2, 2}, {1, 1}), "");
}

}  // namespace
}  // namespace karvel
