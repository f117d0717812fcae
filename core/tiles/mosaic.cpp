/*
 * Joins the tiles of a split job into one mosaic: virtual rasters over the tile volumes,
 * Cloud-Optimised GeoTIFFs of them on request, and a text summary. MosaicTiles first checks every
 * tile against the job and the plan, then reads the volumes for empty cells and compares their
 * number with the tiles' records; only after that does it write. The volume paths are gathered in
 * plan order, which the search for empty cells relies on. Failures travel up as message text, and
 * an empty string means success.
 */
#include "core/tiles/mosaic.h"

#include <cpl_string.h>
#include <gdal.h>
#include <gdal_utils.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "core/export/gdal_session.h"
#include "core/export/slice_export.h"
#include "core/formats/sliceset/slice_file_name.h"
#include "core/formats/text/string_printf.h"
#include "core/slice/stacking/stacking.h"
#include "core/tiles/tile_run.h"
#include "core/tiles/tile_volume.h"
#include "platform/atomic_output.h"
#include "platform/staging_folder.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// A cell of the whole grid, from 0.
struct Cell {
  int c, r, k;
  // Ordering by column, then row, then layer gives the summary its listing order.
  bool operator<(const Cell& o) const { return std::tie(c, r, k) < std::tie(o.c, o.r, o.k); }
};

// The last component of a program file name without its extension.
std::string SetName(const SliceJob& job) {
  // The text file's name is preferred and keeps its dots; only the INF name is cut, at its first
  // dot. "C:\out\site.inf" gives "site". A name without a separator stays whole, because npos + 1
  // wraps to 0.
  std::string name = job.txt_outfilename.empty() ? job.inf_outfilename : job.txt_outfilename;
  name = name.substr(name.find_last_of("\\/:") + 1);
  if (job.txt_outfilename.empty()) name = name.substr(0, name.find('.'));
  return name;
}

// Checks the record and volume of every tile of the plan; fills `volumes`
// with their paths and `summary` with the runs' statistics.
std::string CheckTiles(const SliceJob& job, const TilePlan& plan, const std::string& outRoot,
                       std::vector<std::string>& volumes, MosaicSummary& summary) {
  const uint64_t checksum = JobChecksum(job);
  for (const PlannedTile& tile : plan.tiles) {
    const fs::path folder = fs::path(outRoot) / TileFolderName(tile.index);
    const std::string where = "tile " + TileIndexText(tile.index) + " (" + folder.string() + ") ";
    TileRecord record;
    if (std::string wrong = ReadTileRecord(folder.string(), record); !wrong.empty()) return where + wrong;
    // The checksum ties the tile to this job. One job can still be split in several ways, so the
    // next test also compares the split, index, cells and layers with the plan.
    if (record.job_checksum != checksum) return where + "was made for another job";
    if (!(record.split == plan.split) || record.index.i != tile.index.i || record.index.j != tile.index.j ||
        record.cells.first_column != tile.cells.first_column || record.cells.columns != tile.cells.columns ||
        record.cells.first_row != tile.cells.first_row || record.cells.rows != tile.cells.rows ||
        record.layers != job.Z_layers) {
      return where + "is tile " + TileIndexText(record.index) + " of a run in " + TileSplitText(record.split) +
             " tiles, not of the plan's " + TileSplitText(plan.split);
    }
    // The record names the volume relative to its tile's folder. Its real size is read as well,
    // since a good record alone does not show that the volume is there.
    const std::string volume = (folder / record.volume).string();
    int columns = 0, rows = 0, bands = 0;
    if (!TileVolumeSize(volume, columns, rows, bands) || columns != tile.cells.columns || rows != tile.cells.rows ||
        bands != job.Z_layers) {
      return where + "is incomplete: its volume " + record.volume + " is missing or not of its cells";
    }
    // One path is added per tile, in plan order, so volumes[t] belongs to plan.tiles[t].
    volumes.push_back(volume);
    // The extremes are taken over all tiles because the summary gives one expansion for the whole
    // volume.
    summary.min_amp = std::min(summary.min_amp, record.min_amp);
    summary.max_amp = std::max(summary.max_amp, record.max_amp);
    summary.empty_cells += record.empty_cells;
  }
  return "";
}

// The empty cells of every tile, columns outermost, then rows, then layers.
std::string FindEmptyCells(const SliceJob& job, const TilePlan& plan, const std::vector<std::string>& volumes,
                           std::vector<Cell>& empty) {
  std::vector<float> band;
  for (std::size_t t = 0; t < plan.tiles.size(); ++t) {
    const TileCells& cells = plan.tiles[t].cells;
    for (int k = 0; k < job.Z_layers; ++k) {
      // Raster bands count from 1, layers from 0.
      if (!ReadTileBand(volumes[t], k + 1, cells.columns, cells.rows, band)) {
        return "tile " + TileIndexText(plan.tiles[t].index) + ": cannot read " + volumes[t];
      }
      for (int y = 0; y < cells.rows; ++y) {
        for (int x = 0; x < cells.columns; ++x) {
          // The cells are floats, so the marker is cast to float to make the exact comparison
          // work.
          if (band[static_cast<std::size_t>(y) * cells.columns + x] != static_cast<float>(kExportNoData)) continue;
          empty.push_back({cells.first_column + x, cells.first_row + cells.rows - 1 - y, k});
        }
      }
    }
  }
  // The cells arrive tile by tile and layer by layer; sorting merges them into one order over the
  // whole grid.
  std::sort(empty.begin(), empty.end());
  return "";
}

std::string GdalFailure(const std::string& path) { return "cannot write " + path + ": " + GdalSession::LastError(); }

// A VRT over every tile's volume; `band` > 0 takes that band only.
std::string BuildVrt(const std::string& path, const std::vector<std::string>& volumes, int band) {
  // These pointers refer to the strings in `volumes`, which must stay unchanged until the VRT is
  // built.
  std::vector<const char*> sources;
  for (const std::string& volume : volumes) sources.push_back(volume.c_str());
  char** argv = nullptr;
  // CSLAddString may move the list, so its result has to replace argv. Without "-b" the VRT takes
  // all the bands. The options object keeps its own copy, which is why argv can be freed before
  // use.
  if (band > 0) argv = CSLAddString(CSLAddString(argv, "-b"), std::to_string(band).c_str());
  GDALBuildVRTOptions* options = GDALBuildVRTOptionsNew(argv, nullptr);
  CSLDestroy(argv);
  int usageError = 0;
  GdalDataset vrt(GDALBuildVRT(path.c_str(), static_cast<int>(sources.size()), nullptr, sources.data(), options,
                               &usageError));
  GDALBuildVRTOptionsFree(options);
  if (!vrt || usageError) return GdalFailure(path);
  // Closing the dataset writes out what GDAL still holds, so an error may appear only now; the
  // session is asked after the reset for that reason.
  vrt.reset();
  return GdalSession::Failed() ? GdalFailure(path) : "";
}

// A Cloud-Optimised GeoTIFF of the VRT at `source`, with overviews down to
// about 16 pixels across, written into `stagingDir`.
std::string WriteCog(const std::string& source, const std::string& staged, const std::string& final) {
  GdalDataset input(GDALOpen(source.c_str(), GA_ReadOnly));
  // Messages name the final path, since the staged one is only a temporary place.
  if (!input) return GdalFailure(final);
  const int largest = std::max(GDALGetRasterXSize(input.get()), GDALGetRasterYSize(input.get()));
  // At least one overview is asked for, however small the raster. For 1000 pixels the loop passes
  // 250, 125, 62 and 31 and stops at 15, giving 5 overviews, the smallest 31 pixels across.
  int overviews = 1;
  while ((largest >> (overviews + 1)) >= 16) ++overviews;
  char** argv = nullptr;
  for (const std::string& word : {std::string("-of"), std::string("COG"), std::string("-co"),
                                  std::string("COMPRESS=DEFLATE"), std::string("-co"), std::string("BLOCKSIZE=256"),
                                  std::string("-co"), "OVERVIEW_COUNT=" + std::to_string(overviews), std::string("-co"),
                                  std::string("OVERVIEW_RESAMPLING=AVERAGE")}) {
    argv = CSLAddString(argv, word.c_str());
  }
  GDALTranslateOptions* options = GDALTranslateOptionsNew(argv, nullptr);
  CSLDestroy(argv);
  int usageError = 0;
  GdalDataset cog(GDALTranslate(staged.c_str(), input.get(), options, &usageError));
  GDALTranslateOptionsFree(options);
  if (!cog || usageError) return GdalFailure(final);
  // Closed before the check, as in BuildVrt, so that errors while finishing the file are seen.
  cog.reset();
  return GdalSession::Failed() ? GdalFailure(final) : "";
}

std::string SummaryText(const SliceJob& job, const TilePlan& plan, const MosaicSummary& summary,
                        const std::vector<Cell>& empty) {
  std::string text = StringPrintf("Mosaic of %d tiles (%s) of %d x %d cells, %d layers\n", plan.split.Count(),
                                  TileSplitText(plan.split).c_str(), job.X_columns, job.Y_rows, job.Z_layers);
  text += StringPrintf("Original minimum amplitude value = %g\nOriginal maximum amplitude value = %g\n",
                       summary.min_amp, summary.max_amp);
  // The second condition also keeps a volume of one constant value from dividing by zero. A
  // minimum of 5 and a maximum of 15 give the factor 6553.5.
  if (job.expand == 1 && summary.max_amp > summary.min_amp) {
    text += StringPrintf("Expansion of the whole volume to 0 to 65535: (value - %g) x %.17g\n", summary.min_amp,
                         65535 / (summary.max_amp - summary.min_amp));
  }
  text += "NOTE: the tiles' GeoTIFF volumes and this mosaic hold the cell values before rounding and expansion\n";
  if (!empty.empty()) {
    text += StringPrintf("\n%zu volume cells were empty:\nColumn(X)   Row(Y) Layer(Z)\n", empty.size());
    // Cells are held from 0 and printed from 1.
    for (const Cell& cell : empty) text += StringPrintf("  %6d    %6d    %6d\n", cell.c + 1, cell.r + 1, cell.k + 1);
  }
  return text;
}

}  // namespace

std::string MosaicTiles(const SliceJob& job, const TilePlan& plan, const std::string& outRoot, bool cog,
                        MosaicSummary& summary, std::vector<std::string>& written) {
  // Declared first, so it is destroyed after every dataset the helpers open.
  GdalSession session;
  std::vector<std::string> volumes;
  // Results gather in a local, so the caller's summary is untouched if a step fails.
  MosaicSummary found;
  if (std::string refused = CheckTiles(job, plan, outRoot, volumes, found); !refused.empty()) return refused;
  std::vector<Cell> empty;
  if (std::string failed = FindEmptyCells(job, plan, volumes, empty); !failed.empty()) return failed;
  // The size check in CheckTiles cannot notice a volume swapped for another of equal size; a
  // differing number of empty cells can.
  if (static_cast<int64_t>(empty.size()) != found.empty_cells) {
    return "the tiles' volumes hold " + std::to_string(empty.size()) + " empty cells where their runs counted " +
           std::to_string(found.empty_cells) + ": a tile's volume was replaced";
  }

  const std::string name = SetName(job);
  const fs::path root(outRoot);
  std::vector<std::string> vrts;
  // The loop makes Z_layers + 1 files: 3 layers give one VRT of the volume and three of single
  // layers. The same k serves as layer number and band number.
  for (int k = 0; k <= job.Z_layers; ++k) {
    // Band 0 stands for the whole volume.
    const std::string file = k == 0 ? name + "_volume.vrt" : SliceFileName(name, k, ".vrt");
    vrts.push_back((root / file).string());
    if (std::string failed = BuildVrt(vrts.back(), volumes, k); !failed.empty()) return failed;
    // Each path is added once its file is complete, so after a later failure `written` still lists
    // the VRTs that were made.
    written.push_back(vrts.back());
  }
  if (cog) {
    // All GeoTIFFs are built in the staging folder and moved only when the last has succeeded, so
    // a failed conversion leaves none of them under a final name.
    StagingFolder staging(outRoot);
    if (!staging.made()) return "cannot write into " + outRoot + ": " + std::strerror(errno);
    std::vector<std::string> cogs;
    for (const std::string& vrt : vrts) {
      const std::string file = fs::path(vrt).filename().replace_extension(".tif").string();
      cogs.push_back((root / file).string());
      if (std::string failed = WriteCog(vrt, (fs::path(staging.path()) / file).string(), cogs.back());
          !failed.empty()) {
        return failed;
      }
    }
    if (std::string failed = staging.MoveAllInto(outRoot); !failed.empty()) return failed;
    // The paths join `written` only after the move, when the files are in place.
    written.insert(written.end(), cogs.begin(), cogs.end());
  }
  found.summary_file = (root / (name + "_mosaic.txt")).string();
  // Line ends as the INF file has them.
  std::string text;
  for (const char ch : SummaryText(job, plan, found, empty)) text += ch == '\n' ? std::string(kTextLineEnd) : std::string(1, ch);
  AtomicOutput out(found.summary_file, "w");
  // The order of the tests matters: Commit runs only if the file opened and every byte was
  // accepted.
  if (!out.is_open() || std::fwrite(text.data(), 1, text.size(), out.file()) != text.size() || !out.Commit()) {
    return "cannot write " + found.summary_file;
  }
  written.push_back(found.summary_file);
  // Handed to the caller last, once every file has been written.
  summary = found;
  return "";
}

}  // namespace karvel
