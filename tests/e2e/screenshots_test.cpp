// karvel --screenshots DIR [INF]: a picture of every form at its default
// size, and of the slice viewer on a slice set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "e2e/png_pixels.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::RunProgram;
using test::TempDrives;
using test::WriteFileText;

// Runs the program with its screenshots option and checks that it leaves a PNG picture for each
// form named here, plus one of the slice viewer when an INF file is given. The environment below
// picks Qt's offscreen platform, so the runs need no display. One test writes a tiny slice set by
// hand for the viewer; the other covers a run without a set and two refused command lines.
const std::map<std::string, std::string> kOffscreen = {{"QT_QPA_PLATFORM", "offscreen"}};

// A set of two 3 x 2 slices as the slice run writes it, with the INF lines
// that describe the volume and the slices.
void WriteSliceSet(const TempDrives& drives) {
  // An empty line, then one line per cell with x, y and value. X runs fastest: three cells at y =
  // 0, then three at y = 1.
  const char* const slice =
      "\r\n      0.0000      0.0000 10\r\n      1.0000      0.0000 20\r\n      2.0000      0.0000 30\r\n"
      "      0.0000      1.0000 40\r\n      1.0000      1.0000 50\r\n      2.0000      1.0000 60.5\r\n";
  WriteFileText(drives.Drive() / "GPR_working" / "DEMO01.TXT", slice);
  WriteFileText(drives.Drive() / "GPR_working" / "DEMO02.TXT", slice);
  // These numbers have to agree with the slice text above: X from 0 to 2 in 3 columns gives cells
  // of (2 - 0) / (3 - 1) = 1, and the 2 rows are y = 0 and y = 1. The template ending in DEMO
  // leads to DEMO01.TXT and DEMO02.TXT.
  WriteFileText(drives.Drive() / "GPR_working" / "demo.INF",
                "\r\nTomogrid v. 1.10 (Latest Program Compile Date = Jul 15 2010 at 10:20:30):\r\n"
                "Amplitude slices.\r\n"
                "txt_outfilename template = C:\\GPR_WORKING\\DEMO\r\n"
                "\r\nTRANSFORMING PARAMETERS:\r\n"
                "   X_first =      0.0000    Y_first =      0.0000     Z_first =      2.0000\r\n"
                "    X_last =      2.0000     Y_last =      1.0000      Z_last =      6.0000\r\n"
                " X_columns =      3          Y_rows =      2         Z_layers =      2\r\n"
                "cell_Xsize =      1.0000 cell_Ysize =      1.0000  cell_Zsize =      2.0000\r\n"
                "Slices are horizontal planes perpendicular to the Z axis.\r\n"
                "Number of slices (Z direction) = 2\r\n"
                "Number of rows (Y direction) in each slice = 2\r\n"
                "Number of columns (X direction) in each slice = 3\r\n"
                "\r\nZ Slice:     FROM          TO\r\n"
                "    1      0.0000      4.0000\r\n"
                "    2      2.0000      6.0000\r\n");
}

TEST(Screenshots, WritesEveryFormAndTheViewerOnASliceSet) {
  TempDrives drives;
  WriteSliceSet(drives);
  const fs::path out = drives.Root() / "shots";
  const test::ProgramRun run =
      RunProgram(test::KarvelPath(), {"--screenshots", out.string(), "c:\\GPR_working\\demo.INF"}, {}, kOffscreen);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const char* form : {"CAboutDlg", "CAlignProfilesDlg", "CBuildGridDlg", "CCreditsDlg", "CInputParametersDlg",
                           "CMainMenuDlg", "CMakeMedtDlg", "CMakeMrkDlg", "CMakeXyzDlg", "CNavFilesMenuDlg",
                           "CRenameConvertDlg", "CSliceDlg", "CSurveyMethodDlg", "CSurveyWheelDlg"})
    EXPECT_TRUE(test::IsPngFile(out / (std::string(form) + ".png"))) << form;
  EXPECT_TRUE(test::IsPngFile(out / "SliceViewer.png"));
  // Without OpenGL (offscreen) the 3-D view is pictured saying so.
  EXPECT_TRUE(test::IsPngFile(out / "VolumeView.png"));
}

// The first run of columns holding the viewer's map (viridis pixels, never
// grey) and the rows it covers.
struct MapBox {
  int left = -1, right = -1, top = -1, bottom = -1;
};

bool MapPixel(const uint8_t* p) {
  if (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) <= 25) return false;
  long distance = 0;
  test::ViridisShare(p, &distance);
  return distance < 24;
}

MapBox FindMap(const test::Raster& shot) {
  MapBox box;
  for (int x = 0; x < shot.width; ++x) {
    int count = 0;
    for (int y = 0; y < shot.height; ++y) count += MapPixel(shot.At(x, y));
    if (count >= 20 && box.left < 0) box.left = x;
    if (count < 20 && box.left >= 0) break;
    if (count >= 20) box.right = x;
  }
  if (box.left < 0) return box;
  for (int y = 0; y < shot.height; ++y) {
    if (!MapPixel(shot.At((box.left + box.right) / 2, y))) continue;
    if (box.top < 0) box.top = y;
    box.bottom = y;
  }
  return box;
}

// Under a real X server, the viewers on the demo: the slice map in its
// colours with tick labels up its side and along its foot; a profile as a
// radargram with its time labels, the slice's window and a hyperbola.
TEST(Screenshots, TheViewersUnderXShowTheirPicturesAndTickLabels) {
  TempDrives drives;
  const test::ProgramRun demo = RunProgram(test::KarvelCliPath(), {"demo", "--sliced", drives.Root().string()});
  ASSERT_EQ(demo.status, 0) << demo.err;
  const fs::path out = drives.Root() / "shots";
  const fs::path inf = drives.Root() / "drives" / "c" / "GPR_Data" / "DEMO.INF";
  const test::ProgramRun run = test::RunUnderXvfb(
      test::KarvelPath(), {"--screenshots", out.string(), inf.string(), (inf.parent_path() / "FILE5.DZT").string()});
  ASSERT_EQ(run.status, 0) << "xvfb-run and karvel --screenshots:\n" << run.err << run.out;
  const test::Raster shot = test::ReadRgb(out / "SliceViewer.png");
  const MapBox map = FindMap(shot);
  ASSERT_GE(map.left, 0) << "no map in the screenshot";
  ASSERT_GT(map.right - map.left, 200);
  ASSERT_GT(map.bottom - map.top, 100);
  // The stretch spreads the slice over the map's colours.
  std::set<int> levels;
  for (int y = map.top; y <= map.bottom; ++y) {
    for (int x = map.left; x <= map.right; ++x) {
      if (MapPixel(shot.At(x, y))) levels.insert(static_cast<int>(test::ViridisShare(shot.At(x, y)) * 255));
    }
  }
  EXPECT_GE(levels.size(), 16u);
  // Labels of the Y ticks to the left of the map, of the X ticks (with the
  // plot's frame line) below it.
  EXPECT_GT(test::InkIn(shot, map.left - 60, map.top, 56, map.bottom - map.top), 40) << "Y tick labels";
  const int width = map.right - map.left;
  EXPECT_GT(test::InkIn(shot, map.left, map.bottom + 2, width, shot.height - map.bottom - 2), width + 100)
      << "X tick labels";

  const test::Raster profile = test::ReadRgb(out / "ProfileViewer.png");
  ASSERT_GT(profile.width, 600);
  std::set<int> greys;
  int hyperbola = 0, band = 0;
  for (int y = 0; y < profile.height; ++y) {
    for (int x = 0; x < profile.width * 3 / 4; ++x) {
      const uint8_t* p = profile.At(x, y);
      if (p[0] == p[1] && p[1] == p[2]) greys.insert(p[0]);
      if (p[0] > 200 && p[1] < 70 && p[2] < 70) ++hyperbola;
      if (p[0] > p[2] + 60 && p[1] > p[2] + 30 && p[0] < 240) ++band;
    }
  }
  EXPECT_GE(greys.size(), 64u) << "the radargram's shades of grey";
  EXPECT_GT(hyperbola, 200) << "the hyperbola and its velocity";
  EXPECT_GT(band, 2000) << "the slice's time window";
  EXPECT_GT(test::InkIn(profile, 0, profile.height / 6, 60, profile.height * 2 / 3), 100) << "time tick labels";
}

TEST(Screenshots, FormsOnlyWithoutASliceSetAndRefusals) {
  TempDrives drives;
  const fs::path out = drives.Root() / "shots";
  EXPECT_EQ(RunProgram(test::KarvelPath(), {"--screenshots", out.string()}, {}, kOffscreen).status, 0);
  EXPECT_TRUE(test::IsPngFile(out / "CSliceDlg.png"));
  EXPECT_FALSE(fs::exists(out / "SliceViewer.png"));
  EXPECT_FALSE(fs::exists(out / "VolumeView.png"));

  EXPECT_EQ(RunProgram(test::KarvelPath(), {"--screenshots"}, {}, kOffscreen).status, 2);
  const test::ProgramRun missing =
      RunProgram(test::KarvelPath(), {"--screenshots", out.string(), "c:\\none.INF"}, {}, kOffscreen);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("The INF file cannot be read."), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace karvel
