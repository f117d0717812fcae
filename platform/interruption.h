// A command-line program stopped by SIGINT (Ctrl-C) or SIGTERM ends as a
// cancelled operation does: its temporary files are removed, the files they
// would have replaced stay as they were, and it exits with 128 + the
// signal's number (130, 143).
#pragma once

#include <functional>
#include <mutex>
#include <string>

namespace karvel {

// Blocks SIGINT and SIGTERM in the calling thread and in every thread it
// starts later, and starts a thread that waits for them. Call first in
// main(), before any other thread exists. `program` starts the note on the
// standard error ("karvel-cli: stopped by SIGINT").
void StopCleanlyOnSignals(const char* program);

// Temporary files and folders to remove should the program be stopped;
// AtomicOutput and StagingFolder register theirs while they exist. Creation
// runs `create` (which makes one and returns its path, "" when it made none)
// under the lock a stop takes, so that a stop arriving between making and
// registering cannot leave the temporary behind.
std::string CreateRegisteredTemporary(const std::function<std::string()>& create);
void UnregisterTemporary(const std::string& path);

// While one is held, a stop waits: files that belong together (a slice set)
// are moved into place all or none.
class UninterruptedSection {
 public:
  UninterruptedSection();
  ~UninterruptedSection();
  UninterruptedSection(const UninterruptedSection&) = delete;
  UninterruptedSection& operator=(const UninterruptedSection&) = delete;
};

}  // namespace karvel
