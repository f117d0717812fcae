// What a karvel-cli command does to the folder it writes into first: takes
// the lock on it, so that two runs never mix their files there, and removes
// the temporary files of runs that were killed.
#pragma once

#include <string>

#include "platform/folder_lock.h"

namespace karvel::cli {

// Locks the native folder `folder` for `command` ("slice"), waiting for a
// run that holds it unless `noWait`, and telling the standard error whom it
// waits for. False when the folder is held and `noWait` (said as well).
bool LockOutputFolder(FolderLock& lock, const std::string& folder, bool noWait);

// Removes the temporary files of stopped processes beside the output
// `output` (a program file name) and says so on the standard error.
void RemoveStaleTemporariesBeside(const std::string& output);

// The holder text of this process for `command`: "karvel-cli slice (process 42)".
std::string LockHolder(const char* command);

}  // namespace karvel::cli
