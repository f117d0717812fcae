// The demo survey in 4 tiles as a Slurm job array on a one-node cluster that
// the test starts itself (tests/slurm/one_node_slurm.sh), with the mosaic as
// a job after it: the mosaic must be the whole run's volume.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "core/tiles/tile_volume.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ProgramRun;

// Cells lie 0.25 apart on both axes (20 / 80 and 11.5 / 46), but a box is 0.75 tall along Y. Boxes
// of neighbouring rows overlap, so the rows beside a tile edge need traces from across it.
constexpr const char* kDemoJob =
    "data_directory = C:\\GPR_Data\\\nout_name = DEMO\nstart_time = 0\nslice_dir = 2\namp_choice = 1\n"
    "X_first = 0\nX_last = 20\nX_columns = 81\nbox_Xsize = 0.25\nY_first = 0\nY_last = 11.5\nY_rows = 47\n"
    "box_Ysize = 0.75\nZ_first = 0\nZ_last = 40\nZ_layers = 20\nbox_Zsize = 2\nfirst_file = 1\nlast_file = 24\n";

// An unreadable file or band gives an empty vector, not a partial volume. Two unreadable files
// would therefore compare equal, so a caller has to check the size before comparing. Bands count
// from 1, as in GDAL.
std::vector<float> ReadVolume(const fs::path& path) {
  int columns = 0, rows = 0, bands = 0;
  std::vector<float> all, band;
  if (!TileVolumeSize(path.string(), columns, rows, bands)) return all;
  for (int b = 1; b <= bands; ++b) {
    if (!ReadTileBand(path.string(), b, columns, rows, band)) return {};
    all.insert(all.end(), band.begin(), band.end());
  }
  return all;
}

class SlurmArray : public ::testing::Test {
 protected:
  // A failed assertion here skips the test body, but GoogleTest still calls TearDown, so a
  // half-started cluster gets its stop call too.
  void SetUp() override {
    const ProgramRun started = test::RunProgram("/bin/bash", {cluster_script_.string(), "start", cluster_.string()});
    ASSERT_EQ(started.status, 0) << "the one-node Slurm cluster did not start:\n" << started.err << started.out;
    env_ = {{"SLURM_CONF", (cluster_ / "slurm.conf").string()},
            {"KARVEL_CLI", test::KarvelCliPath()},
            {"KARVEL_DRIVES", (temp_.Root() / "demo" / "drives").string()}};
  }
  void TearDown() override { test::RunProgram("/bin/bash", {cluster_script_.string(), "stop", cluster_.string()}); }

  // Programs have to be started through here once the cluster is up: env_ carries the SLURM_CONF
  // that points the Slurm commands at this cluster.
  ProgramRun Run(const std::string& program, const std::vector<std::string>& args) {
    return test::RunProgram(program, args, {}, env_);
  }
  std::string Log(const char* name) { return test::ReadFileText(cluster_ / name); }

  // Must stay declared before cluster_, whose initialiser calls temp_.Root(): members are
  // initialised in order of declaration.
  test::TempDrives temp_;
  const fs::path cluster_ = temp_.Root() / "slurm";
  const fs::path cluster_script_ = test::SourceRoot() / "tests" / "slurm" / "one_node_slurm.sh";
  std::map<std::string, std::string> env_;
};

TEST_F(SlurmArray, TheDemoInFourTilesMosaicsToTheWholeRun) {
  const std::string cli = test::KarvelCliPath();
  ASSERT_EQ(Run(cli, {"demo", "--sliced", (temp_.Root() / "demo").string()}).status, 0);
  const fs::path job = temp_.Root() / "demo.job";
  test::WriteFileText(job, kDemoJob);
  const ProgramRun whole = Run(cli, {"slice", job.string(), "--export", "volume", "--out", (temp_.Root() / "whole").string()});
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_EQ(Run(cli, {"tiles", job.string(), "--plan", "--tiles", "2x2"}).status, 0);

  const fs::path out = temp_.Root() / "tiles";
  const ProgramRun submitted = Run((test::SourceRoot() / "scripts/slurm/submit-tiles.sh").string(),
                                   {job.string(), out.string(), "--cpus-per-task=2"});
  ASSERT_EQ(submitted.status, 0) << submitted.err << Log("slurmctld.log");
  EXPECT_NE(submitted.out.find("tiles "), std::string::npos) << submitted.out;
  const std::size_t at = submitted.out.find("mosaic ");
  ASSERT_NE(at, std::string::npos) << submitted.out;
  // Takes the text between "mosaic " (7 characters) and the end of its line. In "tiles 11\nmosaic
  // 12\n", at is 9 and the newline is at 18, so 18 - 9 - 7 = 2 characters are taken: "12".
  const std::string mosaicJob = submitted.out.substr(at + 7, submitted.out.find('\n', at) - at - 7);

  // Both jobs run through within a minute.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string state;
  // Failure and cancellation end the wait as well as success, so a broken job is reported at once
  // instead of at the deadline. Whatever state was read last is judged after the loop.
  while (std::chrono::steady_clock::now() < deadline) {
    state = Run("/usr/bin/scontrol", {"-o", "show", "job", mosaicJob}).out;
    if (state.find("JobState=COMPLETED") != std::string::npos || state.find("JobState=FAILED") != std::string::npos ||
        state.find("JobState=CANCELLED") != std::string::npos) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  ASSERT_NE(state.find("JobState=COMPLETED"), std::string::npos)
      << state << "\nmosaic log:\n" << test::ReadFileText(out / "mosaic.log") << "\ntile 0 log:\n"
      << test::ReadFileText(out / "tile-0.log") << "\nslurmctld log:\n" << Log("slurmctld.log") << "\nslurmd log:\n"
      << Log("slurmd.log");
  for (const char* tile : {"tile_0_0", "tile_1_0", "tile_0_1", "tile_1_1"}) EXPECT_TRUE(fs::exists(out / tile / "tile.txt")) << tile;
  const std::vector<float> expected = ReadVolume(temp_.Root() / "whole" / "DEMO_volume.tif");
  // Guards the comparison below: 81 x 47 x 20 = 76140 values must be there, or two empty reads
  // would pass as equal.
  ASSERT_EQ(expected.size(), 81u * 47u * 20u);
  EXPECT_EQ(ReadVolume(out / "DEMO_volume.vrt"), expected);
}

}  // namespace
}  // namespace karvel
