/*
 * Turns the cell values of one tile into a compressed GeoTIFF and reads such volumes back through
 * GDAL. Writing checks that the values fill the tile, builds the file in a staging folder one
 * layer at a time, closes it, and then moves it to its destination, so a failed write returns
 * before the move. The two read functions open the file anew on every call and keep nothing open
 * between calls.
 */
#include "core/tiles/tile_volume.h"

#include <cpl_string.h>
#include <gdal.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "core/export/gdal_session.h"
#include "core/export/slice_export.h"
#include "core/formats/text/string_printf.h"
#include "platform/staging_folder.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// Top-left corner and cell sizes of the tile: the edges of its cells as the
// whole grid places them, so neighbouring tiles meet exactly.
std::array<double, 6> TileGeoTransform(const SliceJob& job, const TileCells& cells) {
  // X_first is the centre of the first cell, so half a cell is taken off to reach the west edge:
  // with X_first 0, cells of 0.5 m and the tile starting at column 10, west is 9.5 * 0.5 = 4.75.
  const double west = job.X_first + (job.first_column + cells.first_column - 0.5) * job.cell_Xsize;
  // Rows count northwards. The last row's centre is at first_row + rows - 1, and half a cell more
  // gives the north edge.
  const double north = job.Y_first + (job.first_row + cells.first_row + cells.rows - 0.5) * job.cell_Ysize;
  return {west, job.cell_Xsize, 0, north, 0, -job.cell_Ysize};
}

std::string Failure(const std::string& path) { return "cannot write " + path + ": " + GdalSession::LastError(); }

}  // namespace

std::string WriteTileVolume(const std::string& path, const SliceJob& job, const TileCells& cells,
                            const LargeVector<float>& values) {
  const int layers = job.Z_layers;
  const std::size_t planeCells = static_cast<std::size_t>(cells.columns) * static_cast<std::size_t>(cells.rows);
  if (layers <= 0 || planeCells == 0 || values.size() != planeCells * static_cast<std::size_t>(layers)) {
    return "the tile's cell values do not fill its " + std::to_string(cells.columns) + " x " +
           std::to_string(cells.rows) + " x " + std::to_string(layers) + " cells";
  }
  GdalSession session;
  const fs::path destination(path);
  StagingFolder staging(destination.parent_path().string());
  if (!staging.made()) return "cannot write into " + destination.parent_path().string() + ": " + std::strerror(errno);
  const std::string staged = (fs::path(staging.path()) / destination.filename()).string();
  // CSLSetNameValue may move the list, so its result must replace the old pointer at each step.
  char** options = CSLSetNameValue(nullptr, "COMPRESS", "DEFLATE");
  options = CSLSetNameValue(options, "INTERLEAVE", "BAND");
  options = CSLSetNameValue(options, "TILED", "YES");
  GdalDataset dataset(GDALCreate(GDALGetDriverByName("GTiff"), staged.c_str(), cells.columns, cells.rows, layers,
                                 GDT_Float32, options));
  CSLDestroy(options);
  if (!dataset) return Failure(path);
  std::array<double, 6> transform = TileGeoTransform(job, cells);
  GDALSetGeoTransform(dataset.get(), transform.data());
  GDALSetMetadataItem(dataset.get(), "KARVEL_COORDINATES", "survey-local metres, no CRS", nullptr);
  std::vector<float> raster(planeCells);
  for (int k = 0; k < layers; ++k) {
    for (int y = 0; y < cells.rows; ++y) {
      // The raster's top line is the tile's last row: with 4 rows, y 0 takes r 3.
      const int r = cells.rows - 1 - y;  // north up
      for (int c = 0; c < cells.columns; ++c) {
        // Layers vary fastest, then rows, then columns: with 4 rows and 3 layers, column 1, row 2,
        // layer 0 is at (1 * 4 + 2) * 3 = 18.
        const float v = values[(static_cast<std::size_t>(c) * cells.rows + r) * layers + k];
        raster[static_cast<std::size_t>(y) * cells.columns + c] = std::isnan(v) ? static_cast<float>(kExportNoData) : v;
      }
    }
    GDALRasterBandH band = GDALGetRasterBand(dataset.get(), k + 1);
    const double centre = job.Z_first + k * job.cell_Zsize;
    GDALSetRasterNoDataValue(band, kExportNoData);
    // The label gives the span of the averaging box, not of the cell: a centre of 7 ns and a box
    // of 4 ns give "5 to 9 ns".
    GDALSetDescription(band, (StringPrintf("%g", centre - job.box_Zsize / 2) + " to " +
                              StringPrintf("%g", centre + job.box_Zsize / 2) + " ns")
                                 .c_str());
    if (GDALRasterIO(band, GF_Write, 0, 0, cells.columns, cells.rows, raster.data(), cells.columns, cells.rows,
                     GDT_Float32, 0, 0) != CE_None) {
      return Failure(path);
    }
  }
  // Closing flushes the blocks GDAL still holds, so a write error may first show here. The error
  // test and the move must therefore come after it.
  dataset.reset();
  if (GdalSession::Failed()) return Failure(path);
  return staging.MoveAllInto(destination.parent_path().string());
}

bool TileVolumeSize(const std::string& path, int& columns, int& rows, int& bands) {
  GdalSession session;
  GdalDataset dataset(GDALOpen(path.c_str(), GA_ReadOnly));
  if (!dataset) return false;
  columns = GDALGetRasterXSize(dataset.get());
  rows = GDALGetRasterYSize(dataset.get());
  bands = GDALGetRasterCount(dataset.get());
  return true;
}

bool ReadTileBand(const std::string& path, int band, int columns, int rows, std::vector<float>& values) {
  GdalSession session;
  GdalDataset dataset(GDALOpen(path.c_str(), GA_ReadOnly));
  // The size must match exactly, because a larger raster would otherwise yield just its top-left
  // corner. These refusals leave `values` as it was.
  if (!dataset || GDALGetRasterXSize(dataset.get()) != columns || GDALGetRasterYSize(dataset.get()) != rows ||
      band < 1 || band > GDALGetRasterCount(dataset.get())) {
    return false;
  }
  values.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  return GDALRasterIO(GDALGetRasterBand(dataset.get(), band), GF_Read, 0, 0, columns, rows, values.data(), columns,
                      rows, GDT_Float32, 0, 0) == CE_None;
}

}  // namespace karvel
