#include "core/prep/align_run.h"

#include "core/formats/reverse_trace_order.h"
#include "core/prep/profile_paths.h"
#include "core/prep/reversal_choice.h"
#include "core/prep/trailing_digits.h"
#include "core/survey/gpr_input_file.h"
#include "platform/atomic_output.h"
#include "platform/files.h"

namespace karvel {
namespace {

constexpr const char* kConfirmOverwrite =
    "The output directory is blank. Do you want to overwrite the input files with the reversed files?";
constexpr const char* kOutputMissing = "The Output Directory you selected does not exist";
constexpr const char* kOutputNotFolder = "The Output path must be a Directory";
constexpr const char* kNotDzt =
    "One or more of the selected files does NOT have a DZT (or dzt) extension. Re-examine the file list "
    "and resellect files.";
constexpr const char* kCopyFailedInPlace = "File Copy Failed 1, Check if the input file is read only file.";
constexpr const char* kCopyFailedToFolder = "File Copy Failed 2, Check if the input file is read only file.";
constexpr const char* kRangeCopyFailedToFolder = "File Copy Failed 3, Check if the input file is read only file.";
constexpr const char* kRangeCopyFailedInPlace = "File Copy Failed 4, Check if the input file is read only file.";
constexpr const char* kNoFiles = "You must select files before running the program.";
constexpr const char* kTooManyFiles =
    "The number of files processed in all cycles exceeds the number implied by the minimum and maximum "
    "file indexes. One or more files was processed in more than one cycle. This is not allowed.";
constexpr const char* kTooFewFiles =
    "The number of files processed in all cycles is less than the number implied by the minimum and "
    "maximum file indexes. One or more files implied by a sequential progression was skipped. This is "
    "not allowed.";
constexpr const char* kCompleted = "Align Profiles completed without errors.";
constexpr const char* kCompletedWithErrors = "Align Profiles returned with errors.";

// Profile files end in a four-character extension (".DZT").
constexpr size_t kExtensionChars = 4;

// `text` without its last `count` characters (empty when it is shorter).
std::string DropLast(const std::string& text, size_t count) {
  return text.size() > count ? text.substr(0, text.size() - count) : std::string();
}

// A file-list entry's path: the entry without its reversal marker.
std::string PathOfEntry(const std::string& entry) { return DropLast(entry, kMarkerChars); }

std::string WithoutExtension(const std::string& path) { return DropLast(path, kExtensionChars); }

// The in-place reversal's temporary beside `path`: the letters of its
// extension replaced by "tmp" (C:\data\FILE12.tmp).
std::string InPlaceTemporary(const std::string& path) { return DropLast(path, kExtensionChars - 1) + "tmp"; }

}  // namespace

bool AlignRun::Reverse(const std::string& from, const std::string& to) {
  // The reversal has shown its own message; the run only remembers that one failed.
  const bool reversed = ReverseTraceOrder(from.c_str(), to.c_str(), nullptr, reporter_).exit_status == kTraceFlipDone;
  if (!reversed) reversalFailed_ = true;
  return reversed;
}

bool AlignRun::ReverseInPlace(const std::string& path, const std::string& temporary) {
  // After a failed reversal the temporary file is incomplete, if it exists
  // at all: copying it back would destroy the input.
  const bool reversed = Reverse(path, temporary);
  if (reversed && MoveFileReplace(temporary, path)) return true;
  DeleteFileNamed(temporary);
  return !reversed;
}

bool AlignRun::ChooseOutput(std::string& outputDir, const std::vector<std::string>& entries) {
  if (outputDir.empty()) {
    if (reporter_.Ask(kConfirmOverwrite, kAlignConfirmTitle) == MessageAnswer::kCancel) return false;
    survey_.workingDirectory = entries.empty() ? std::string() : FolderOfPath(entries.front());
    align_.to_output_folder = false;
    return true;
  }
  // The rest of the run uses the folder without its trailing backslash.
  if (IsPathSeparator(outputDir.back())) outputDir.pop_back();
  const FoundKind found = FindName(outputDir);
  if (found == FoundKind::kNothing) {
    Say(outputDir);
    Say(kOutputMissing);
    return false;
  }
  if (found != FoundKind::kFolder) {
    Say(kOutputNotFolder);
    return false;
  }
  survey_.workingDirectory = outputDir;
  align_.to_output_folder = true;
  return true;
}

bool AlignRun::CopyList(const std::string& outputDir, std::vector<std::string> entries, const ProgressFn& progress) {
  if (entries.empty()) {
    Say(kNoFiles);
    return false;
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    ++align_.files_processed;
    const std::string path = PathOfEntry(entries[i]);
    if (progress && !progress(static_cast<int>(i), static_cast<int>(entries.size()), path)) return false;
    if (!path.ends_with("dzt") && !path.ends_with("DZT")) {
      Say(kNotDzt);
      return false;
    }
    // The file name with a backslash in front, as the output names and the
    // file root are written (\FILE12.DZT).
    const std::string name = "\\" + FileNameOfPath(path);
    if (i == 0) {
      const std::string stem = WithoutExtension(name);
      survey_.fileRoot = RemoveTrailingDigits(stem).value_or(stem);
    }
    const bool reverse = MarkedForReversal(entries[i]);
    if (outputDir.empty()) {
      if (reverse && !ReverseInPlace(path, InPlaceTemporary(path))) {
        Say(kCopyFailedInPlace);
        return false;
      }
    } else if (reverse) {
      Reverse(path, outputDir + name);
    } else if (!CopyFileReplace(path, outputDir + name)) {
      Say(kCopyFailedToFolder);
      return false;
    }
  }
  return true;
}

bool AlignRun::CopyRange(const std::vector<std::string>& entries, int endEntry, const ProgressFn& progress) {
  if (entries.empty()) {
    Say(kNoFiles);
    return false;
  }
  if (!InCopyTable(align_.lowest_number, endEntry)) {
    Say(kAlignRangeOutsideTable);
    return false;
  }
  // The first entry without its marker and extension (C:\data\FILE12), and
  // without its number (C:\data\FILE); the root is the prefix's file name
  // (\FILE).
  const std::string base = WithoutExtension(PathOfEntry(entries.front()));
  const std::string prefix = RemoveTrailingDigits(base).value_or(std::string());
  const std::string root = prefix.empty() ? std::string() : "\\" + FileNameOfPath(prefix);
  survey_.fileRoot = root;

  for (int n = align_.lowest_number; n <= endEntry; ++n) {
    ++align_.files_processed;
    if (n == align_.lowest_number) align_.highest_number = n;
    const std::string number = std::to_string(n);
    const std::string source = prefix + number + ".DZT";
    if (progress && !progress(n - align_.lowest_number, endEntry - align_.lowest_number + 1, source)) return false;
    const bool reverse = align_.copy_unchanged[n] == 0;
    if (align_.to_output_folder) {
      const std::string destination = survey_.workingDirectory + root + number + ".DZT";
      if (reverse) {
        Reverse(source, destination);
      } else if (!CopyFileReplace(source, destination)) {
        Say(kRangeCopyFailedToFolder);
        return false;
      }
    } else if (reverse && !ReverseInPlace(source, prefix + number + ".tmp")) {
      Say(kRangeCopyFailedInPlace);
      return false;
    }
  }
  return true;
}

bool AlignRun::Finish(int startNumber, int endNumber, bool writeParamFile) {
  // Wide arithmetic: the end number is typed by the user.
  const long long processed = align_.files_processed;
  if (processed > static_cast<long long>(endNumber) - align_.first_cycle_lowest + 1) {
    Say(kTooManyFiles);
    return false;
  }
  if (processed < static_cast<long long>(align_.highest_number) - align_.first_cycle_lowest + 1) {
    Say(kTooFewFiles);
    return false;
  }
  if (writeParamFile) {
    if (!GprInputFolderExists()) {
      reporter_.Message(kGprInputMissingMessage, kGprInputMissingTitle);
      return false;
    }
    // A file that cannot be written although its folder exists stops the
    // run as a missing folder does, before the completion message.
    if (!SaveGprInputFileSet(survey_.workingDirectory, survey_.fileRoot, startNumber, endNumber)) {
      Say(kGprInputNotWrittenMessage);
      return false;
    }
    survey_.xyzSectionWritten = 0;
  }
  Say(reversalFailed_ ? kCompletedWithErrors : kCompleted);
  return true;
}

}  // namespace karvel
