// The demo survey's tiles run by the schedulers the scripts drive: a Slurm
// job array on a one-node cluster that the test starts itself
// (tests/slurm/one_node_slurm.sh) with the mosaic as a job after it, and GNU
// parallel on this machine. The mosaic must be the whole run's volume.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "tiles/demo_tiles.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ProgramRun;

// Gives each test a cluster and survey of its own below one temporary folder. The cluster has to
// be up before env_ is filled and used, and it is stopped before the members, and with them temp_,
// are destroyed.
class SlurmArray : public ::testing::Test {
 protected:
  // On a failed start env_ stays empty and the test body is skipped. TearDown runs all the same
  // and asks the script to stop whatever did come up.
  void SetUp() override {
    const ProgramRun started = test::RunProgram("/bin/bash", {cluster_script_.string(), "start", cluster_.string()});
    ASSERT_EQ(started.status, 0) << "the one-node Slurm cluster did not start:\n" << started.err << started.out;
    env_ = {{"SLURM_CONF", (cluster_ / "slurm.conf").string()},
            {"KARVEL_CLI", test::KarvelCliPath()},
            {"KARVEL_DRIVES", (temp_.Root() / "demo" / "drives").string()}};
  }
  void TearDown() override { test::RunProgram("/bin/bash", {cluster_script_.string(), "stop", cluster_.string()}); }

  // Adds env_ to the program's environment, so that karvel-cli, the submit script and scontrol
  // work with the same drives folder and the same cluster.
  ProgramRun Run(const std::string& program, const std::vector<std::string>& args) {
    return test::RunProgram(program, args, {}, env_);
  }
  std::string Log(const char* name) { return test::ReadFileText(cluster_ / name); }

  // cluster_ is initialised from temp_, so temp_ has to be declared first.
  test::TempDrives temp_;
  const fs::path cluster_ = temp_.Root() / "slurm";
  const fs::path cluster_script_ = test::SourceRoot() / "tests" / "slurm" / "one_node_slurm.sh";
  std::map<std::string, std::string> env_;
};

TEST_F(SlurmArray, TheDemoInFourTilesMosaicsToTheWholeRun) {
  const std::string cli = test::KarvelCliPath();
  ASSERT_EQ(Run(cli, {"demo", "--sliced", (temp_.Root() / "demo").string()}).status, 0);
  const fs::path job = temp_.Root() / "demo.job";
  test::WriteFileText(job, test::kDemoJob);
  const ProgramRun whole = Run(cli, {"slice", job.string(), "--export", "volume", "--out", (temp_.Root() / "whole").string()});
  ASSERT_EQ(whole.status, 0) << whole.err;
  // The plan is made from the same job file that is submitted next. Its 2x2 split gives the four
  // tile folders looked for at the end.
  ASSERT_EQ(Run(cli, {"tiles", job.string(), "--plan", "--tiles", "2x2"}).status, 0);

  const fs::path out = temp_.Root() / "tiles";
  const ProgramRun submitted = Run((test::SourceRoot() / "scripts/slurm/submit-tiles.sh").string(),
                                   {job.string(), out.string(), "--cpus-per-task=2"});
  ASSERT_EQ(submitted.status, 0) << submitted.err << Log("slurmctld.log");
  EXPECT_NE(submitted.out.find("tiles "), std::string::npos) << submitted.out;
  const std::size_t at = submitted.out.find("mosaic ");
  ASSERT_NE(at, std::string::npos) << submitted.out;
  // Cuts the job number out of the script's output: for "mosaic 12\n" at position 0 the newline is
  // at 9, and 9 - 0 - 7 = 2 characters remain. The number has to be exact, as scontrol is asked
  // for this one job.
  const std::string mosaicJob = submitted.out.substr(at + 7, submitted.out.find('\n', at) - at - 7);

  // Both jobs run through within a minute.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  std::string state;
  // Asks every 200 ms until the mosaic job has completed, failed or been cancelled. In another
  // state, such as pending, the loop goes on to the deadline, and the assertion after it fails
  // with the last answer.
  while (std::chrono::steady_clock::now() < deadline) {
    state = Run("/usr/bin/scontrol", {"-o", "show", "job", mosaicJob}).out;
    if (state.find("JobState=COMPLETED") != std::string::npos || state.find("JobState=FAILED") != std::string::npos ||
        state.find("JobState=CANCELLED") != std::string::npos) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // The logs are read only when the assertion fails, and must be read now, because they lie in the
  // temporary folder.
  ASSERT_NE(state.find("JobState=COMPLETED"), std::string::npos)
      << state << "\nmosaic log:\n" << test::ReadFileText(out / "mosaic.log") << "\ntile 0 log:\n"
      << test::ReadFileText(out / "tile-0.log") << "\nslurmctld log:\n" << Log("slurmctld.log") << "\nslurmd log:\n"
      << Log("slurmd.log");
  for (const char* tile : {"tile_0_0", "tile_1_0", "tile_0_1", "tile_1_1"}) EXPECT_TRUE(fs::exists(out / tile / "tile.txt")) << tile;
  const std::vector<float> expected = test::ReadBands(temp_.Root() / "whole" / "DEMO_volume.tif");
  // ReadBands returns an empty vector for a file it cannot read. Without this check two unreadable
  // volumes would count as equal.
  ASSERT_EQ(expected.size(), 81u * 47u * 20u);
  EXPECT_EQ(test::ReadBands(out / "DEMO_volume.vrt"), expected);
}

// A daemon that does not come up fails the start with its own log, and
// leaves none of the others running.
TEST(OneNodeSlurm, ADaemonThatDoesNotStartFailsWithItsLog) {
  test::TempDrives temp;
  const fs::path fake = temp.Root() / "bin";
  // Stands in for the real daemon: it writes a recognisable line to stderr and exits with 1, so
  // the test can tell whether the script passes on the daemon's own output.
  test::WriteFileText(fake / "slurmctld", "#!/bin/sh\necho 'fatal: the test refuses this configuration' >&2\nexit 1\n");
  // A file without execute permission would be passed over in the PATH search, and an installed
  // slurmctld could start instead.
  fs::permissions(fake / "slurmctld", fs::perms::owner_all);
  const fs::path cluster = temp.Root() / "slurm";
  // The folder with the fake comes first in PATH and so wins for slurmctld, while other programs
  // are still found in the rest.
  const ProgramRun started =
      test::RunProgram("/bin/bash", {(test::SourceRoot() / "tests/slurm/one_node_slurm.sh").string(), "start", cluster.string()},
                       {}, {{"PATH", fake.string() + ":" + std::getenv("PATH")}});
  EXPECT_EQ(started.status, 1);
  EXPECT_NE(started.err.find("one_node_slurm: slurmctld did not start"), std::string::npos) << started.err;
  EXPECT_NE(started.err.find("fatal: the test refuses this configuration"), std::string::npos) << started.err;
  // munged, started first, was stopped again: no process names the cluster's folder.
  EXPECT_TRUE(fs::exists(cluster / "munged.log"));
  // The arguments in cmdline are separated by NUL bytes, which getline keeps, so the search covers
  // the whole command line. Entries of /proc that are not processes, or processes that have just
  // ended, give an empty line and pass.
  for (const fs::directory_entry& process : fs::directory_iterator("/proc")) {
    std::ifstream in(process.path() / "cmdline");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.find(cluster.string()), std::string::npos) << process.path() << " still runs";
  }
}

// The same run without a scheduler: GNU parallel on this machine, 4 tiles
// at a time.
TEST(ParallelTiles, TheScriptRunsEveryTileAndMosaicsThemToTheWholeRun) {
  test::TempDrives temp;
  const std::map<std::string, std::string> env = {{"KARVEL_CLI", test::KarvelCliPath()},
                                                  {"KARVEL_DRIVES", (temp.Root() / "demo" / "drives").string()},
                                                  {"KARVEL_MOSAIC_OPTIONS", "--cog"}};
  const std::string cli = test::KarvelCliPath();
  ASSERT_EQ(test::RunProgram(cli, {"demo", "--sliced", (temp.Root() / "demo").string()}, {}, env).status, 0);
  const fs::path job = temp.Root() / "demo.job";
  test::WriteFileText(job, test::kDemoJob);
  const ProgramRun whole =
      test::RunProgram(cli, {"slice", job.string(), "--export", "volume", "--out", (temp.Root() / "whole").string()}, {}, env);
  ASSERT_EQ(whole.status, 0) << whole.err;
  const fs::path out = temp.Root() / "tiles";
  const fs::path script = test::SourceRoot() / "scripts" / "slice-tiles-parallel.sh";
  // Has to run before the plan is made below: it checks that the script refuses a job without one,
  // with status 3.
  const ProgramRun unplanned = test::RunProgram(script.string(), {job.string(), out.string()}, {}, env);
  EXPECT_EQ(unplanned.status, 3);
  EXPECT_NE(unplanned.err.find("no plan beside"), std::string::npos) << unplanned.err;

  // 3x2 makes six tiles, more than the four that run at a time, so some have to wait for a free
  // place.
  ASSERT_EQ(test::RunProgram(cli, {"tiles", job.string(), "--plan", "--tiles", "3x2"}, {}, env).status, 0);
  const ProgramRun run = test::RunProgram(script.string(), {job.string(), out.string(), "-j", "4"}, {}, env);
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  const std::vector<float> expected = test::ReadBands(temp.Root() / "whole" / "DEMO_volume.tif");
  ASSERT_EQ(expected.size(), 81u * 47u * 20u);
  // Both forms of the mosaic, the .vrt and the .tif, must hold the same values as the whole run,
  // compared exactly.
  EXPECT_EQ(test::ReadBands(out / "DEMO_volume.vrt"), expected);
  EXPECT_EQ(test::ReadBands(out / "DEMO_volume.tif"), expected);

  // A tile that fails leaves the set unmosaicked, and says so.
  fs::remove_all(out);
  fs::create_directories(out);
  // tile.txt becomes a folder, so it cannot be opened for writing as a file. The folder inside
  // keeps it from being removed as an empty one. With 3x2 tiles, 2,1 is the last index, and the
  // other five are left unblocked.
  fs::create_directories(out / "tile_2_1" / "tile.txt" / "blocked");  // its record cannot be written
  const ProgramRun failed = test::RunProgram(script.string(), {job.string(), out.string()}, {}, env);
  EXPECT_EQ(failed.status, 4);
  EXPECT_NE(failed.err.find("1 tile(s) failed"), std::string::npos) << failed.err;
  EXPECT_FALSE(fs::exists(out / "DEMO_volume.vrt"));
}

}  // namespace
}  // namespace karvel
