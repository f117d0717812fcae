// File services over the program's file names (resolved by ResolvePath).
// Every function reports failure by its result and never throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karvel {

// Copies `from` to `to`, replacing `to` when it exists. True on success.
bool CopyFileReplace(std::string_view from, std::string_view to);

// Deletes a file. True on success.
bool DeleteFileNamed(std::string_view name);

enum class FoundKind { kNothing, kFile, kFolder };

// Looks a name up as a directory search does: a name ending in a separator
// finds nothing, and so does an empty name.
FoundKind FindName(std::string_view name);

// Whether the path exists, and whether it can be read.
bool PathExists(std::string_view name);
bool PathReadable(std::string_view name);

// Why opening a file for reading failed, as a directory check tells it.
enum class OpenFailure { kNotFound, kAccessDenied, kOther };
OpenFailure ExplainOpenFailure(std::string_view name);

// Whether two program file names name the same file, however they are
// spelt: drive letters or native paths, other case, "." and ".." steps,
// links. A file that does not exist yet is the same as another only by its
// resolved path.
bool SameFile(std::string_view a, std::string_view b);

// The first of `inputs` that `output` would write over (SameFile), or ""
// when it is none of them.
std::string FirstSameFile(std::string_view output, const std::vector<std::string>& inputs);

// Size in bytes of a file, or -1 when it cannot be found.
long long FileSize(std::string_view name);

// Outcome of reading a whole file.
enum class WholeFileRead { kRead, kNotOpened, kTooLarge, kReadError };

// Reads the whole file `name` into `text`, replacing what it held. A file
// of more than `limit` bytes is kTooLarge, found without reading it all.
WholeFileRead ReadWholeFile(std::string_view name, std::string& text, size_t limit = SIZE_MAX);

// The same for a native path, used as it stands (no drive letters, no
// lookup ignoring case).
WholeFileRead ReadWholeNativeFile(const std::string& path, std::string& text, size_t limit = SIZE_MAX);

}  // namespace karvel
