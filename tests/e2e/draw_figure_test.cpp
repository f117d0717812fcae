// karvel-cli draw's report figures and bare rasters, read back through GDAL:
// the stretch a few extreme cells cannot flatten, the world file, the
// figure's size and its texts, and refused options.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/formats/text/string_printf.h"
#include "core/viewer/slice_figure.h"
#include "core/viewer/slice_set.h"
#include "e2e/png_pixels.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::RunProgram;
using test::TempDrives;

constexpr int kColumns = 40, kRows = 20;
constexpr double kCell = 0.5;

// A slice file of a 40 x 20 grid of 0.5 m cells from (1, 2): a smooth ramp
// of values 100..200, with four cells far beyond it at either end, as strong
// reflectors leave them on a real survey.
std::string ExtremeSlice() {
  std::string text = "\r\n";
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      double value = 100 + 100.0 * (c + r * kColumns) / (kColumns * kRows - 1);
      if ((c == 3 && r == 4) || (c == 30 && r == 12)) value = 8000;
      if ((c == 10 && r == 15) || (c == 22 && r == 1)) value = 0;
      text += StringPrintf(" %11.4f %11.4f %g\r\n", 1 + c * kCell, 2 + r * kCell, value);
    }
  }
  return text;
}

class DrawFigureTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteFileText(drives_.Drive() / "SURVEY07.TXT", ExtremeSlice()); }
  test::ProgramRun Draw(std::vector<std::string> options) {
    options.insert(options.begin(), "draw");
    options.push_back(Out().string());
    options.push_back("c:\\SURVEY07.TXT");
    return RunProgram(test::KarvelCliPath(), options);
  }
  fs::path Out() const { return drives_.Root() / "figures"; }
  TempDrives drives_;
};

struct StretchCase {
  const char* option;  // "" for the default
  bool spread;         // 90 % of the cells over at least half of the map
};

TEST_F(DrawFigureTest, ThePercentileDefaultSpreadsTheCellsAFewExtremesWouldFlatten) {
  const StretchCase cases[] = {{"", true}, {"p2-98", true}, {"minmax", false}};
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(c.option);
    fs::remove_all(Out());
    std::vector<std::string> options{"--raster"};
    if (*c.option) options.insert(options.end(), {"--stretch", c.option});
    const test::ProgramRun run = Draw(options);
    ASSERT_EQ(run.status, 0) << run.err;
    const test::Raster raster = test::ReadRgb(Out() / "SURVEY07.png");
    ASSERT_EQ(raster.width, kColumns);
    ASSERT_EQ(raster.height, kRows);
    std::vector<double> shares;
    for (size_t at = 0; at < raster.rgb.size(); at += 3) shares.push_back(test::ViridisShare(&raster.rgb[at]));
    std::sort(shares.begin(), shares.end());
    const double low = shares[shares.size() * 5 / 100], high = shares[shares.size() * 95 / 100];
    if (c.spread) {
      EXPECT_GE(high - low, 0.5);
    } else {
      EXPECT_LT(high - low, 0.1) << "min-max: the extremes squeeze the rest into a sliver of the map";
    }
  }
}

TEST_F(DrawFigureTest, TheRasterCarriesAWorldFileOfItsCells) {
  ASSERT_EQ(Draw({"--raster"}).status, 0);
  // One pixel a cell, north up: the upper-left pixel is the centre of the
  // first column's cell in the last row.
  const std::string expected = StringPrintf("%.10f\n%.10f\n%.10f\n%.10f\n%.10f\n%.10f\n", kCell, 0.0, 0.0, -kCell,
                                            1.0, 2 + (kRows - 1) * kCell);
  EXPECT_EQ(test::ReadFileText(Out() / "SURVEY07.pgw"), expected);
  EXPECT_TRUE(test::IsPngFile(Out() / "SURVEY07_values_0-8000.png"));
}

TEST_F(DrawFigureTest, TheFigureHasTheAskedWidthAndCarriesItsTexts) {
  ASSERT_EQ(Draw({"--width", "900", "--dpi", "150"}).status, 0);
  const test::Raster figure = test::ReadRgb(Out() / "SURVEY07_values_0-8000.png");
  ASSERT_EQ(figure.width, 900);
  EXPECT_GT(figure.height, 300);
  // The title in the top left, the Y tick labels down the left edge, the X
  // tick labels and the scale bar along the foot.
  EXPECT_GT(test::InkIn(figure, 0, 0, 200, 30), 40) << "title";
  EXPECT_GT(test::InkIn(figure, 0, 60, 40, figure.height - 200), 40) << "Y tick labels";
  EXPECT_GT(test::InkIn(figure, 0, figure.height - 60, figure.width, 60), 100) << "scale bar";
  EXPECT_FALSE(fs::exists(Out() / "SURVEY07.png")) << "the raster only when asked";
  EXPECT_TRUE(test::IsPngFile(Out() / "all_slices.png"));
}

TEST_F(DrawFigureTest, RefusesOptionsOutOfRange) {
  const std::vector<std::vector<std::string>> refused = {
      {"--width", "10"}, {"--width", "wide"}, {"--dpi", "0"}, {"--dpi"}, {"--stretch", "linear"}, {"--colour", "red"}};
  for (const std::vector<std::string>& options : refused) {
    const test::ProgramRun run = Draw(options);
    EXPECT_EQ(run.status, 2) << options[0];
    EXPECT_NE(run.err.find("usage: karvel-cli draw"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(Out()));
}

TEST(DrawFigure, AnInfFileGivesEverySliceItsWindowAndTheSheetItsLabels) {
  TempDrives drives;
  const test::ProgramRun demo = RunProgram(test::KarvelCliPath(), {"demo", "--sliced", drives.Root().string()});
  ASSERT_EQ(demo.status, 0) << demo.err;
  const fs::path out = drives.Root() / "report";
  const fs::path inf = drives.Root() / "drives" / "c" / "GPR_Data" / "DEMO.INF";
  const test::ProgramRun run = RunProgram(test::KarvelCliPath(), {"draw", "--stretch", "common", out.string(), inf.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  int figures = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("DEMO", 0) == 0 && name.find("_values_") != std::string::npos) ++figures;
  }
  EXPECT_EQ(figures, 20);
  const test::Raster sheet = test::ReadRgb(out / "all_slices.png");
  // Four rows of five labelled tiles, and the shared colour bar at the foot.
  EXPECT_GT(sheet.width, 5 * 160);
  EXPECT_GT(test::InkIn(sheet, 0, 0, sheet.width, 20), 100) << "the first row's labels";
  EXPECT_GT(test::InkIn(sheet, 0, sheet.height - 40, sheet.width, 40), 50) << "the shared colour bar's values";
}

// The command draws and compresses the contact sheet's rows and the figures
// at once on every core: what it writes must be the pictures drawn one after
// another in one piece, pixel for pixel, whichever stretch.
TEST(DrawFigure, WritesThePicturesDrawnInOnePiece) {
  TempDrives drives;
  const test::ProgramRun demo = RunProgram(test::KarvelCliPath(), {"demo", "--sliced", drives.Root().string()});
  ASSERT_EQ(demo.status, 0) << demo.err;
  const fs::path inf = drives.Root() / "drives" / "c" / "GPR_Data" / "DEMO.INF";
  SliceSet set;
  ASSERT_EQ(ReadSliceSet(inf.string(), set), kSliceSetRead);
  const FigureNames names = FigureNamesOf(set);
  const FigureText text;
  const auto samePixels = [](const fs::path& file, const RgbImage& expected) {
    const test::Raster written = test::ReadRgb(file);
    EXPECT_EQ(written.width, expected.width) << file;
    EXPECT_EQ(written.height, expected.height) << file;
    EXPECT_TRUE(written.rgb == expected.rgb) << file;
  };
  for (const auto& [option, stretch] :
       {std::pair{"p2-98", StretchKind::kPercentile}, std::pair{"common", StretchKind::kCommon}}) {
    SCOPED_TRACE(option);
    const fs::path out = drives.Root() / option;
    // Twice: the second run moves its pictures over the first run's.
    for (int run = 0; run < 2; ++run) {
      const test::ProgramRun drawn = RunProgram(test::KarvelCliPath(),
                                                {"draw", "--stretch", option, out.string(), inf.string()});
      ASSERT_EQ(drawn.status, 0) << drawn.err;
    }
    DrawOptions options;
    options.stretch = stretch;
    samePixels(out / kContactSheetName, ContactSheet(set, names.labels, options, text));
    for (std::size_t k = 0; k < set.slices.size(); ++k) {
      samePixels(out / FigureFileName(names.stems[k], set.slices[k]),
                 SliceFigure(set, k, names.titles[k], options, text));
    }
  }
}

}  // namespace
}  // namespace karvel
