// The parts of a profile file's path that the preparation forms read: its
// file number, its folder and its bare name, and the joining of a folder
// and a name.
//
// Paths are the program's file names: components separated by "\" (or "/",
// which the pickers deliver for native paths), with a four-character
// extension such as ".DZT".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace karvel {

// Paths shorter than this carry no file number.
inline constexpr size_t kMinNumberedPathChars = 10;

bool IsPathSeparator(char c);

// The number written in the four characters in front of the four-character
// extension, as thousands, hundreds, tens and units digits; a character that
// is not a digit counts as 0 (C:\data\FILE12.DZT and C:\data\FILE0012.DZT
// both give 12). Nothing for a path of fewer than kMinNumberedPathChars.
std::optional<int> FileNumberOfPath(std::string_view path);

// The units character of the file number: the one just before the
// extension. `path` has at least kMinNumberedPathChars characters.
char UnitsCharacterOfPath(std::string_view path);

// The path up to its last separator, that separator excluded; empty when
// the path has none.
std::string FolderOfPath(std::string_view path);

// The path after its last separator (the whole path when it has none).
std::string FileNameOfPath(std::string_view path);

// `folder` followed by `name`, with a backslash between them unless the
// folder already ends with a separator. A blank folder leaves the bare name,
// which refers to the current folder.
std::string JoinFolder(std::string_view folder, std::string_view name);

}  // namespace karvel
