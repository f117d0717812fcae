#include "core/prep/rename_files.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/prep/profile_paths.h"
#include "core/survey/profile_files.h"
#include "platform/files.h"
#include "platform/path.h"

namespace karvel {

std::string RenameSourceName(const FirstFileRecord& firstFile, int n) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d", n);
  return firstFile.SourceFolder() + firstFile.SourcePrefix() + number + ".DZT";
}

std::string RenameTargetName(const std::string& outputDir, int n) {
  return JoinFolder(outputDir, ProfileFileName("", n, ".DZT"));
}

namespace {

// The same name with the extension DZX instead of DZT.
std::string MarkFileName(const std::string& dztName) { return dztName.substr(0, dztName.size() - 4) + ".DZX"; }

// Current units keep the marks of a profile in a DZX file beside it: it goes
// along with the copy, and a target's DZX left from an earlier file of that
// number is listed in `stale` for removal, so the marks always belong to the
// copied file.
bool CopyMarkFile(const std::string& source, const std::string& target, std::vector<std::string>& stale) {
  const std::string sourceMarks = MarkFileName(source), targetMarks = MarkFileName(target);
  if (FindName(sourceMarks) == FoundKind::kFile) return CopyFileReplace(sourceMarks, targetMarks);
  if (FindName(targetMarks) == FoundKind::kFile) stale.push_back(targetMarks);
  return true;
}

}  // namespace

int RenameProfileFiles(const FirstFileRecord& firstFile, const std::string& outputDir, int first, int last,
                       const ProgressFn& progress) {
  if (last < first) return 0;
  // The numbers change only the last component of a source name, so one
  // listing of its folder tells which sources exist: a range of many numbers
  // with few files does not look each missing name up in the folder again.
  const std::string firstSource = RenameSourceName(firstFile, first);
  const size_t nameStart = firstSource.find_last_of("\\/") + 1;  // 0 when there is no folder
  const FolderListing sources(std::string_view(firstSource).substr(0, nameStart));
  int failures = 0;
  std::vector<std::string> staleMarks;
  const long long count = static_cast<long long>(last) - first + 1;
  for (long long n = first; n <= last; ++n) {
    const int number = static_cast<int>(n);
    const std::string source = RenameSourceName(firstFile, number), target = RenameTargetName(outputDir, number);
    const bool present = sources.Contains(std::string_view(source).substr(nameStart));
    // Only the files there are told: a wide range of missing numbers passes quickly.
    if (present && !KeepGoing(progress, n - first, count, source)) return failures;
    const bool copied = present && CopyFileReplace(source, target) && CopyMarkFile(source, target, staleMarks);
    if (!copied) ++failures;
  }
  // Removed once every copy is made: a stopped run leaves the marks as they were.
  for (const std::string& marks : staleMarks) {
    if (!DeleteFileNamed(marks)) ++failures;
  }
  return failures;
}

}  // namespace karvel
