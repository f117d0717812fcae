/*
 * Checks how temporary output files are named and which of them a cleanup may delete. The name
 * carries the writer's process id, so RemoveStaleTemporaries can tell the leftovers of an ended
 * process from files still being written. The tests use the ids of this process, its parent and a
 * child that has already ended.
 */
#include "platform/temporary_names.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/atomic_output.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stdio flushing that the child inherited from the test
  // program.
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  // The child has been waited for, so not even a zombie still holds this id.
  return child;
}

TEST(TemporaryNames, AnOutputIsWrittenUnderAHiddenNameWithItsWritersId) {
  const fs::path dir = fs::temp_directory_path() / ("karvel_temporaries_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  {
    AtomicOutput out((dir / "SLICE01.TXT").string(), "wb");
    ASSERT_TRUE(out.is_open());
    const std::string name = fs::path(out.staging_path()).filename().string();
    const std::string head = ".SLICE01.TXT.karvel-" + std::to_string(::getpid()) + "-";
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(name.rfind(head, 0), 0u) << name;
    EXPECT_EQ(name.size(), head.size() + 6) << name;
    // A live writer's file is never taken for a leftover.
    EXPECT_TRUE(RemoveStaleTemporaries(dir.string()).empty());
    EXPECT_TRUE(fs::exists(out.staging_path()));
  }
  fs::remove_all(dir);
}

TEST(TemporaryNames, OnlyTheTemporariesOfEndedProcessesAreRemoved) {
  const fs::path dir = fs::temp_directory_path() / ("karvel_stale_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string ended = std::to_string(EndedProcess());
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {".A.TXT.karvel-" + ended + "-x1Y2z3", true},
      {".B.INF.karvel-" + ended + "-000000", true},
      {".A.TXT.karvel-" + std::to_string(::getpid()) + "-x1Y2z3", false},   // this process
      {".A.TXT.karvel-" + std::to_string(::getppid()) + "-x1Y2z3", false},  // a live one
      {"A.TXT.karvel-" + ended + "-x1Y2z3", false},                         // not hidden
      {".A.TXT.karvel-" + ended + "-x1Y2", false},                          // not mkstemp's six
      {".A.TXT.karvel-" + ended + "x-x1Y2z3", false},                       // no process id
      {".A.TXT.karvel--x1Y2z3", false},
      {".A.TXT.XXXXXX", false},
  };
  for (const auto& c : cases) std::ofstream(dir / c.name) << "x";
  // "folder" has six characters, so the name fits the pattern of a leftover and only being a
  // directory spares it.
  fs::create_directory(dir / (".F.karvel-" + ended + "-folder"));
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    if (c.removed) expected.push_back(c.name);
  }
  // The lists are compared in order, so the removed names have to come back sorted.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(RemoveStaleTemporaries(dir.string()), expected);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
  EXPECT_TRUE(fs::exists(dir / (".F.karvel-" + ended + "-folder")));
  // Two rows of the table are marked as removed, hence the count of 2 and both names in sorted
  // order.
  EXPECT_EQ(StaleTemporariesNote(expected), "Removed 2 temporary files left by a stopped run: " + expected[0] + ", " +
                                                expected[1]);
  EXPECT_EQ(StaleTemporariesNote({}), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace karvel
