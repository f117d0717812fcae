// The demo survey's slice job as a job file, and rasters read back, for the
// tests of tiled runs through karvel-cli.
#pragma once

#include <filesystem>
#include <vector>

#include "core/tiles/tile_volume.h"

namespace karvel::test {

// The demo survey's slicing as `karvel-cli demo --sliced` does it: boxes
// three cells tall along Y, so tiles share traces at their edges.
inline constexpr const char* kDemoJob =
    "data_directory = C:\\GPR_Data\\\nout_name = DEMO\nstart_time = 0\nslice_dir = 2\namp_choice = 1\n"
    "background_text = TRUE\nenvelope_text = FALSE\nexpand_text = FALSE\n"
    "X_first = 0\nX_last = 20\nX_columns = 81\nbox_Xsize = 0.25\n"
    "Y_first = 0\nY_last = 11.5\nY_rows = 47\nbox_Ysize = 0.75\n"
    "Z_first = 0\nZ_last = 40\nZ_layers = 20\nbox_Zsize = 2\nfirst_file = 1\nlast_file = 24\n";

// Every band of a raster, band after band; empty when GDAL cannot read it.
inline std::vector<float> ReadBands(const std::filesystem::path& path, int& columns, int& rows, int& bands) {
  std::vector<float> all, band;
  if (!TileVolumeSize(path.string(), columns, rows, bands)) return all;
  for (int b = 1; b <= bands; ++b) {
    if (!ReadTileBand(path.string(), b, columns, rows, band)) return {};
    all.insert(all.end(), band.begin(), band.end());
  }
  return all;
}

inline std::vector<float> ReadBands(const std::filesystem::path& path) {
  int columns = 0, rows = 0, bands = 0;
  return ReadBands(path, columns, rows, bands);
}

}  // namespace karvel::test
