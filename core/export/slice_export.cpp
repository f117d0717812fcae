#include "core/export/slice_export.h"

#include <cpl_string.h>
#include <gdal.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/export/gdal_session.h"
#include "core/export/vti_writer.h"
#include "core/formats/sliceset/slice_file_name.h"
#include "core/formats/text/string_printf.h"
#include "platform/parallel/parallel_for.h"
#include "core/viewer/colour_map.h"
#include "core/viewer/png_file.h"
#include "platform/staging_folder.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// Surfer's blanking value, which its grids hold in empty cells.
constexpr double kSurferBlank = 1.70141e38;

// Plane row of raster row `row`: rasters start at the top, which is the last
// row of a horizontal slice (north up) and the first (earliest) of a
// vertical one.
int PlaneRow(const SliceSet& set, int row) { return set.direction == 2 ? set.Rows() - 1 - row : row; }

// One slice in raster order, empty cells set to `noData`.
std::vector<float> RasterOf(const SliceSet& set, int slice, double noData) {
  const SliceGrid& grid = set.slices[static_cast<std::size_t>(slice)];
  std::vector<float> raster(grid.values.size());
  for (int row = 0; row < grid.rows; ++row) {
    for (int x = 0; x < grid.columns; ++x) {
      const std::size_t at = grid.Index(x, PlaneRow(set, row));
      raster[grid.Index(x, row)] = grid.empty[at] ? static_cast<float>(noData) : static_cast<float>(grid.values[at]);
    }
  }
  return raster;
}

std::string FileName(const SliceSet& set, int slice, const char* extension) {
  return SliceFileName(set.name, slice + 1, extension);
}

std::string Failure(const std::string& path) { return "cannot write " + path + ": " + GdalSession::LastError(); }

// Where GDAL writes a file (a staging folder beside the destination) and the
// name the file will have, which messages show.
struct OutputPath {
  std::string staging;
  std::string final;
};

// Georeferences `dataset`, tagging it with the CRS or, without one, saying
// that its coordinates are the survey's own.
void Georeference(GDALDatasetH dataset, const SliceSet& set, const Placement& placement, const std::string& wkt) {
  if (!set.velocity.empty()) GDALSetMetadataItem(dataset, "KARVEL_VELOCITY_M_PER_NS", set.velocity.c_str(), nullptr);
  std::array<double, 6> transform = SliceGeoTransform(set, placement);
  GDALSetGeoTransform(dataset, transform.data());
  if (!wkt.empty()) {
    GDALSetProjection(dataset, wkt.c_str());
  } else {
    GDALSetMetadataItem(dataset, "KARVEL_COORDINATES",
                        set.direction == 2 ? "survey-local metres, no CRS"
                                           : "survey-local metres across, minus two-way time in ns down; no CRS",
                        nullptr);
  }
}

bool WriteBand(GDALDatasetH dataset, int band, const SliceSet& set, int slice, double noData) {
  GDALRasterBandH handle = GDALGetRasterBand(dataset, band);
  std::vector<float> raster = RasterOf(set, slice, noData);
  GDALSetRasterNoDataValue(handle, noData);
  GDALSetDescription(handle, SliceLabel(set, slice).c_str());
  if (static_cast<std::size_t>(slice) < set.depthFrom.size()) {
    const std::size_t at = static_cast<std::size_t>(slice);
    GDALSetMetadataItem(handle, "KARVEL_DEPTH_TOP_M", StringPrintf("%.4f", set.depthFrom[at]).c_str(), nullptr);
    GDALSetMetadataItem(handle, "KARVEL_DEPTH_BOTTOM_M", StringPrintf("%.4f", set.depthTo[at]).c_str(), nullptr);
  }
  const int width = set.Columns(), height = set.Rows();
  return GDALRasterIO(handle, GF_Write, 0, 0, width, height, raster.data(), width, height, GDT_Float32, 0, 0) ==
         CE_None;
}

// A float32 GeoTIFF holding the slices [first, first + count) as bands.
std::string WriteGeoTiff(const SliceSet& set, int first, int count, const Placement& placement, const std::string& wkt,
                         const OutputPath& path) {
  char** options = CSLSetNameValue(nullptr, "COMPRESS", "DEFLATE");
  if (count > 1) options = CSLSetNameValue(options, "INTERLEAVE", "BAND");
  GdalDataset dataset(
      GDALCreate(GDALGetDriverByName("GTiff"), path.staging.c_str(), set.Columns(), set.Rows(), count, GDT_Float32, options));
  CSLDestroy(options);
  if (!dataset) return Failure(path.final);
  Georeference(dataset.get(), set, placement, wkt);
  for (int band = 1; band <= count; ++band) {
    if (!WriteBand(dataset.get(), band, set, first + band - 1, kExportNoData)) return Failure(path.final);
  }
  dataset.reset();
  return GdalSession::Failed() ? Failure(path.final) : "";
}

// Which cells were filled between lines: a Byte GeoTIFF with a band per
// slice, 1 where the value was interpolated, 0 where traces reached the cell,
// kMaskNoData where it stayed empty.
std::string WriteFilledMask(const SliceSet& set, const Placement& placement, const std::string& wkt,
                            const OutputPath& path) {
  constexpr uint8_t kMaskNoData = 255;
  char** options = CSLSetNameValue(nullptr, "COMPRESS", "DEFLATE");
  GdalDataset dataset(GDALCreate(GDALGetDriverByName("GTiff"), path.staging.c_str(), set.Columns(), set.Rows(),
                                 set.SliceCount(), GDT_Byte, options));
  CSLDestroy(options);
  if (!dataset) return Failure(path.final);
  Georeference(dataset.get(), set, placement, wkt);
  std::vector<uint8_t> raster(static_cast<std::size_t>(set.Columns()) * set.Rows());
  for (int slice = 0; slice < set.SliceCount(); ++slice) {
    const SliceGrid& grid = set.slices[static_cast<std::size_t>(slice)];
    for (int row = 0; row < grid.rows; ++row) {
      for (int x = 0; x < grid.columns; ++x) {
        const std::size_t at = grid.Index(x, PlaneRow(set, row));
        const bool filled = at < grid.filled.size() && grid.filled[at];
        raster[grid.Index(x, row)] = grid.empty[at] ? kMaskNoData : filled ? 1 : 0;
      }
    }
    GDALRasterBandH band = GDALGetRasterBand(dataset.get(), slice + 1);
    GDALSetRasterNoDataValue(band, kMaskNoData);
    GDALSetDescription(band, ("filled between lines, " + SliceLabel(set, slice)).c_str());
    if (GDALRasterIO(band, GF_Write, 0, 0, grid.columns, grid.rows, raster.data(), grid.columns, grid.rows, GDT_Byte, 0,
                     0) != CE_None)
      return Failure(path.final);
  }
  dataset.reset();
  return GdalSession::Failed() ? Failure(path.final) : "";
}

// A format GDAL writes only by copying: the slice goes through a raster in
// memory first.
std::string CopyOut(const char* driver, GDALDatasetH source, const OutputPath& path) {
  GdalDataset copy(
      GDALCreateCopy(GDALGetDriverByName(driver), path.staging.c_str(), source, FALSE, nullptr, nullptr, nullptr));
  if (!copy) return Failure(path.final);
  copy.reset();
  return GdalSession::Failed() ? Failure(path.final) : "";
}

std::string WriteGrid(const SliceSet& set, int slice, const char* driver, double noData, const Placement& placement,
                      const std::string& wkt, const OutputPath& path) {
  GdalDataset memory(GDALCreate(GDALGetDriverByName("MEM"), "", set.Columns(), set.Rows(), 1, GDT_Float32, nullptr));
  if (!memory) return Failure(path.final);
  Georeference(memory.get(), set, placement, wkt);
  if (!WriteBand(memory.get(), 1, set, slice, noData)) return Failure(path.final);
  return CopyOut(driver, memory.get(), path);
}

// The slice on the viridis scale between its smallest and largest value,
// empty cells transparent, and a world file beside it. Each cell is drawn as
// kPictureCellPixels x kPictureCellPixels pixels of its colour.
std::string WritePicture(const SliceSet& set, int slice, const Placement& placement, const OutputPath& path) {
  const SliceGrid& grid = set.slices[static_cast<std::size_t>(slice)];
  const int width = grid.columns * kPictureCellPixels, height = grid.rows * kPictureCellPixels;
  double low = 0, high = 0;
  bool any = false;
  for (std::size_t at = 0; at < grid.values.size(); ++at) {
    if (grid.empty[at]) continue;
    low = any ? std::min(low, grid.values[at]) : grid.values[at];
    high = any ? std::max(high, grid.values[at]) : grid.values[at];
    any = true;
  }
  const std::vector<uint32_t> colours = CellColours(grid, ColourMap::kViridis, low, high, set.direction == 2);
  // Pixels interleaved (RGBA RGBA ...). The pixel rows of a cell row are one
  // row, its colours each repeated across a cell, made once and handed to
  // the writer for each of them: the picture is never held whole.
  std::vector<uint32_t> line(static_cast<std::size_t>(width));
  int lineRow = -1;
  const auto pixelRow = [&](int y) {
    if (const int row = y / kPictureCellPixels; row != lineRow) {
      lineRow = row;
      for (int column = 0; column < grid.columns; ++column) {
        std::fill_n(line.data() + static_cast<std::size_t>(column) * kPictureCellPixels, kPictureCellPixels,
                    colours[grid.Index(column, row)]);
      }
    }
    return reinterpret_cast<const uint8_t*>(line.data());
  };
  if (!WritePngRows(path.staging, width, height, 4, pixelRow)) {
    return "cannot write " + path.final + ": " + std::strerror(errno);
  }
  std::array<double, 6> transform = SliceGeoTransform(set, placement);
  for (int term : {1, 2, 4, 5}) transform[term] /= kPictureCellPixels;
  if (!GDALWriteWorldFile(path.staging.c_str(), "pgw", transform.data()))
    return Failure(fs::path(path.final).replace_extension(".pgw"));
  return "";
}

// Every slice as a picture, compressed side by side on every thread (each
// holds a row of pixels, not its picture). The names are listed in slice
// order up to the first slice that failed, as when written one after another.
std::string WritePictures(const SliceSet& set, const Placement& placement, const std::vector<OutputPath>& paths,
                          std::vector<std::string>& written) {
  std::vector<std::string> failures(paths.size());
  ParallelFor(paths.size(), 1, [&](std::size_t begin, std::size_t end) {
    // GDAL keeps its error state and options per thread.
    const GdalSession session;
    for (std::size_t slice = begin; slice < end; ++slice) {
      failures[slice] = WritePicture(set, static_cast<int>(slice), placement, paths[slice]);
    }
  });
  for (std::size_t slice = 0; slice < paths.size(); ++slice) {
    written.push_back(paths[slice].final);
    if (!failures[slice].empty()) return failures[slice];
    written.push_back(fs::path(paths[slice].final).replace_extension(".pgw").string());
  }
  return "";
}

// Writes every file of the export into `stagingDir`, appending the names
// they will have in `outDir` to `written`.
std::string WriteFormat(const SliceSet& set, ExportFormat format, const Placement& placement, const std::string& wkt,
                        const std::string& stagingDir, const std::string& outDir, std::vector<std::string>& written) {
  const auto path = [&](const std::string& name) {
    written.push_back((fs::path(outDir) / name).string());
    return OutputPath{(fs::path(stagingDir) / name).string(), written.back()};
  };
  if (format == ExportFormat::kVolume) {
    return WriteGeoTiff(set, 0, set.SliceCount(), placement, wkt, path(set.name + "_volume.tif"));
  }
  if (format == ExportFormat::kFilledMask) return WriteFilledMask(set, placement, wkt, path(set.name + "_filled.tif"));
  if (format == ExportFormat::kPng) {
    std::vector<OutputPath> paths;
    for (int slice = 0; slice < set.SliceCount(); ++slice) {
      const std::string name = FileName(set, slice, ".png");
      paths.push_back({(fs::path(stagingDir) / name).string(), (fs::path(outDir) / name).string()});
    }
    return WritePictures(set, placement, paths, written);
  }
  std::string failure;
  for (int slice = 0; slice < set.SliceCount() && failure.empty(); ++slice) {
    switch (format) {
      case ExportFormat::kGtiff:
        failure = WriteGeoTiff(set, slice, 1, placement, wkt, path(FileName(set, slice, ".tif")));
        break;
      case ExportFormat::kGs7bg:
        failure = WriteGrid(set, slice, "GS7BG", kSurferBlank, placement, wkt, path(FileName(set, slice, ".grd")));
        break;
      case ExportFormat::kAaigrid:
        failure = WriteGrid(set, slice, "AAIGrid", kExportNoData, placement, wkt, path(FileName(set, slice, ".asc")));
        // The grid's CRS goes into a .prj file beside it.
        if (failure.empty() && !wkt.empty()) path(FileName(set, slice, ".prj"));
        break;
      case ExportFormat::kPng:
      case ExportFormat::kVolume:
      case ExportFormat::kVti:
      case ExportFormat::kFilledMask:
        break;
    }
  }
  return failure;
}

}  // namespace

std::optional<ExportFormat> ExportFormatNamed(std::string_view name) {
  static constexpr std::pair<std::string_view, ExportFormat> kNames[] = {{"gtiff", ExportFormat::kGtiff},
                                                                         {"volume", ExportFormat::kVolume},
                                                                         {"gs7bg", ExportFormat::kGs7bg},
                                                                         {"aaigrid", ExportFormat::kAaigrid},
                                                                         {"png", ExportFormat::kPng},
                                                                         {"vti", ExportFormat::kVti},
                                                                         {"filled", ExportFormat::kFilledMask}};
  for (const auto& [text, format] : kNames) {
    if (text == name) return format;
  }
  return std::nullopt;
}

std::string SliceLabel(const SliceSet& set, int slice) {
  const std::size_t at = static_cast<std::size_t>(slice);
  const std::string range = StringPrintf("%g", set.from[at]) + " to " + StringPrintf("%g", set.to[at]);
  if (set.direction == 2 && at < set.depthFrom.size()) {
    return range + " ns, " + StringPrintf("%.3f to %.3f m deep", set.depthFrom[at], set.depthTo[at]);
  }
  if (set.direction == 2) return range + " ns";
  return std::string(set.direction == 0 ? "X " : "Y ") + range + " m";
}

std::string ExportSliceSet(const SliceSet& set, ExportFormat format, const Placement& placement,
                           const std::string& outDir, std::vector<std::string>& written) {
  // The VTK volume lies in X, Y and time whichever way the slices run, and
  // keeps the placement as a record beside its local grid.
  if (format == ExportFormat::kVti) return WriteVtiVolume(set, placement, outDir, written);
  if (set.direction != 2 && !placement.IsLocal()) {
    return "vertical slices stay in their own plane: --epsg, --origin and --rotation apply to horizontal slices only";
  }
  if ((format == ExportFormat::kGs7bg || format == ExportFormat::kAaigrid) &&
      std::fmod(placement.rotation_deg, 360) != 0) {
    return "Surfer and ESRI ASCII grids cannot be rotated; use gtiff, volume or png with --rotation";
  }
  GdalSession session;
  std::string failure;
  const std::string wkt = PlacementWkt(placement, failure);
  if (!failure.empty()) return failure;
  // GDAL writes the final names itself: the files go into a staging folder
  // beside them first, so that a failed export leaves no half-written file
  // and older files of the same names untouched.
  StagingFolder staging(outDir);
  if (!staging.made()) return "cannot write into " + outDir + ": " + std::strerror(errno);
  failure = WriteFormat(set, format, placement, wkt, staging.path(), outDir, written);
  if (failure.empty()) failure = staging.MoveAllInto(outDir);
  return failure;
}

}  // namespace karvel
