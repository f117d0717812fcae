#include "platform/atomic_output.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace karvel {
namespace {

namespace fs = std::filesystem;

class AtomicOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps two test programs running at once out of each other's folder. Tests
    // within one process share the name, hence the clearing before each one.
    dir_ = fs::temp_directory_path() / ("karvel_atomic_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Writes `text` through one atomic output, as each file of a set is written.
  static void WriteFile(const fs::path& path, const std::string& text) {
    AtomicOutput out(path.string(), "wb");
    ASSERT_TRUE(out.is_open());
    std::fputs(text.c_str(), out.file());
    ASSERT_TRUE(out.Commit());
  }
  size_t EntryCount() { return std::distance(fs::directory_iterator(dir_), fs::directory_iterator()); }

  fs::path dir_;
};

TEST_F(AtomicOutputTest, CommitReplacesTheFileOnlyWhenComplete) {
  const fs::path target = dir_ / "out.txt";
  std::ofstream(target) << "old";
  {
    AtomicOutput out(target.string(), "wb");
    ASSERT_TRUE(out.is_open());
    std::fputs("new", out.file());
    EXPECT_EQ(Read(target), "old");  // not visible before the commit
    EXPECT_TRUE(out.Commit());
  }
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(EntryCount(), 1u);
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  // Holds under a umask that leaves the group its read bit, as 022 does: 0666 becomes 0644. A
  // umask of 077 would fail this line.
  EXPECT_NE(info.st_mode & S_IRGRP, 0u) << "mode of a plain fopen(), not mkstemp's 0600";
}

TEST_F(AtomicOutputTest, AbandonedOrDestroyedOutputLeavesTheOldFileAndNoTemporary) {
  const fs::path target = dir_ / "out.txt";
  std::ofstream(target) << "old";
  {
    // No Commit() in this scope, so the closing brace runs the destructor with a half-written
    // file.
    AtomicOutput out(target.string(), "wb");
    std::fputs("half", out.file());
  }
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicOutputTest, FinishedFileWaitsUnderItsTemporaryNameUntilCommitted) {
  const fs::path target = dir_ / "out.txt";
  std::ofstream(target) << "old";
  AtomicOutput out(target.string(), "wb");
  std::fputs("new", out.file());
  ASSERT_TRUE(out.Finish());
  // Finish() gives up the stream but not the file: the text has to be flushed by now, since it is
  // read back below through the staging path.
  EXPECT_EQ(out.file(), nullptr);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Read(out.staging_path()), "new");
  EXPECT_TRUE(out.Commit());
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(EntryCount(), 1u);
  EXPECT_FALSE(out.Commit()) << "nothing left to move";
}

TEST_F(AtomicOutputTest, FinishedButAbandonedFileLeavesTheOldFile) {
  const fs::path target = dir_ / "out.txt";
  std::ofstream(target) << "old";
  {
    AtomicOutput out(target.string(), "wb");
    std::fputs("new", out.file());
    ASSERT_TRUE(out.Finish());
  }
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicOutputTest, FolderThatDoesNotExistFailsToOpen) {
  AtomicOutput out((dir_ / "missing" / "out.txt").string(), "wb");
  EXPECT_FALSE(out.is_open());
  EXPECT_FALSE(out.Commit());
}

TEST_F(AtomicOutputTest, FailedWriteIsReportedAndRemovesTheTemporary) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // A stream whose writes fail: the commit must say so and leave nothing.
  const fs::path target = dir_ / "out.txt";
  AtomicOutput out(target.string(), "wb");
  ASSERT_TRUE(out.is_open());
  // freopen() reuses the same FILE object, so the pointer held by `out` stays valid while its
  // writes now go to the full device. The short text fits the stdio buffer, so the failure appears
  // only when Commit() flushes or closes.
  std::FILE* full = std::freopen("/dev/full", "wb", out.file());
  ASSERT_NE(full, nullptr);
  std::fputs("text", full);
  EXPECT_FALSE(out.Commit());
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(EntryCount(), 0u);
}

// The files of one operation: all in place when the set commits, none when
// it closes without (a cancelled operation), and a file moved in the
// meantime lands where it was moved to.
TEST_F(AtomicOutputTest, AnOutputSetMovesItsFilesIntoPlaceAllOrNone) {
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "closed without");
    std::ofstream(dir_ / "a.txt") << "old a";
    std::ofstream(dir_ / "b.txt") << "old b";
    std::ofstream(dir_ / "c.txt") << "old c";
    {
      OutputSet set;
      WriteFile(dir_ / "a.txt", "first a");
      WriteFile(dir_ / "a.txt", "new a");  // the last version counts
      WriteFile(dir_ / "b.tmp", "new b");
      {
        OutputSet inner;  // inside another set: adds to it
        WriteFile(dir_ / "c.txt", "new c");
        ASSERT_TRUE(inner.Commit());
      }
      EXPECT_EQ(Read(dir_ / "c.txt"), "old c");
      ASSERT_TRUE(MoveFileReplace((dir_ / "b.tmp").string(), (dir_ / "b.txt").string()));
      EXPECT_EQ(Read(dir_ / "a.txt"), "old a");
      EXPECT_EQ(EntryCount(), 6u) << "three destinations and three held files";
      if (commit) {
        EXPECT_TRUE(set.Commit());
      }
    }
    EXPECT_EQ(Read(dir_ / "a.txt"), commit ? "new a" : "old a");
    EXPECT_EQ(Read(dir_ / "b.txt"), commit ? "new b" : "old b");
    EXPECT_EQ(Read(dir_ / "c.txt"), commit ? "new c" : "old c");
    EXPECT_EQ(EntryCount(), 3u) << "no temporary and no b.tmp left";
  }
  // With no set open, files go into place as they commit.
  WriteFile(dir_ / "a.txt", "at once");
  EXPECT_EQ(Read(dir_ / "a.txt"), "at once");
}

// A file whose destination became a folder meanwhile cannot be moved: the
// set says so, moves the others, and leaves no temporary.
TEST_F(AtomicOutputTest, AnOutputSetMovesTheOthersWhenOneCannotBeMoved) {
  OutputSet set;
  for (const char* name : {"a.txt", "b.txt"}) {
    AtomicOutput out((dir_ / name).string(), "wb");
    ASSERT_TRUE(out.is_open());
    std::fputs("new", out.file());
    ASSERT_TRUE(out.Commit());
  }
  fs::create_directories(dir_ / "a.txt" / "inside");
  EXPECT_FALSE(set.Commit());
  EXPECT_TRUE(fs::is_directory(dir_ / "a.txt"));
  EXPECT_EQ(Read(dir_ / "b.txt"), "new");
  EXPECT_EQ(EntryCount(), 2u);
}

// A file made stale by an operation goes when the operation's files go into
// place, in its turn: never while the set may still be closed without them.
TEST_F(AtomicOutputTest, ARemovalInTurnWaitsForTheOutputSet) {
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "closed without");
    std::ofstream(dir_ / "stale.elv") << "old";
    std::ofstream(dir_ / "rewritten.txt") << "old";
    {
      OutputSet set;
      EXPECT_TRUE(RemoveFileInTurn((dir_ / "stale.elv").string()));
      EXPECT_TRUE(RemoveFileInTurn((dir_ / "absent.elv").string()));
      EXPECT_TRUE(RemoveFileInTurn((dir_ / "rewritten.txt").string()));
      WriteFile(dir_ / "rewritten.txt", "new");  // written after its removal: the file stays
      EXPECT_EQ(Read(dir_ / "stale.elv"), "old");
      if (commit) {
        EXPECT_TRUE(set.Commit());
      }
    }
    EXPECT_EQ(fs::exists(dir_ / "stale.elv"), !commit);
    EXPECT_EQ(Read(dir_ / "rewritten.txt"), commit ? "new" : "old");
    EXPECT_EQ(EntryCount(), commit ? 1u : 2u) << "no temporary left";
  }
  // With no set open the file goes at once; a folder is never removed.
  std::ofstream(dir_ / "stale.elv") << "old";
  EXPECT_TRUE(RemoveFileInTurn((dir_ / "stale.elv").string()));
  EXPECT_FALSE(fs::exists(dir_ / "stale.elv"));
  fs::create_directory(dir_ / "folder.elv");
  EXPECT_FALSE(RemoveFileInTurn((dir_ / "folder.elv").string()));
  OutputSet set;
  EXPECT_FALSE(RemoveFileInTurn((dir_ / "folder.elv").string()));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.elv"));
}

}  // namespace
}  // namespace karvel
