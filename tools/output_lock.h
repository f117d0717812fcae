// The lock a karvel-cli command takes on the folder it writes an output set
// into, so that two runs never mix their files there.
#pragma once

#include <string>

#include "platform/folder_lock.h"

namespace karvel::cli {

// Locks the native folder `folder` for `command` ("slice"), waiting for a
// run that holds it unless `noWait`, and telling the standard error whom it
// waits for. False when the folder is held and `noWait` (said as well).
bool LockOutputFolder(FolderLock& lock, const std::string& folder, bool noWait);

// The holder text of this process for `command`: "karvel-cli slice (process 42)".
std::string LockHolder(const char* command);

}  // namespace karvel::cli
