// The diagnostic log's writer: queued writes in order, through a bounded
// queue, into a file that holds nothing of an earlier run's text.
#include "core/slice/log/slice_log.h"

#include <gtest/gtest.h>

#include <sys/uio.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/parallel/parallel_for.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

TEST(SliceLog, QueuedWritesArriveInOrderWhenTheyOverrunTheQueueBound) {
  test::TempDrives drives;
  const std::filesystem::path path = drives.Drive() / "GPR_OUTPUT" / "output.txt";
  test::WriteFileText(path, std::string(5000, '#'));
  std::string expected;
  {
    SliceLog log;
    ASSERT_TRUE(log.IsOpen());
    for (int i = 0; i < 200; ++i) {
      const std::string line = std::to_string(i) + "\r\n";
      expected += line;
      // Each write claims far more storage than the queue holds, so the
      // caller waits for the log's thread again and again.
      log.Queue([line](LogOutput& out) { out.Write(line.data(), line.size()); }, std::size_t{64} << 20);
    }
    EXPECT_TRUE(log.Close());
  }
  EXPECT_EQ(test::ReadFileText(path), expected);
}

// While the log's thread writes, parallel work leaves it a core; the core
// comes back when the write is done.
TEST(SliceLog, AWriteInProgressKeepsACoreFromParallelWork) {
  test::TempDrives drives;
  std::filesystem::create_directories(drives.Drive() / "GPR_OUTPUT");
  const unsigned all = ParallelThreads();
  unsigned duringWrite = 0;
  {
    SliceLog log;
    ASSERT_TRUE(log.IsOpen());
    log.Queue([&](LogOutput&) { duringWrite = ParallelThreads(); });
    EXPECT_TRUE(log.Close());
  }
  EXPECT_EQ(duringWrite, all > 1 ? all - 1 : 1);
  EXPECT_EQ(ParallelThreads(), all);
}

TEST(SliceLog, GatheredPiecesAreWrittenWholeAndInOrder) {
  test::TempDrives drives;
  std::filesystem::create_directories(drives.Drive() / "GPR_OUTPUT");
  const std::filesystem::path path = drives.Drive() / "GPR_OUTPUT" / "output.txt";
  // More pieces than one system call takes, some of them empty.
  std::vector<std::string> parts;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    parts.push_back(i % 7 == 0 ? std::string() : std::string(static_cast<std::size_t>(i % 50), 'a' + i % 26));
    expected += parts.back();
  }
  {
    SliceLog log;
    log.Queue([&parts](LogOutput& out) {
      std::vector<iovec> pieces;
      for (std::string& part : parts) pieces.push_back({part.data(), part.size()});
      out.Write(pieces.data(), pieces.size());
    });
    EXPECT_TRUE(log.Close());
  }
  EXPECT_EQ(test::ReadFileText(path), expected);
}

// An earlier run's log is replaced by a new file with its permissions, its
// storage given back beside the writes; one of several hard links is emptied
// in place instead, so every name shows the new text.
TEST(SliceLog, AnEarlierRunsFileGivesWayToTheNewText) {
  struct Case {
    const char* name;
    bool hardLink;
  };
  for (const Case& c : {Case{"a file of its own", false}, Case{"one of two hard links", true}}) {
    test::TempDrives drives;
    const std::filesystem::path folder = drives.Drive() / "GPR_OUTPUT";
    const std::filesystem::path path = folder / "output.txt";
    std::filesystem::create_directories(folder);
    test::WriteFileText(path, std::string(100000, '#'));
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read);
    if (c.hardLink) std::filesystem::create_hard_link(path, folder / "other.txt");
    {
      SliceLog log;
      ASSERT_TRUE(log.IsOpen()) << c.name;
      log.Queue([](LogOutput& out) { out.Write("new\r\n", 5); });
      EXPECT_TRUE(log.Close()) << c.name;
    }
    EXPECT_EQ(test::ReadFileText(path), "new\r\n") << c.name;
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read)
        << c.name;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    if (c.hardLink) {
      EXPECT_EQ(test::ReadFileText(folder / "other.txt"), "new\r\n") << c.name;
      EXPECT_EQ(names, (std::vector<std::string>{"other.txt", "output.txt"})) << c.name;
    } else {
      EXPECT_EQ(names, std::vector<std::string>{"output.txt"}) << c.name;  // no temporary file left
    }
  }
}

TEST(SliceLog, AFailedWriteIsReportedAtClose) {
  test::TempDrives drives;
  std::filesystem::create_directories(drives.Drive() / "GPR_OUTPUT");
  std::filesystem::create_symlink("/dev/full", drives.Drive() / "GPR_OUTPUT" / "output.txt");
  SliceLog log;
  ASSERT_TRUE(log.IsOpen());
  log.Queue([](LogOutput& out) { out.Write("text", 4); });
  EXPECT_FALSE(log.Close());
}

TEST(SliceLog, WithoutAFolderThereIsNoLogAndNothingFails) {
  test::TempDrives drives;
  std::filesystem::remove_all(drives.Drive() / "GPR_OUTPUT");
  SliceLog log;
  EXPECT_FALSE(log.IsOpen());
  log.Queue([](LogOutput&) { ADD_FAILURE() << "no write without a log"; });
  EXPECT_TRUE(log.Close());
}

}  // namespace
}  // namespace karvel
