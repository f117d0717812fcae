// Two runs writing one slice set: the second waits for the first (or, with
// --no-wait, refuses) and says whom it waits for; the set is then one run's.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/folder_lock.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// Each test starts with the demo survey processed and a job file ready, but no LOCKED slices yet,
// so any that appear come from the runs under test.
class SliceLock : public ::testing::Test {
 protected:
  // A failed ASSERT here makes googletest skip the test body, so no test runs on a half-made
  // survey.
  void SetUp() override {
    const test::ProgramRun demo = test::RunProgram(test::KarvelCliPath(), {"demo", (temp.Root() / "demo").string()});
    ASSERT_EQ(demo.status, 0) << demo.err;
    const test::ProgramRun workflow = test::RunProgram(
        test::KarvelPath(), {"--script", (test::SourceRoot() / "scripts" / "workflow.script").string()}, {}, Env());
    ASSERT_EQ(workflow.status, 0) << workflow.err;
    // The demo's slices, into the working folder.
    test::WriteFileText(job,
                        "data_directory = C:\\GPR_working\\\nout_name = LOCKED\nX_columns = 81\nY_rows = 47\n"
                        "Z_first = 0\nZ_last = 40\nZ_layers = 20\n");
  }
  std::map<std::string, std::string> Env() const { return {{"KARVEL_DRIVES", drives.string()}}; }
  std::vector<std::string> Slice(bool noWait) const {
    std::vector<std::string> args = {"slice", job.string()};
    if (noWait) args.push_back("--no-wait");
    return args;
  }
  // Whether the set exports whole.
  bool SetReadsWhole() const {
    // The export fails when a slice listed in the INF file is missing, so status 0 serves as the
    // check that the set is complete.
    const test::ProgramRun run = test::RunProgram(
        test::KarvelCliPath(), {"export", "c:\\GPR_working\\LOCKED.INF", (temp.Root() / "gis").string(), "--format",
                                "volume"},
        {}, Env());
    return run.status == 0;
  }

  // Declared first because the paths below are built from it.
  test::TempDrives temp;
  const fs::path drives = temp.Root() / "demo" / "drives";
  const fs::path working = drives / "c" / "GPR_working";
  const fs::path job = temp.Root() / "locked.job";
};

TEST_F(SliceLock, ASecondRunWaitsForTheFolderOrRefusesWithNoWait) {
  // The test itself plays the first run by holding the lock in its own process. The text given
  // here is what the other program must quote as the holder. The pointer lets the lock be released
  // in mid-test.
  auto held = std::make_unique<FolderLock>(working.string(), "the first run (process 1)");
  ASSERT_EQ(held->Lock(false, [](const std::string&) {}), FolderLock::Outcome::kLocked);

  const test::ProgramRun refused = test::RunProgram(test::KarvelCliPath(), Slice(true), {}, Env());
  EXPECT_EQ(refused.status, 3) << refused.err;
  EXPECT_NE(refused.err.find("karvel-cli: the first run (process 1) is writing into " + working.string() +
                             "; not waiting (--no-wait)\n"),
            std::string::npos)
      << refused.err;
  // The refusal has to come before anything of the set is written.
  EXPECT_FALSE(fs::exists(working / "LOCKED.INF"));

  // Started in the background, since this run cannot end before the test lets go of the folder.
  test::StartedProgram waiting(test::KarvelCliPath(), Slice(false), {}, Env());
  const std::string message =
      "karvel-cli: waiting for the first run (process 1), which is writing into " + working.string() + "\n";
  bool said = false;
  // Polls for up to about a minute and stops as soon as the message appears. Releasing the lock
  // earlier could let the run start without ever having waited.
  for (int i = 0; i < 60000 && !said; ++i) {
    said = waiting.ErrSoFar().find(message) != std::string::npos;
    if (!said) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // An EXPECT, so that after a failure the test still releases the lock and collects the program.
  EXPECT_TRUE(said) << waiting.ErrSoFar();
  EXPECT_FALSE(fs::exists(working / "LOCKED01.TXT")) << "nothing is written while the folder is held";
  // Must come before `Wait()`: the program waits for the lock, and the test would wait for the
  // program.
  held.reset();
  const test::ProgramRun run = waiting.Wait();
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(SetReadsWhole());
}

// Nothing is held here and either run may get the folder first, so the checks do not depend on the
// order.
TEST_F(SliceLock, TwoRunsAtOnceBothCompleteAndLeaveOneWholeSet) {
  test::StartedProgram first(test::KarvelCliPath(), Slice(false), {}, Env());
  test::StartedProgram second(test::KarvelCliPath(), Slice(false), {}, Env());
  const test::ProgramRun a = first.Wait(), b = second.Wait();
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(b.status, 0) << b.err;
  EXPECT_TRUE(SetReadsWhole());
  // Of the names that start with a dot, just the lock file may stay; any other counts as a
  // leftover of the runs.
  for (const auto& entry : fs::directory_iterator(working)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name[0] != '.' || name == ".karvel.lock") << name << " left behind";
  }
}

}  // namespace
}  // namespace karvel
