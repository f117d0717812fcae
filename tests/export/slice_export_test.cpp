// Exported files read back through GDAL.
#include "core/export/slice_export.h"

#include <gdal.h>
#include <gtest/gtest.h>
#include <ogr_srs_api.h>

#include <array>
#include <string>
#include <vector>

#include "core/export/gdal_session.h"
#include "export/slice_set_fixture.h"
#include "support/full_disk.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::CellNumber;
using test::SliceSetFixture;

GdalDataset Open(const fs::path& path) {
  GDALAllRegister();
  GdalDataset dataset(GDALOpen(path.c_str(), GA_ReadOnly));
  EXPECT_TRUE(dataset) << path;
  return dataset;
}

std::array<double, 6> Transform(GDALDatasetH dataset) {
  std::array<double, 6> transform{};
  EXPECT_EQ(GDALGetGeoTransform(dataset, transform.data()), CE_None);
  return transform;
}

// Band `band`, raster row after row from the top.
std::vector<double> Cells(GDALDatasetH dataset, int band) {
  const int width = GDALGetRasterXSize(dataset), height = GDALGetRasterYSize(dataset);
  std::vector<double> cells(static_cast<std::size_t>(width) * height);
  EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(dataset, band), GF_Read, 0, 0, width, height, cells.data(), width, height,
                         GDT_Float64, 0, 0),
            CE_None);
  return cells;
}

double NoData(GDALDatasetH dataset, int band) {
  int has = 0;
  const double value = GDALGetRasterNoDataValue(GDALGetRasterBand(dataset, band), &has);
  EXPECT_TRUE(has);
  return value;
}

// The raster of horizontal slice k (north up): row 0 is Y row 1.
std::vector<double> ExpectedSlice(int k, double noData) {
  std::vector<double> cells;
  for (int r = 1; r >= 0; --r) {
    for (int c = 0; c < 3; ++c) cells.push_back(c == 1 && r == 0 && k == 2 ? noData : CellNumber(c, r, k));
  }
  return cells;
}

class SliceExport : public ::testing::Test {
 protected:
  SliceExport() { EXPECT_EQ(ReadSliceSet(SliceSetFixture::kInf, set), kSliceSetRead); }

  std::string Export(ExportFormat format, const Placement& placement = {}) {
    written.clear();
    return ExportSliceSet(set, format, placement, fixture.Out().string(), written);
  }

  SliceSetFixture fixture;
  SliceSet set;
  std::vector<std::string> written;
};

// The survey's own metres: cells of 1 m, centre of cell (0, 0) at (0, 0).
constexpr std::array<double, 6> kLocal = {-0.5, 1, 0, 1.5, 0, -1};

TEST_F(SliceExport, VolumeGeoTiffHasABandPerSliceNamedByItsTimeWindow) {
  ASSERT_EQ(Export(ExportFormat::kVolume), "");
  ASSERT_EQ(written, std::vector<std::string>{(fixture.Out() / "GRID_volume.tif").string()});
  GdalDataset volume = Open(written[0]);
  ASSERT_TRUE(volume);
  EXPECT_EQ(GDALGetRasterXSize(volume.get()), 3);
  EXPECT_EQ(GDALGetRasterYSize(volume.get()), 2);
  ASSERT_EQ(GDALGetRasterCount(volume.get()), 4);
  EXPECT_EQ(Transform(volume.get()), kLocal);
  EXPECT_STREQ(GDALGetProjectionRef(volume.get()), "");
  EXPECT_STREQ(GDALGetMetadataItem(volume.get(), "KARVEL_COORDINATES", nullptr), "survey-local metres, no CRS");
  const char* const windows[] = {"0 to 4 ns", "2 to 6 ns", "4 to 8 ns", "6 to 10 ns"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_STREQ(GDALGetDescription(GDALGetRasterBand(volume.get(), k + 1)), windows[k]);
    EXPECT_EQ(GDALGetRasterDataType(GDALGetRasterBand(volume.get(), k + 1)), GDT_Float32);
    EXPECT_EQ(NoData(volume.get(), k + 1), kExportNoData);
    EXPECT_EQ(Cells(volume.get(), k + 1), ExpectedSlice(k, kExportNoData)) << "band " << k + 1;
  }
}

// Per-slice formats: file name, whether GDAL reads them as written, and the
// value of empty cells.
struct GridCase {
  ExportFormat format;
  const char* extension;
  double noData;
};

const GridCase kGrids[] = {
    {ExportFormat::kGtiff, ".tif", kExportNoData},
    {ExportFormat::kGs7bg, ".grd", 1.701410009187828e+38},
    {ExportFormat::kAaigrid, ".asc", kExportNoData},
};

TEST_F(SliceExport, PerSliceGridsHoldTheSliceValuesGeoreferencedWithTheirNoData) {
  for (const GridCase& grid : kGrids) {
    SCOPED_TRACE(grid.extension);
    ASSERT_EQ(Export(grid.format), "");
    ASSERT_EQ(written.size(), 4u);
    for (int k = 0; k < 4; ++k) {
      const fs::path path = fixture.Out() / ("GRID0" + std::to_string(k + 1) + grid.extension);
      EXPECT_EQ(written[k], path.string());
      GdalDataset slice = Open(path);
      ASSERT_TRUE(slice);
      EXPECT_EQ(GDALGetRasterCount(slice.get()), 1);
      EXPECT_EQ(Transform(slice.get()), kLocal);
      EXPECT_DOUBLE_EQ(NoData(slice.get(), 1), grid.noData);
      EXPECT_EQ(Cells(slice.get(), 1), ExpectedSlice(k, grid.noData));
    }
  }
}

TEST_F(SliceExport, PlacementMovesTurnsAndTagsTheGrid) {
  Placement placement;
  placement.epsg = 32633;
  placement.east = 500000;
  placement.north = 5000000;
  ASSERT_EQ(Export(ExportFormat::kVolume, placement), "");
  GdalDataset moved = Open(written[0]);
  ASSERT_TRUE(moved);
  EXPECT_EQ(Transform(moved.get()), (std::array<double, 6>{499999.5, 1, 0, 5000001.5, 0, -1}));
  OGRSpatialReferenceH srs = OSRNewSpatialReference(GDALGetProjectionRef(moved.get()));
  EXPECT_STREQ(OSRGetAuthorityCode(srs, nullptr), "32633");
  OSRDestroySpatialReference(srs);
  moved.reset();
  // ESRI grids keep their CRS in a .prj file beside each.
  ASSERT_EQ(Export(ExportFormat::kAaigrid, placement), "");
  ASSERT_EQ(written.size(), 8u);
  EXPECT_EQ(written[1], (fixture.Out() / "GRID01.prj").string());
  EXPECT_NE(test::ReadFileText(written[1]).find("UTM_Zone_33N"), std::string::npos);

  // Turned a quarter clockwise: the grid's X runs south, its Y east, so the
  // top-left corner (-0.5, 1.5) of the raster lies at E 1.5, N 0.5.
  Placement turned;
  turned.rotation_deg = 90;
  ASSERT_EQ(Export(ExportFormat::kGtiff, turned), "");
  GdalDataset rotated = Open(written[0]);
  ASSERT_TRUE(rotated);
  const std::array<double, 6> transform = Transform(rotated.get());
  const std::array<double, 6> expected = {1.5, 0, -1, 0.5, -1, 0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(transform[i], expected[i], 1e-12) << i;
}

TEST_F(SliceExport, PicturesAreViridisWithEmptyCellsClearAndAWorldFileBeside) {
  ASSERT_EQ(Export(ExportFormat::kPng), "");
  ASSERT_EQ(written.size(), 8u);
  EXPECT_EQ(written[4], (fixture.Out() / "GRID03.png").string());
  EXPECT_EQ(written[5], (fixture.Out() / "GRID03.pgw").string());
  GdalDataset picture = Open(fixture.Out() / "GRID03.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(GDALGetRasterXSize(picture.get()), 3 * kPictureCellPixels);
  EXPECT_EQ(GDALGetRasterYSize(picture.get()), 2 * kPictureCellPixels);
  ASSERT_EQ(GDALGetRasterCount(picture.get()), 4);
  const std::vector<double> alpha = Cells(picture.get(), 4);
  const int width = 3 * kPictureCellPixels;
  // Cell (1, 0) is empty in slice 3: the middle of the bottom row.
  EXPECT_EQ(alpha[static_cast<std::size_t>(1) * width + kPictureCellPixels + 1], 255);
  EXPECT_EQ(alpha[static_cast<std::size_t>(kPictureCellPixels * 2 - 1) * width + kPictureCellPixels + 1], 0);
  // The smallest value of the slice is dark blue, the largest yellow.
  const std::vector<double> red = Cells(picture.get(), 1);
  EXPECT_EQ(red[static_cast<std::size_t>(kPictureCellPixels) * width], 68);  // cell (0, 0): 3
  EXPECT_EQ(red[static_cast<std::size_t>(width - 1)], 253);                  // cell (2, 1): 23
  // World file: pixel size, turn terms, centre of the top-left pixel.
  const double pixel = 1.0 / kPictureCellPixels;
  char expected[256];
  std::snprintf(expected, sizeof expected, "%.10f\n%.10f\n%.10f\n%.10f\n%.10f\n%.10f\n", pixel, 0.0, 0.0, -pixel,
                -0.5 + pixel / 2, 1.5 - pixel / 2);
  EXPECT_EQ(test::ReadFileText(fixture.Out() / "GRID03.pgw"), expected);
}

TEST_F(SliceExport, PlacementsAFormatCannotHoldAreRefused) {
  Placement turned;
  turned.rotation_deg = 30;
  EXPECT_NE(Export(ExportFormat::kGs7bg, turned).find("cannot be rotated"), std::string::npos);
  EXPECT_NE(Export(ExportFormat::kAaigrid, turned).find("cannot be rotated"), std::string::npos);
  Placement unknown;
  unknown.epsg = 999999;
  EXPECT_EQ(Export(ExportFormat::kGtiff, unknown), "EPSG:999999 is not a coordinate reference system GDAL knows");
  EXPECT_FALSE(fs::exists(fixture.Out() / "GRID01.tif"));
}

// GDAL writes into a staging folder: an export that fails on the way leaves
// no half-written file, the older files of the same names as they were, and
// no staging folder behind.
// The pictures are written side by side, and fail the same way.
TEST_F(SliceExport, AFailedExportLeavesTheOlderFilesAndNothingElse) {
  const struct {
    ExportFormat format;
    const char* older;
  } cases[] = {{ExportFormat::kVolume, "GRID_volume.tif"}, {ExportFormat::kPng, "GRID01.png"}};
  for (const auto& c : cases) {
    const fs::path full = fixture.Out() / ("full-" + std::string(c.older));
    fs::create_directory(full);
    test::FullDisk disk(full);
    test::WriteFileText(full / c.older, "old");
    disk.Fill();
    const std::string failure = ExportSliceSet(set, c.format, {}, full.string(), written);
    EXPECT_EQ(failure.rfind("cannot write", 0), 0u) << failure << " (" << disk.How() << ")";
    // The system's reason, not a shrug.
    EXPECT_TRUE(failure.find("No space left on device") != std::string::npos ||
                failure.find("File too large") != std::string::npos)
        << failure << " (" << disk.How() << ")";
    EXPECT_EQ(test::ReadFileText(full / c.older), "old");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(full)) {
      if (entry.path().filename() != "filler") names.push_back(entry.path().filename().string());  // the full disk's own
    }
    EXPECT_EQ(names, std::vector<std::string>{c.older});
  }
}

TEST(SliceExportVertical, VerticalSlicesLieInTheirPlaneWithTimeDownAndTakeNoPlacement) {
  SliceSetFixture fixture(0);
  SliceSet set;
  ASSERT_EQ(ReadSliceSet(SliceSetFixture::kInf, set), kSliceSetRead);
  std::vector<std::string> written;
  ASSERT_EQ(ExportSliceSet(set, ExportFormat::kVolume, {}, fixture.Out().string(), written), "");
  GdalDataset volume = Open(written[0]);
  ASSERT_TRUE(volume);
  // Y across (cells of 1 m), minus the time down (layers 2 ns apart from 2 ns).
  EXPECT_EQ(Transform(volume.get()), (std::array<double, 6>{-0.5, 1, 0, -1, 0, -2}));
  ASSERT_EQ(GDALGetRasterCount(volume.get()), 3);
  EXPECT_STREQ(GDALGetDescription(GDALGetRasterBand(volume.get(), 2)), "X 0.75 to 1.25 m");
  // Slice X = 1 m: row 0 is layer 0, across the rows Y 0 and 1.
  const std::vector<double> cells = Cells(volume.get(), 2);
  EXPECT_EQ(cells[0], CellNumber(1, 0, 0));
  EXPECT_EQ(cells[1], CellNumber(1, 1, 0));
  EXPECT_EQ(cells[2 * 2], kExportNoData);  // layer 2, row 0
  volume.reset();

  Placement placed;
  placed.epsg = 32633;
  EXPECT_NE(ExportSliceSet(set, ExportFormat::kGtiff, placed, fixture.Out().string(), written)
                .find("apply to horizontal slices only"),
            std::string::npos);
}

}  // namespace
}  // namespace karvel
