/*
 * Writes small shell scripts into the current folder, starts them through RunProgramAndWait and
 * checks the outcome it returns. Evidence comes from two sides: the script's exit status in the
 * outcome, and the arguments.txt it leaves behind. The scripts and that file share the current
 * folder, so each test sets up a TempDrives first.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ReadFileText;
using test::TempDrives;
using test::WriteFileText;

// An executable script in the current folder that writes its arguments,
// one a line, to "arguments.txt" and exits with `status`.
void WriteRecorder(const fs::path& path, int status) {
  // The quoted "$@" keeps each argument whole, and an empty argument still gives an empty line.
  WriteFileText(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > arguments.txt\nexit " + std::to_string(status) + "\n");
  fs::permissions(path, fs::perms::owner_all);
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningTestProgram) {
  const std::string folder = ExecutableFolder();
  // With an empty folder the next check would look for platform_tests in the current folder
  // instead.
  ASSERT_FALSE(folder.empty());
  EXPECT_TRUE(fs::exists(fs::path(folder) / "platform_tests"));
}

TEST(RunProgramAndWait, HandsEveryArgumentOverUnchangedAndWaits) {
  TempDrives drives;
  WriteRecorder(fs::current_path() / "recorder", 4);
  // A shell would split the second argument at the semicolon, run the third and could drop the
  // empty last one.
  const std::vector<std::string> args = {"C:\\out dir\\converter.cmd", "a; touch HACKED", "$(touch HACKED)", ""};
  const ProgramOutcome outcome = RunProgramAndWait((fs::current_path() / "recorder").string(), args);
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitStatus, 4);
  EXPECT_EQ(ReadFileText("arguments.txt"), "C:\\out dir\\converter.cmd\na; touch HACKED\n$(touch HACKED)\n\n");
  EXPECT_FALSE(fs::exists("HACKED"));
}

TEST(RunProgramAndWait, ABareNameIsRunFromTheCurrentFolderOnly) {
  TempDrives drives;
  EXPECT_FALSE(RunProgramAndWait("sh", {"-c", "true"}).started) << "PATH is not searched";
  WriteRecorder(fs::current_path() / "recorder", 0);
  const ProgramOutcome outcome = RunProgramAndWait("recorder", {"x"});
  EXPECT_TRUE(outcome.started);
  EXPECT_EQ(outcome.exitStatus, 0);
}

TEST(RunProgramAndWait, AProgramThatCannotStartIsReported) {
  TempDrives drives;
  EXPECT_FALSE(RunProgramAndWait((fs::current_path() / "missing").string(), {}).started);
  // Written without the execute permission that WriteRecorder sets, so the file exists but cannot
  // be started.
  WriteFileText(fs::current_path() / "not-executable", "#!/bin/sh\n");
  EXPECT_FALSE(RunProgramAndWait((fs::current_path() / "not-executable").string(), {}).started);
}

// Cancel while a program runs: it gets SIGTERM and the wait ends; a program
// that ends by itself is not stopped.
TEST(RunProgramAndWait, KeepGoingFalseStopsTheProgram) {
  TempDrives drives;
  const fs::path sleeper = fs::current_path() / "sleeper";
  // exec puts sleep in the shell's own process, so the signal ends sleep itself rather than a
  // shell that leaves it running.
  WriteFileText(sleeper, "#!/bin/sh\nexec sleep 60\n");
  fs::permissions(sleeper, fs::perms::owner_all);
  int asked = 0;
  // Answers true twice and false on the third call; the count of 3 below shows it is not asked
  // again.
  const ProgramOutcome stopped = RunProgramAndWait(sleeper.string(), {}, [&] { return ++asked < 3; });
  EXPECT_TRUE(stopped.started);
  EXPECT_TRUE(stopped.stopped);
  EXPECT_EQ(stopped.exitStatus, -1) << "ended by the signal";
  EXPECT_EQ(asked, 3);

  WriteRecorder(fs::current_path() / "recorder", 5);
  const ProgramOutcome ended = RunProgramAndWait((fs::current_path() / "recorder").string(), {}, [] { return true; });
  EXPECT_FALSE(ended.stopped);
  EXPECT_EQ(ended.exitStatus, 5);
}

}  // namespace
}  // namespace karvel
