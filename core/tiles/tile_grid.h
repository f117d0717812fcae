// A slice job's grid cut into NX x NY tiles of whole cells: columns and rows
// are shared out evenly and the last tile along each axis takes what is left.
// A tile is run as a job of its own (TileJob) whose boxes are the whole
// grid's boxes, so its cells hold exactly what the whole run gives them.
#pragma once

#include <optional>
#include <string>

#include "core/slice/job/slice_job.h"

namespace karvel {

struct TileSplit {
  int nx = 1;
  int ny = 1;
  int Count() const { return nx * ny; }
  bool operator==(const TileSplit&) const = default;
};

// Tile (i, j): column i of nx, row j of ny, both from 0.
struct TileIndex {
  int i = 0;
  int j = 0;
};

// The cells of one tile: columns [first_column, first_column + columns) and
// rows [first_row, first_row + rows) of the job's grid, every layer.
struct TileCells {
  int first_column = 0;
  int columns = 0;
  int first_row = 0;
  int rows = 0;
};

// "NXxNY" (both at least 1) and "I,J" (both at least 0).
std::optional<TileSplit> ParseTileSplit(const std::string& text);
std::optional<TileIndex> ParseTileIndex(const std::string& text);
std::string TileSplitText(const TileSplit& split);
// "I,J", as --tile takes it.
std::string TileIndexText(const TileIndex& index);

// "" or why `split` cannot cut the job's grid: more tiles than columns or
// rows along an axis, or a job whose empty cells are filled from their
// neighbours, which a tile does not all hold.
std::string CheckTileSplit(const SliceJob& job, const TileSplit& split);
// "" or why `index` names no tile of `split`.
std::string CheckTileIndex(const TileSplit& split, const TileIndex& index);

// The cells of tile `index`; the split and index must have passed the checks.
TileCells CellsOfTile(const SliceJob& job, const TileSplit& split, const TileIndex& index);

// The job that computes only `cells` of `job`.
SliceJob TileJob(const SliceJob& job, const TileCells& cells);

// "tile_I_J": the folder of tile (i, j)'s outputs.
std::string TileFolderName(const TileIndex& index);

}  // namespace karvel
