// One writer at a time for the outputs of one folder: an flock() on the lock
// file ".karvel.lock" in it, which also names the run holding it, so that a
// second run writing the same set waits (or refuses) and says for whom.
// The lock ends with the process, however it ends; a run that ends in order
// removes the lock file.
#pragma once

#include <functional>
#include <string>

namespace karvel {

class FolderLock {
 public:
  enum class Outcome {
    kLocked,    // this run holds the folder
    kHeld,      // another run holds it, and we were not to wait
    kNoLockFile // the lock file cannot be made (the run goes on unlocked)
  };

  // `holder` describes this run to others ("karvel-cli slice, process 42").
  FolderLock(std::string folder, std::string holder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the lock on the native folder. When another run holds it,
  // `waiting` is told who (its description, or "another run") and, with
  // `wait`, the call waits for it; without, it returns kHeld at once.
  Outcome Lock(bool wait, const std::function<void(const std::string& other)>& waiting);

 private:
  std::string folder_;
  std::string holder_;
  std::string path_;  // the lock file
  int fd_ = -1;
};

}  // namespace karvel
