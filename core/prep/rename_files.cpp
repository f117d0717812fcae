#include "core/prep/rename_files.h"

#include <cstdio>

#include "core/prep/profile_paths.h"
#include "platform/files.h"

namespace karvel {

std::string RenameSourceName(const FirstFileRecord& firstFile, int n) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", n);
  return firstFile.SourceFolder() + firstFile.SourcePrefix() + number + ".DZT";
}

std::string RenameTargetName(const std::string& outputDir, int n) {
  return JoinFolder(outputDir, "FILE" + std::to_string(n) + ".DZT");
}

int RenameProfileFiles(const FirstFileRecord& firstFile, const std::string& outputDir, int first, int last) {
  int failures = 0;
  for (long long n = first; n <= last; ++n) {
    const int number = static_cast<int>(n);
    if (!CopyFileReplace(RenameSourceName(firstFile, number), RenameTargetName(outputDir, number))) ++failures;
  }
  return failures;
}

}  // namespace karvel
