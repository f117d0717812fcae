#include "core/tiles/tile_grid.h"

#include "core/formats/text/number_field.h"

namespace karvel {
namespace {

// Two whole numbers of at least `least` separated by `separator`.
bool ParsePair(const std::string& text, char separator, int least, int& a, int& b) {
  const std::size_t at = text.find(separator);
  return at != std::string::npos && ParseIntField(text.substr(0, at), a) && ParseIntField(text.substr(at + 1), b) &&
         a >= least && b >= least;
}

// Start and length of part `part` of `parts` of `count` cells.
void Share(int count, int parts, int part, int& first, int& length) {
  const int each = count / parts;
  first = part * each;
  length = part == parts - 1 ? count - first : each;
}

}  // namespace

std::optional<TileSplit> ParseTileSplit(const std::string& text) {
  TileSplit split;
  if (!ParsePair(text, 'x', 1, split.nx, split.ny)) return std::nullopt;
  return split;
}

std::optional<TileIndex> ParseTileIndex(const std::string& text) {
  TileIndex index;
  if (!ParsePair(text, ',', 0, index.i, index.j)) return std::nullopt;
  return index;
}

std::string TileSplitText(const TileSplit& split) { return std::to_string(split.nx) + "x" + std::to_string(split.ny); }

std::string TileIndexText(const TileIndex& index) { return std::to_string(index.i) + "," + std::to_string(index.j); }

std::string CheckTileSplit(const SliceJob& job, const TileSplit& split) {
  if (!job.interpolation.empty()) {
    return "a job that fills cells between lines (interpolate) cannot be cut in tiles: the filling reaches across "
           "the tiles' edges";
  }
  // The chain's amplitudes are scaled once per run from the first profile
  // with signal, and equalise levels each profile against all of them: a
  // tile reading some profiles only would scale and level them its own way.
  if (!job.processing.empty()) {
    return "a job with a processing chain cannot be cut in tiles yet: each tile would scale and level its "
           "profiles on its own, and the mosaic would not be the whole run";
  }
  if (split.nx > job.X_columns || split.ny > job.Y_rows) {
    return "cannot cut " + std::to_string(job.X_columns) + " columns and " + std::to_string(job.Y_rows) +
           " rows into " + TileSplitText(split) + " tiles of whole cells";
  }
  return "";
}

std::string CheckTileIndex(const TileSplit& split, const TileIndex& index) {
  if (index.i >= split.nx || index.j >= split.ny) {
    return "tile " + TileIndexText(index) + " lies outside the " +
           TileSplitText(split) + " tiles (I from 0 to " + std::to_string(split.nx - 1) + ", J from 0 to " +
           std::to_string(split.ny - 1) + ")";
  }
  return "";
}

TileCells CellsOfTile(const SliceJob& job, const TileSplit& split, const TileIndex& index) {
  TileCells cells;
  Share(job.X_columns, split.nx, index.i, cells.first_column, cells.columns);
  Share(job.Y_rows, split.ny, index.j, cells.first_row, cells.rows);
  return cells;
}

SliceJob TileJob(const SliceJob& job, const TileCells& cells) {
  SliceJob tile = job;
  tile.first_column = job.first_column + cells.first_column;
  tile.first_row = job.first_row + cells.first_row;
  tile.X_columns = cells.columns;
  tile.Y_rows = cells.rows;
  return tile;
}

std::string TileFolderName(const TileIndex& index) {
  return "tile_" + std::to_string(index.i) + "_" + std::to_string(index.j);
}

}  // namespace karvel
