/*
 * Exercises an output that collects its text under a temporary name and takes over the target's
 * name on Commit(). The tests write through the raw FILE*, then compare the target's contents and
 * count the folder's entries, so a temporary left there shows up as one entry too many. The order
 * is open, write, optionally Finish(), then Commit(); an output destroyed without a commit must
 * leave the target as it was.
 */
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

}  // namespace
}  // namespace karvel
