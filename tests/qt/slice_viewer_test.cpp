// The slice viewer: a north arrow over a set placed on the map, and the
// report figures its export writes.
#include "ui/qt/slice_viewer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "core/positions/survey_grid.h"
#include "core/slice/output/slice_outputs.h"
#include "core/viewer/slice_figure.h"
#include "qt/qt_app.h"
#include "support/small_slice_job.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

QImage Shown(const QString& inf) {
  SliceViewer viewer;
  EXPECT_EQ(viewer.Open(inf), QString());
  viewer.resize(1000, 640);
  return viewer.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(SliceViewer, ASetPlacedByAGridFileGetsANorthArrowAndNothingElseChanges) {
  test::App();
  test::TempDrives drives;
  std::filesystem::create_directories(drives.Drive() / "out");
  SliceRun run = test::SmallSliceRun(2);
  ASSERT_EQ(SaveTomogridData(run), SaveSlicesStatus::kSaved);
  ASSERT_EQ(SaveTomogridInfo(run), SaveInfStatus::kSaved);
  const QImage plain = Shown("c:\\out\\grid.INF");
  test::WriteFileText(drives.Drive() / "out" / "GRID.txt", SurveyGridText({0, 0, 90}, "as given"));
  const QImage placed = Shown("c:\\out\\grid.INF");
  ASSERT_EQ(plain.size(), placed.size());

  int left = placed.width(), right = -1, top = placed.height(), bottom = -1;
  for (int y = 0; y < placed.height(); ++y) {
    for (int x = 0; x < placed.width(); ++x) {
      if (plain.pixel(x, y) == placed.pixel(x, y)) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "no north arrow drawn";
  // One small mark in the map's upper part, not a window laid out anew.
  EXPECT_LT(right - left, 120);
  EXPECT_LT(bottom - top, 120);
  EXPECT_LT(bottom, placed.height() / 2);
}

// The figures read back from their PNG files are the pictures the core
// figure code draws, as karvel-cli draw writes them, in the shown stretch.
TEST(SliceViewer, ExportWritesDrawsFiguresAndContactSheetInTheShownStretch) {
  test::App();
  test::TempDrives drives;
  std::filesystem::create_directories(drives.Drive() / "out");
  SliceRun run = test::SmallSliceRun(2);
  ASSERT_EQ(SaveTomogridData(run), SaveSlicesStatus::kSaved);
  ASSERT_EQ(SaveTomogridInfo(run), SaveInfStatus::kSaved);
  SliceViewer viewer;
  ASSERT_EQ(viewer.Open("c:\\out\\grid.INF"), QString());
  viewer.SetStretch(StretchKind::kMinMax);
  const std::filesystem::path folder = drives.MakeDir("figures");
  ASSERT_TRUE(viewer.ExportAll(QString::fromStdString(folder.string())));

  const SliceSet& set = viewer.Set();
  const FigureNames names = FigureNamesOf(set);
  DrawOptions options;
  options.stretch = StretchKind::kMinMax;
  const FigureText text;
  ASSERT_EQ(set.SliceCount(), 4);
  for (std::size_t k = 0; k < 4; ++k) {
    const std::filesystem::path file = folder / FigureFileName(names.stems[k], set.slices[k]);
    const QImage written(QString::fromStdString(file.string()));
    ASSERT_FALSE(written.isNull()) << file;
    const RgbImage expected = SliceFigure(set, k, names.titles[k], options, text);
    ASSERT_EQ(written.width(), expected.width) << file;
    ASSERT_EQ(written.height(), expected.height) << file;
    // 96 dots an inch, as draw writes them.
    EXPECT_EQ(written.dotsPerMeterX(), 3780) << file;
    int differing = 0;
    for (int y = 0; y < expected.height; ++y) {
      for (int x = 0; x < expected.width; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * expected.width + x) * 3;
        const QRgb pixel = written.pixel(x, y);
        differing += qRed(pixel) != expected.rgb[at] || qGreen(pixel) != expected.rgb[at + 1] ||
                     qBlue(pixel) != expected.rgb[at + 2];
      }
    }
    EXPECT_EQ(differing, 0) << file;
  }
  const QImage sheet(QString::fromStdString((folder / kContactSheetName).string()));
  const RgbImage expectedSheet = ContactSheet(set, names.labels, options, text);
  EXPECT_EQ(sheet.size(), QSize(expectedSheet.width, expectedSheet.height));

  // A folder that is not there takes no picture.
  EXPECT_FALSE(viewer.ExportAll(QString::fromStdString((folder / "missing").string())));
  EXPECT_TRUE(viewer.ExportFigure(0, QString::fromStdString((folder / "missing").string())).isEmpty());
}

}  // namespace
}  // namespace karvel
