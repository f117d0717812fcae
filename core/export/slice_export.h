// Slice sets written for GIS and contouring programs through GDAL: float32
// GeoTIFF per slice, one multi-band GeoTIFF of the volume, Surfer 7 binary
// and ESRI ASCII grids per slice, and viridis PNG pictures with world files;
// and the whole volume as a VTK image file for 3-D programs.
//
// Outcomes in core/export: a writer returns "" or why it failed, naming the
// file GDAL or the disk refused; the caller (form or karvel-cli) shows it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/export/placement.h"
#include "core/viewer/slice_set.h"

namespace karvel {

enum class ExportFormat { kGtiff, kVolume, kGs7bg, kAaigrid, kPng, kVti, kFilledMask };

// Value of empty cells in the GeoTIFF and ASCII grids (Surfer grids use
// Surfer's own blanking value).
inline constexpr double kExportNoData = -9999;
// Picture pixels along a cell side.
inline constexpr int kPictureCellPixels = 8;

// The format of its command-line name ("gtiff", "volume", "gs7bg",
// "aaigrid", "png", "vti", "filled").
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

// Band and picture label of slice `slice`: its time window ("0 to 2 ns") or,
// for vertical slices, its position ("X 1.5 to 2.5 m").
std::string SliceLabel(const SliceSet& set, int slice);

// Writes `set` in `format` into the native folder `outDir` (which must
// exist), naming the files after the slice files (DEMO01.tif, DEMO01.grd,
// DEMO01.asc, DEMO01.png with DEMO01.pgw; DEMO_volume.tif; DEMO.vti;
// DEMO_filled.tif, which cells were filled between lines). Appends every
// file written to `written`. Returns "" or why it failed.
std::string ExportSliceSet(const SliceSet& set, ExportFormat format, const Placement& placement,
                           const std::string& outDir, std::vector<std::string>& written);

}  // namespace karvel
