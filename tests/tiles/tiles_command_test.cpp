// karvel-cli tiles, slice --tiles and mosaic on the demo survey: the mosaic
// of the tiles against the whole run's float32 volume, and what is refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gdal.h>

#include "core/export/gdal_session.h"
#include "core/tiles/tile_volume.h"
#include "tiles/demo_tiles.h"
#include "core/viewer/slice_set.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ProgramRun;
using test::ReadFileText;
using test::kDemoJob;
using test::ReadBands;
using test::WriteFileText;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The INF line that starts with `start`.
std::string InfLine(const std::string& text, const std::string& start) {
  const std::size_t at = text.find(start);
  return at == std::string::npos ? "<none>" : text.substr(at, text.find('\n', at) - at);
}

// The list of empty cells that starts with "N volume cells were empty:",
// up to its last cell.
std::string EmptyCellList(const std::string& text) {
  // The match starts after the count, so the search goes back to the newline before it to take the
  // number along. If the heading is the text's first line, rfind gives npos, and npos + 1 wraps to
  // 0, the start of the text.
  std::size_t at = text.find(" volume cells were empty:");
  if (at == std::string::npos) return "";
  at = text.rfind('\n', at) + 1;
  // The inner find ends the heading's first line and the outer one its second, so `end` stands on
  // the first row of cells. Rows are told by their two-space indent: the first line without it
  // closes the list.
  std::size_t end = text.find('\n', text.find('\n', at) + 1) + 1;  // the heading's two lines
  while (end < text.size() && text.compare(end, 2, "  ") == 0) end = text.find('\n', end) + 1;
  return text.substr(at, end - at);
}

// GoogleTest builds a new fixture object for each test, so each has its own temporary root, demo
// survey, job file and output folder, and may change them freely.
class TilesCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The survey goes under root_, where the tests later read DEMO.INF and DEMO07.TXT. A fatal
    // failure in SetUp keeps GoogleTest from running the test's body on a survey that was not
    // written.
    const ProgramRun demo = test::RunProgram(test::KarvelCliPath(), {"demo", "--sliced", root_.string()});
    ASSERT_EQ(demo.status, 0) << demo.err;
    WriteFileText(job_, kDemoJob);
  }

  ProgramRun Cli(const std::vector<std::string>& args) {
    // KARVEL_DRIVES points the child process at the drives folder of this test's own survey, the
    // one in which the tests look for the run's files.
    return test::RunProgram(test::KarvelCliPath(), args, {}, {{"KARVEL_DRIVES", (root_ / "drives").string()}});
  }

  // Plans the job in 2x2 tiles and runs them all into `out`.
  void RunTiles(const fs::path& job, const fs::path& out) {
    // The plan must come first: a slice with --tile reads it from the job's path plus ".plan" and
    // is refused without it, as the "no plan" case below shows.
    const ProgramRun plan = Cli({"tiles", job.string(), "--plan", "--tiles", "2x2"});
    ASSERT_EQ(plan.status, 0) << plan.err;
    for (const char* tile : {"0,0", "1,0", "0,1", "1,1"}) {
      // The four runs share one --out folder. Each writes into its own tile_I_J folder there, the
      // column index first, so "1,0" goes to tile_1_0.
      const ProgramRun run = Cli({"slice", job.string(), "--tiles", "2x2", "--tile", tile, "--out", out.string()});
      ASSERT_EQ(run.status, 0) << tile << "\n" << run.err;
    }
  }

  // Declared first because members are initialized in the order of their declaration, and the
  // three paths below are built from its root.
  test::TempDrives temp_;
  const fs::path root_ = temp_.Root() / "demo";
  const fs::path job_ = temp_.Root() / "demo.job";
  const fs::path out_ = temp_.Root() / "tiles";
};

// The whole run's volume is read once and serves as the reference for the mosaic's VRT and COG,
// both as a full volume and as single layers. The comparisons are exact: one float that differs by
// its last bit fails them.
TEST_F(TilesCommand, TheMosaicOfTheTilesIsTheWholeRunsFloatVolumeCellForCell) {
  const fs::path whole = temp_.Root() / "whole";
  const ProgramRun run = Cli({"slice", job_.string(), "--export", "volume", "--out", whole.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  int columns = 0, rows = 0, bands = 0;
  const std::vector<float> expected = ReadBands(whole / "DEMO_volume.tif", columns, rows, bands);
  // 81 columns, 47 rows and 20 layers make 76140 cells. The indexing below relies on this size, so
  // a mismatch ends the test here.
  ASSERT_EQ(expected.size(), 81u * 47u * 20u);

  // The export holds the cells before rounding: the TXT files' values are
  // these rounded, and some are not whole numbers.
  SliceGrid slice7;
  ASSERT_TRUE(ReadSliceGrid((root_ / "drives/c/GPR_Data/DEMO07.TXT").string(), slice7));
  int fractional = 0, unrounded = 0;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      // The bands lie one after another and each is stored row by row, so layer 7 starts after 6 *
      // 47 rows: its first cell has index 282 * 81 = 22842.
      const float v = expected[static_cast<std::size_t>(6 * rows + y) * columns + x];
      fractional += v != std::floor(v);
      // The TXT file holds the rounded value divided by 8, so 20.4 in the export is 2.5 in the
      // file, and eighths are exact in binary. Its rows run the other way up, hence rows - 1 - y.
      unrounded += std::floor(v + 0.5) != slice7.At(x, rows - 1 - y) * 8;
    }
  }
  // Without enough fractional cells the rounding check would prove nothing, since an export of
  // already rounded values would pass it too.
  EXPECT_GT(fractional, 100);
  EXPECT_EQ(unrounded, 0);

  RunTiles(job_, out_);
  // --cog asks for the .tif files besides the .vrt ones; the next test shows that they are not
  // written without it.
  const ProgramRun mosaic = Cli({"mosaic", job_.string(), out_.string(), "--cog"});
  ASSERT_EQ(mosaic.status, 0) << mosaic.err;
  for (const char* name : {"DEMO_volume.vrt", "DEMO_volume.tif"}) {
    int c = 0, r = 0, b = 0;
    EXPECT_EQ(ReadBands(out_ / name, c, r, b), expected) << name;
    EXPECT_EQ(c, columns);
    EXPECT_EQ(r, rows);
  }
  // The first, one middle and the last layer. Numbers below 10 get a leading zero in the file
  // name: DEMO01, DEMO07, DEMO20.
  for (const int k : {1, 7, 20}) {
    for (const char* extension : {".vrt", ".tif"}) {
      const std::string name = std::string("DEMO") + (k < 10 ? "0" : "") + std::to_string(k) + extension;
      int c = 0, r = 0, b = 0;
      const std::vector<float> band = ReadBands(out_ / name, c, r, b);
      ASSERT_EQ(b, 1) << name;
      // A layer has 81 * 47 = 3807 cells, so layer 7 starts at 22842 and layer 20 at 72333. Given
      // both ends of both ranges, std::equal also fails when the band's size differs from a
      // layer's.
      const auto from = expected.begin() + static_cast<std::ptrdiff_t>(k - 1) * columns * rows;
      EXPECT_TRUE(std::equal(band.begin(), band.end(), from, from + columns * rows)) << name;
    }
  }
  for (const char* name : {"DEMO_volume.tif", "DEMO07.tif"}) {
    // Declared before the dataset so that it is destroyed after it: the dataset is closed while
    // the session still exists.
    GdalSession session;
    GdalDataset cog(GDALOpen((out_ / name).c_str(), GA_ReadOnly));
    ASSERT_TRUE(cog) << name;
    // GDAL returns null for a metadata item that is absent; it is compared as an empty text, so a
    // plain GeoTIFF fails as a mismatch.
    const char* layout = GDALGetMetadataItem(cog.get(), "LAYOUT", "IMAGE_STRUCTURE");
    EXPECT_STREQ(layout ? layout : "", "COG") << name;
    EXPECT_EQ(GDALGetOverviewCount(GDALGetRasterBand(cog.get(), 1)), 2) << name;  // 40 x 23 and 20 x 11
  }

  // What the whole run reports over its volume, from all tiles at once.
  const std::string inf = ReadFileText(root_ / "drives/c/GPR_Data/DEMO.INF");
  const std::string summary = ReadFileText(out_ / "DEMO_mosaic.txt");
  for (const char* line : {"Original minimum amplitude value =", "Original maximum amplitude value ="}) {
    // The whole lines are compared, number format included. The extremes may lie in different
    // tiles, so the mosaic has to combine all four to match.
    EXPECT_EQ(InfLine(summary, line), InfLine(inf, line));
  }
  EXPECT_FALSE(Contains(summary, "were empty"));
  // Each tile's own slice set.
  EXPECT_TRUE(Contains(ReadFileText(out_ / "tile_1_1/DEMO.INF"), " X_columns =     41          Y_rows =     24"));
  // Tile 1,1 has 41 of the 81 columns and 24 of the 47 rows, yet its files go up to layer 20:
  // tiles divide the map, not the depth.
  EXPECT_TRUE(fs::exists(out_ / "tile_1_1/DEMO20.TXT"));
}

// The job is first made so that some cells get no data, then run whole, then in the tiles that a
// memory limit leads to. The list of empty cells must come out the same both ways, although the
// tiles finish one by one.
TEST_F(TilesCommand, AMemoryLimitPlansEnoughTilesAndEmptyCellsAreCountedOverAllTiles) {
  // Rows past the last profile stay empty.
  std::string text = kDemoJob;
  // 25 is the length of each text replaced, newline included. If the demo job no longer held it,
  // find would give npos and replace would throw. Eight rows over 2 m more keep the 0.25 m between
  // rows, and 4 layers down to 8 keep the thickness of 2.
  text.replace(text.find("Y_last = 11.5\nY_rows = 47"), 25, "Y_last = 13.5\nY_rows = 55");
  text.replace(text.find("Z_last = 40\nZ_layers = 20"), 25, "Z_last = 8\nZ_layers = 4");
  WriteFileText(job_, text);
  // Run without --out, so its INF file is read from the survey's own folder.
  const ProgramRun whole = Cli({"slice", job_.string()});
  ASSERT_EQ(whole.status, 0) << whole.err;
  const std::string inf = ReadFileText(root_ / "drives/c/GPR_Data/DEMO.INF");

  // A byte less than the whole job needs: two tiles.
  const ProgramRun planned = Cli({"tiles", job_.string(), "--plan"});
  unsigned long long wholeBytes = 0;
  // sscanf matches from the first character, so the output is cut to begin at the phrase. The
  // figure is read from the program rather than written here, so the limit below follows any
  // change in the estimate.
  ASSERT_EQ(std::sscanf(planned.out.substr(planned.out.find("at most")).c_str(), "at most %llu", &wholeBytes), 1)
      << planned.out;
  const ProgramRun limited = Cli({"tiles", job_.string(), "--plan", "--max-memory", std::to_string(wholeBytes - 1)});
  ASSERT_EQ(limited.status, 0) << limited.err;
  int nx = 0, ny = 0, count = 0;
  // The planner chooses which way to cut, so the split is read back from its output and passed on
  // unchanged to the slice runs, which have to match the plan.
  ASSERT_EQ(std::sscanf(limited.out.substr(limited.out.find("Tiles:")).c_str(), "Tiles: %dx%d (%d)", &nx, &ny, &count), 3)
      << limited.out;
  EXPECT_EQ(count, 2);
  for (int j = 0; j < ny; ++j) {
    for (int i = 0; i < nx; ++i) {
      const ProgramRun run = Cli({"slice", job_.string(), "--tiles", std::to_string(nx) + "x" + std::to_string(ny),
                                  "--tile", std::to_string(i) + "," + std::to_string(j), "--out", out_.string()});
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_FALSE(Contains(run.err, "Volume cells were empty")) << run.err;  // told once, by the mosaic
    }
  }
  const ProgramRun mosaic = Cli({"mosaic", job_.string(), out_.string()});
  ASSERT_EQ(mosaic.status, 0) << mosaic.err;
  const std::string summary = ReadFileText(out_ / "DEMO_mosaic.txt");
  // The whole run's list of empty cells, in its order.
  const std::string list = EmptyCellList(inf);
  // EmptyCellList gives an empty text when there is no heading, and two empty texts would compare
  // equal. This makes sure there is a real list to compare.
  ASSERT_GT(list.size(), 100u) << inf;
  EXPECT_EQ(EmptyCellList(summary), list);
  // 2268 is 81 columns * 7 rows * 4 layers, the total over all tiles rather than the count of one.
  EXPECT_TRUE(Contains(mosaic.err, "2268 volume cells were empty. See ")) << mosaic.err;
  EXPECT_FALSE(fs::exists(out_ / "DEMO01.tif"));  // no COG unless asked
}

// A change to a finished 2x2 tile set or to the command, what the command
// then ends with, and what its standard error says.
struct BadCase {
  const char* what;
  // Left empty when the tile set stays as it is and only the command is at fault; the loop tests
  // for that before calling it.
  std::function<void(const fs::path& out, const fs::path& job)> change;
  std::vector<std::string> args;  // {} for karvel-cli mosaic JOB OUT
  // 2 where --tile comes without --tiles, 3 in the other cases.
  int status;
  // A part of the expected message, in which "OUT" stands for the case's output folder.
  const char* err;
};

// Each case starts from a fresh copy of one finished tile set with a valid plan, spoils one thing,
// and checks the exit status, the message and that no mosaic was left behind.
TEST_F(TilesCommand, BadTilesPlansAndIndicesAreRefusedNamingTheTile) {
  const fs::path pristine = temp_.Root() / "pristine";
  RunTiles(job_, pristine);
  // Tile 1,1 of another job (other layers), run from its own plan.
  const fs::path other = temp_.Root() / "other.job";
  std::string text = kDemoJob;
  text.replace(text.find("Z_layers = 20"), 13, "Z_layers = 10");
  WriteFileText(other, text);
  // This writes other.job.plan, which one case puts in place of the job's own plan; the tile run
  // below it gives the foreign tile for another. The split is 2x2 in both jobs, so only the job
  // itself tells them apart.
  ASSERT_EQ(Cli({"tiles", other.string(), "--plan", "--tiles", "2x2"}).status, 0);
  ASSERT_EQ(Cli({"slice", other.string(), "--tiles", "2x2", "--tile", "1,1", "--out", (temp_.Root() / "o").string()}).status, 0);

  // The cases with arguments run slice, those with {} run mosaic. The split 82x1 asks for one tile
  // more than there are columns, the smallest excess that leaves a tile without a cell.
  const std::vector<BadCase> cases = {
      {"a tile outside the grid", {}, {"slice", "JOB", "--tiles", "2x2", "--tile", "2,0"}, 3,
       "tile 2,0 lies outside the 2x2 tiles (I from 0 to 1, J from 0 to 1)"},
      {"more tiles than cells", {}, {"slice", "JOB", "--tiles", "82x1", "--tile", "0,0"}, 3,
       "cannot cut 81 columns and 47 rows into 82x1 tiles of whole cells"},
      {"a tile without its split", {}, {"slice", "JOB", "--tile", "0,0"}, 2, "--tiles and --tile go together"},
      {"no plan", [](const fs::path&, const fs::path& job) { fs::remove(job.string() + ".plan"); },
       {"slice", "JOB", "--tiles", "2x2", "--tile", "0,0"}, 3, "cannot read the tile plan"},
      {"a plan for another job",
       [&](const fs::path&, const fs::path& job) { fs::copy_file(other.string() + ".plan", job.string() + ".plan", fs::copy_options::overwrite_existing); },
       {}, 3, "was made for another job (its checksum differs): make it again"},
      {"a missing tile", [](const fs::path& out, const fs::path&) { fs::remove_all(out / "tile_1_0"); }, {}, 3,
       "tile 1,0 (OUT/tile_1_0) has no tile.txt: it is missing, failed or was stopped before it finished"},
      {"a tile killed before it finished", [](const fs::path& out, const fs::path&) { fs::remove(out / "tile_0_1/tile.txt"); },
       {}, 3, "tile 0,1 (OUT/tile_0_1) has no tile.txt"},
      {"a tile whose volume was cut short",
       [](const fs::path& out, const fs::path&) { fs::resize_file(out / "tile_0_1/DEMO_tile.tif", 300); }, {}, 3,
       "tile 0,1 (OUT/tile_0_1) is incomplete: its volume DEMO_tile.tif is missing or not of its cells"},
      {"a tile of another job",
       [&](const fs::path& out, const fs::path&) {
         // The old folder has to go first, because fs::copy without options fails on files that
         // already exist.
         fs::remove_all(out / "tile_1_1");
         fs::copy(temp_.Root() / "o" / "tile_1_1", out / "tile_1_1");
       },
       {}, 3, "tile 1,1 (OUT/tile_1_1) was made for another job"},
      {"a tile of another split",
       [](const fs::path& out, const fs::path&) {
         std::string record = ReadFileText(out / "tile_0_0/tile.txt");
         // Only the record is changed, the tile's volume stays whole, so the refusal must come
         // from comparing the recorded split with the plan's.
         record.replace(record.find("tiles = 2x2"), 11, "tiles = 3x1");
         WriteFileText(out / "tile_0_0/tile.txt", record);
       },
       {}, 3, "tile 0,0 (OUT/tile_0_0) is tile 0,0 of a run in 3x1 tiles, not of the plan's 2x2"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path out = temp_.Root() / "case";
    fs::remove_all(out);
    fs::copy(pristine, out, fs::copy_options::recursive);
    WriteFileText(job_, kDemoJob);
    // The plan is made again for every case because an earlier one may have deleted or replaced
    // it. The change comes after this, or the new plan would undo it.
    ASSERT_EQ(Cli({"tiles", job_.string(), "--plan", "--tiles", "2x2"}).status, 0);
    if (c.change) c.change(out, job_);
    std::vector<std::string> args = c.args.empty() ? std::vector<std::string>{"mosaic", "JOB", out.string()} : c.args;
    for (std::string& arg : args) {
      if (arg == "JOB") arg = job_.string();
    }
    // The slice cases leave out --out in the table, as the folder is known only here; the mosaic
    // arguments already hold it.
    if (args[0] == "slice" && args.size() > 2) args.insert(args.end(), {"--out", out.string()});
    const ProgramRun run = Cli(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    std::string err = c.err;
    if (const std::size_t at = err.find("OUT"); at != std::string::npos) err.replace(at, 3, out.string());
    EXPECT_TRUE(Contains(run.err, err)) << run.err;
    // The copied set never had a mosaic, so this file could only come from the refused command.
    EXPECT_FALSE(fs::exists(out / "DEMO_volume.vrt"));
  }
}

}  // namespace
}  // namespace karvel
