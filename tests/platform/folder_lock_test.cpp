#include "platform/folder_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// A run that ends removes the lock file; one that waited for it holds the
// lock on the file the name then stands for, so a third run still finds the
// folder taken.
TEST(FolderLock, TheLockFileGoesWithTheRunAndAWaitingRunStillExcludesTheNext) {
  test::TempDrives temp;
  const std::string folder = temp.Root().string();
  const fs::path lockFile = temp.Root() / ".karvel.lock";
  auto first = std::make_unique<FolderLock>(folder, "first");
  ASSERT_EQ(first->Lock(false, [](const std::string&) {}), FolderLock::Outcome::kLocked);
  EXPECT_TRUE(fs::exists(lockFile));

  FolderLock second(folder, "second");
  std::string waitedFor;
  std::atomic<bool> told = false;
  FolderLock::Outcome secondOutcome = FolderLock::Outcome::kNoLockFile;
  std::thread waiting([&] {
    secondOutcome = second.Lock(true, [&](const std::string& other) {
      waitedFor = other;
      told = true;
    });
  });
  while (!told) std::this_thread::yield();
  first.reset();
  waiting.join();
  EXPECT_EQ(secondOutcome, FolderLock::Outcome::kLocked);
  EXPECT_EQ(waitedFor, "first");

  FolderLock third(folder, "third");
  std::string holder;
  EXPECT_EQ(third.Lock(false, [&](const std::string& other) { holder = other; }), FolderLock::Outcome::kHeld);
  EXPECT_EQ(holder, "second");
}

TEST(FolderLock, ARunThatEndsLeavesNoLockFile) {
  test::TempDrives temp;
  {
    FolderLock lock(temp.Root().string(), "run");
    ASSERT_EQ(lock.Lock(false, [](const std::string&) {}), FolderLock::Outcome::kLocked);
  }
  EXPECT_FALSE(fs::exists(temp.Root() / ".karvel.lock"));
}

}  // namespace
}  // namespace karvel
