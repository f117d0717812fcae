// Names of the temporary files writers keep beside their destinations:
// ".NAME.karvel-PID-XXXXXX", hidden, naming the file they will become and
// the process writing them, so that a later run can tell the leftovers of a
// killed process from files another live run is still writing.
#pragma once

#include <string>
#include <vector>

namespace karvel {

// The mkstemp() pattern of a temporary file for the native path `path`, in
// the same folder.
std::string TemporaryPattern(const std::string& path);

// Removes the temporary files in the native folder `folder` whose writer is
// no longer running, and returns their names (sorted). Files of live
// processes, of this one and anything not named as a temporary stay.
std::vector<std::string> RemoveStaleTemporaries(const std::string& folder);

// "Removed 2 temporary files left by a stopped run: .A.TXT.karvel-12-abcdef,
// ..." or "" when `names` is empty.
std::string StaleTemporariesNote(const std::vector<std::string>& names);

}  // namespace karvel
