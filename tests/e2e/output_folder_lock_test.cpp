// Two runs writing into one folder: while another run holds the folder's
// lock, karvel-cli nav, export, draw and convert wait for it, saying whom
// they wait for, and write nothing until it ends; with --no-wait they refuse.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/folder_lock.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// One command to run against a held folder. args builds its command line from the survey folder
// and an output folder; the lambdas capture nothing, so they convert to this plain function
// pointer.
struct LockCase {
  const char* command;
  std::vector<std::string> (*args)(const fs::path& data, const fs::path& out);
  bool intoData;       // writes into the survey's folder rather than `out`
  const char* output;  // a file the run writes there
};

const LockCase kCases[] = {
    {"nav", [](const fs::path& data, const fs::path&) -> std::vector<std::string> {
       return {"nav", "--from", "csv", data.string(), "1", "24"};
     },
     true, "FILE7.MRK"},
    {"export", [](const fs::path& data, const fs::path& out) -> std::vector<std::string> {
       return {"export", (data / "POSITIONS.INF").string(), out.string(), "--format", "volume"};
     },
     false, "POSITIONS_volume.tif"},
    {"draw", [](const fs::path& data, const fs::path& out) -> std::vector<std::string> {
       return {"draw", out.string(), (data / "POSITIONS.INF").string()};
     },
     false, "all_slices.png"},
    {"convert", [](const fs::path& data, const fs::path& out) -> std::vector<std::string> {
       return {"convert", (data / "FILE1.DZT").string(), (out / "FILE1.DZT").string()};
     },
     false, "FILE1.DZT"},
};

// Each command runs twice against a lock held by the test process itself: once with --no-wait,
// which must refuse, and once without, which must wait and then finish.
TEST(OutputFolderLock, ASecondWriterWaitsForTheFolderOrRefusesWithNoWait) {
  test::TempDrives temp;
  const test::ProgramRun demo = test::RunProgram(test::KarvelCliPath(), {"demo", "--positions", (temp.Root() / "demo").string()});
  // Every case reads its input from this demo survey, so without it there is nothing to go on
  // with.
  ASSERT_EQ(demo.status, 0) << demo.err;
  const fs::path data = temp.Root() / "demo" / "drives" / "c" / "GPR_Data";
  for (const LockCase& c : kCases) {
    SCOPED_TRACE(c.command);
    const fs::path out = temp.MakeDir(std::string("out_") + c.command);
    const fs::path folder = c.intoData ? data : out;
    // The survey's folder may already hold the output, which would spoil the checks below that
    // nothing has been written.
    fs::remove(folder / c.output);
    // The description given here is the text that both messages quote. The pointer lets the test
    // release the lock at a chosen moment.
    auto held = std::make_unique<FolderLock>(folder.string(), "the first run (process 1)");
    ASSERT_EQ(held->Lock(false, [](const std::string&) {}), FolderLock::Outcome::kLocked);

    std::vector<std::string> args = c.args(data, out);
    args.push_back("--no-wait");
    const test::ProgramRun refused = test::RunProgram(test::KarvelCliPath(), args);
    EXPECT_EQ(refused.status, 3) << refused.err;
    EXPECT_NE(refused.err.find("karvel-cli: the first run (process 1) is writing into " + folder.string() +
                               "; not waiting (--no-wait)\n"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(folder / c.output));

    // Drops --no-wait, so the second run has otherwise the same command line.
    args.pop_back();
    test::StartedProgram waiting(test::KarvelCliPath(), args);
    const std::string message =
        "karvel-cli: waiting for the first run (process 1), which is writing into " + folder.string() + "\n";
    bool said = false;
    // Polls the running program's error output, with 60000 tries of at least 1 ms each, so about a
    // minute or more before giving up.
    for (int i = 0; i < 60000 && !said; ++i) {
      said = waiting.ErrSoFar().find(message) != std::string::npos;
      if (!said) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // An EXPECT rather than an ASSERT, so that a failure still goes on to release the lock and
    // collect the program.
    EXPECT_TRUE(said) << waiting.ErrSoFar();
    EXPECT_FALSE(fs::exists(folder / c.output)) << "nothing is written while the folder is held";
    // Must come before Wait(): the program waits for this lock, so waiting for the program first
    // would leave both stuck.
    held.reset();
    const test::ProgramRun run = waiting.Wait();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(folder / c.output)) << run.out << run.err;
  }
}

}  // namespace
}  // namespace karvel
