// The 3-D view's controls bound to its model, on the offscreen platform,
// which has no OpenGL: the view says so in place of the scene and its
// controls still follow the set.
#include "ui/qt/volume_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QSlider>

#include "core/slice/output/slice_outputs.h"
#include "qt/qt_app.h"
#include "support/small_slice_job.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::App;

// Texts of the view's labels, in the order they were made.
QStringList LabelTexts(const VolumeView& view) {
  QStringList texts;
  for (const QLabel* label : view.findChildren<QLabel*>()) texts << label->text();
  return texts;
}

TEST(VolumeViewWidget, WithoutOpenGlTheViewSaysSoAndItsControlsFollowTheSet) {
  App();
  test::TempDrives drives;
  drives.MakeDir("drives/c/out");
  SliceRun run = test::SmallSliceRun(2);  // 3 x 2 cells, 4 slices, values 8 .. 192 / 8
  ASSERT_EQ(SaveTomogridData(run), SaveSlicesStatus::kSaved);
  ASSERT_EQ(SaveTomogridInfo(run), SaveInfStatus::kSaved);

  VolumeView view;
  EXPECT_FALSE(VolumeView::OpenGlProblem().isEmpty());
  EXPECT_EQ(view.Graph(), nullptr);
  EXPECT_TRUE(LabelTexts(view).contains(VolumeView::OpenGlProblem()));
  EXPECT_EQ(view.Open("c:\\out\\none.INF"), "The INF file cannot be read.");

  ASSERT_EQ(view.Open("c:\\out\\grid.INF"), "");
  EXPECT_EQ(view.Volume().axes[2].count, 4);
  // Opens with the weakest fifth of the values 1 .. 24 hidden.
  EXPECT_TRUE(LabelTexts(view).contains("5.6")) << LabelTexts(view).join(" | ").toStdString();
  const QList<QSlider*> sliders = view.findChildren<QSlider*>();
  ASSERT_EQ(sliders.size(), 4);  // the threshold, then the X, Y and Z planes
  EXPECT_EQ(sliders[0]->value(), 200);
  EXPECT_EQ(sliders[3]->minimum(), -1);
  EXPECT_EQ(sliders[3]->maximum(), 3);

  sliders[3]->setValue(2);
  EXPECT_TRUE(LabelTexts(view).contains("Z 6 ns"));
  view.SetPlane(0, 99);
  EXPECT_EQ(sliders[1]->value(), 2);
  EXPECT_TRUE(LabelTexts(view).contains("X 2 m"));
  view.SetThreshold(24);
  EXPECT_EQ(sliders[0]->value(), 1000);
  EXPECT_TRUE(view.ScenePicture().isNull());
  EXPECT_FALSE(view.SavePicture(QString::fromStdString((drives.Root() / "scene.png").string())));
}

}  // namespace
}  // namespace karvel
