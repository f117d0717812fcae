// A private folder inside a destination folder where a group of files is
// written before they are moved into place, for writers (such as GDAL's
// drivers) that create files by name and may add files of their own beside
// them.
#pragma once

#include <string>

namespace karvel {

class StagingFolder {
 public:
  // Makes a new folder of a unique hidden name inside the native folder
  // `parent`. Check made().
  explicit StagingFolder(const std::string& parent);
  // Removes the folder and whatever is left in it.
  ~StagingFolder();
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  bool made() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

  // Renames every file in the folder into the native folder `destination`
  // (on the same file system), replacing files of the same names. Returns ""
  // or which file could not be moved and why.
  std::string MoveAllInto(const std::string& destination);

 private:
  std::string path_;
};

}  // namespace karvel
