// Turns the program's file names into real paths.
//
// Names are written as the desktop program writes them: "\" or "/" between
// components, possibly repeated, and an optional drive letter ("c:\GPR_Input").
// A drive "X:" maps to the folder "x" inside the drives folder (environment
// variable KARVEL_DRIVES, default ~/.karvel/drives). A name starting with a
// single backslash is rooted on drive c. A name starting with "/" is a native
// absolute path; any other name is relative to the current directory.
//
// Lookup ignores case: where a component does not exist as written, an entry
// of the same name in another case is used (an exact match is preferred).
// Components that match nothing are kept as written, so a file created under
// a resolved folder goes into that folder.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_set>

namespace karvel {

// The folder holding one sub-folder per drive letter.
std::string DrivesFolder();

// The real path for `name`; see above.
std::string ResolvePath(std::string_view name);

// The entries of one folder (a name resolved as above), for asking whether
// many names exist there, ignoring case as lookup does, with one listing of
// the folder instead of one per name. A folder that cannot be listed holds
// nothing.
class FolderListing {
 public:
  explicit FolderListing(std::string_view folder);
  bool Contains(std::string_view name) const;

 private:
  std::unordered_set<std::string> lowered_;
};

// fopen() of the resolved name.
std::FILE* OpenFile(std::string_view name, const char* mode);

}  // namespace karvel
