// The slice viewer over a set placed on the map: a north arrow is drawn, and
// nothing else of the window changes for a turned grid.
#include "ui/qt/slice_viewer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "core/positions/survey_grid.h"
#include "core/slice/slice_outputs.h"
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
  ASSERT_EQ(SaveTomogridData(run), 0);
  ASSERT_EQ(SaveTomogridInfo(run), 0);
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

}  // namespace
}  // namespace karvel
