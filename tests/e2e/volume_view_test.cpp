// The 3-D view under a real X server (Xvfb) drawing with Mesa's software
// renderer: karvel --screenshots on the demo's slices pictures the view, and
// the picture shows the volume in the slice viewer's colours.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <array>
#include <filesystem>
#include <string>

#include "core/viewer/colour_map.h"
#include "core/viewer/view_volume.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

// Pixels of `picture` in the colour of each viridis bin (lighting shades the
// points by a few levels at most).
std::array<int, kColourBins> BinPixels(const QImage& picture) {
  std::array<int, kColourBins> pixels{};
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      const QColor pixel = picture.pixelColor(x, y);
      for (int bin = 0; bin < kColourBins; ++bin) {
        const Rgb c = BinColour(ColourMap::kViridis, bin);
        if (std::abs(pixel.red() - c[0]) <= 6 && std::abs(pixel.green() - c[1]) <= 6 &&
            std::abs(pixel.blue() - c[2]) <= 6) {
          ++pixels[static_cast<size_t>(bin)];
          break;
        }
      }
    }
  }
  return pixels;
}

TEST(VolumeView, OpensOnTheDemoSetUnderXvfbAndShowsTheVolumesColours) {
  test::TempDrives temp;
  const fs::path demo = temp.Root() / "demo";
  const test::ProgramRun sliced = test::RunProgram(test::KarvelCliPath(), {"demo", "--sliced", demo.string()});
  ASSERT_EQ(sliced.status, 0) << sliced.err;
  const fs::path shots = temp.Root() / "shots";
  const test::ProgramRun run =
      test::RunUnderXvfb(test::KarvelPath(), {"--screenshots", shots.string(),
                                              (demo / "drives" / "c" / "GPR_Data" / "DEMO.INF").string()});
  ASSERT_EQ(run.status, 0) << "the 3-D view did not start under Xvfb:\n" << run.err << run.out;
  EXPECT_EQ(run.err.find("OpenGL"), std::string::npos) << run.err;

  QImage picture;
  ASSERT_TRUE(picture.load(QString::fromStdString((shots / "VolumeView.png").string()))) << run.err;
  // The demo's reflectors, above the weakest fifth of the range, span the
  // colour map: dark blue, green and yellow points all appear.
  const std::array<int, kColourBins> pixels = BinPixels(picture);
  int lowBins = 0, highBins = 0;
  for (int bin = 0; bin < kColourBins; ++bin) {
    if (pixels[static_cast<size_t>(bin)] < 20) continue;
    (bin < kColourBins / 2 ? lowBins : highBins) += 1;
  }
  EXPECT_GE(lowBins, 3) << "dark colours of the volume missing from the picture";
  EXPECT_GE(highBins, 3) << "bright colours of the volume missing from the picture";
}

}  // namespace
}  // namespace karvel
