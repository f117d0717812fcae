/*
 * Guards and tidies the folder a command writes into: LockHolder's text names this process, and
 * the notices about waiting or removed files go to standard error.
 */
#include "tools/output_lock.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/path.h"
#include "platform/temporary_names.h"

namespace karvel::cli {

std::string LockHolder(const char* command) {
  return std::string("karvel-cli ") + command + " (process " + std::to_string(::getpid()) + ")";
}

void RemoveStaleTemporariesBeside(const std::string& output) {
  // The parent folder is what gets searched, so for out/a.dzt that is out; an empty note prints
  // nothing.
  const std::string note =
      StaleTemporariesNote(RemoveStaleTemporaries(std::filesystem::path(ResolvePath(output)).parent_path().string()));
  if (!note.empty()) std::fprintf(stderr, "karvel-cli: %s\n", note.c_str());
}

bool LockOutputFolder(FolderLock& lock, const std::string& folder, bool noWait) {
  // Lock is told whether to wait, hence the negation; the callback only reports the holder.
  const FolderLock::Outcome outcome = lock.Lock(!noWait, [&](const std::string& other) {
    if (noWait) {
      std::fprintf(stderr, "karvel-cli: %s is writing into %s; not waiting (--no-wait)\n", other.c_str(),
                   folder.c_str());
    } else {
      std::fprintf(stderr, "karvel-cli: waiting for %s, which is writing into %s\n", other.c_str(), folder.c_str());
    }
  });
  return outcome != FolderLock::Outcome::kHeld;
}

}  // namespace karvel::cli
