/*
 * Runs the external converter on a numbered range of files in the output folder and turns the
 * outcome into a status and a message. RunConverter writes the command file first, then copies the
 * program beside it, starts that copy and waits for it to end. Message is a separate step that
 * takes the status and the same output folder; for a failed conversion it reads the log there, so
 * it must be called while that log is still in place.
 */
#include "core/prep/converter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/prep/profile_paths.h"
#include "platform/atomic_output.h"
#include "platform/files.h"
#include "platform/path.h"
#include "platform/process.h"

namespace karvel {
namespace {

constexpr const char* kLineEnd = "\r\n";

std::string CommandFileName(const std::string& outputDir) { return JoinFolder(outputDir, kConverterCommandFile); }

std::string ListedName(const std::string& outputDir, long long n) {
  return JoinFolder(outputDir, "file" + std::to_string(n) + ".dzt");
}

// How a failed creation of the command file is reported, from errno.
ConverterStatus CreationFailure(int error) {
  // A missing folder and a refused access get statuses of their own, because the user can put
  // those right; other codes, 0 included, fall to the general one.
  switch (error) {
    case ENOENT:
    case ENOTDIR: return ConverterStatus::kCommandFileFolderMissing;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ConverterStatus::kCommandFileDenied;
    default: return ConverterStatus::kCommandFileNotWritten;
  }
}

ConverterStatus WriteCommandFile(const std::string& outputDir, int first, int last) {
  const std::string text = ConverterCommandText(outputDir, first, last);
  // Cleared so that a code left by an earlier call is not taken for the reason the file did not
  // open.
  errno = 0;
  // Replaced whole: a converter never reads a command file cut short.
  AtomicOutput file(CommandFileName(outputDir), "wb");
  if (!file.is_open()) return CreationFailure(errno);
  const bool written = std::fwrite(text.data(), 1, text.size(), file.file()) == text.size();
  // Commit runs only after a complete write. kRan here means just that the command file is in
  // place and RunConverter may go on.
  return written && file.Commit() ? ConverterStatus::kRan : ConverterStatus::kCommandFileNotWritten;
}

}  // namespace

std::string ConverterCommandText(const std::string& outputDir, int first, int last) {
  std::string text = std::string("batch = 'true'") + kLineEnd + kLineEnd;
  // Widened before adding, so that a `last` at the top of the int range does not overflow. Files 3
  // to 5 give 5 + 1 - 3 = 3.
  text += "num_input_files = " + std::to_string(static_cast<long long>(last) + 1 - first) + kLineEnd;
  text += std::string("input_filelist[] = ") + kLineEnd;
  // With an int counter, `n <= last` could never turn false when `last` is the largest int; the
  // wider type also leaves room for the + 100 below.
  for (long long n = first; n <= last; ++n) text += ListedName(outputDir, n) + kLineEnd;
  if (first <= last) text += kLineEnd;
  text += std::string("output_filelist[] = ") + kLineEnd;
  // The output for file12.dzt is listed as file112.dzt, in the same order as the inputs.
  for (long long n = first; n <= last; ++n) text += ListedName(outputDir, n + 100) + kLineEnd;
  return text;
}

std::string ConverterSourceFolder() {
  // A variable that is set but empty counts as not set.
  if (const char* folder = std::getenv(kConverterFolderVariable); folder && *folder) return folder;
  return ExecutableFolder();
}

ConverterStatus RunConverter(const std::string& outputDir, int first, int last,
                             const std::function<bool()>& keepGoing) {
  if (const ConverterStatus status = WriteCommandFile(outputDir, first, last); status != ConverterStatus::kRan)
    return status;
  const std::string converter = JoinFolder(outputDir, kConverterProgram);
  // A failed copy is not an error: an older copy in the output folder still serves.
  CopyFileReplace(JoinFolder(ConverterSourceFolder(), kConverterProgram), converter);
  const ProgramOutcome outcome = RunProgramAndWait(ResolvePath(converter), {CommandFileName(outputDir)}, keepGoing);
  // The order matters: the exit status is looked at only for a program that started and was not
  // stopped, so a cancelled run is reported as kStopped whatever status it ended with.
  if (!outcome.started) return ConverterStatus::kNotStarted;
  if (outcome.stopped) return ConverterStatus::kStopped;
  return outcome.exitStatus == 0 ? ConverterStatus::kRan : ConverterStatus::kFailed;
}

std::string Message(ConverterStatus status, const std::string& outputDir) {
  const std::string commandFile = CommandFileName(outputDir);
  switch (status) {
    case ConverterStatus::kRan: return "No errors.";
    case ConverterStatus::kStopped: return "The conversion was cancelled; no file was converted.";
    case ConverterStatus::kCommandFileDenied: return "Access to " + commandFile + " was denied.";
    case ConverterStatus::kCommandFileFolderMissing:
      return commandFile + " could not be created: its folder does not exist.";
    case ConverterStatus::kCommandFileNotWritten: return commandFile + " could not be written.";
    case ConverterStatus::kNotStarted:
      return std::string("The converter ") + JoinFolder(outputDir, kConverterProgram) + " could not be started.";
    case ConverterStatus::kFailed: {
      const std::string log = JoinFolder(outputDir, kConverterLog);
      std::string text;
      if (ReadWholeFile(log, text) != WholeFileRead::kRead)
        return std::string("The converter ") + JoinFolder(outputDir, kConverterProgram) + " failed and left no log.";
      int failed = 0;
      // `at` moves from one line start to the next, so "FAILED " counts only at the beginning of a
      // line, and once per line. A last line without a line feed is still looked at, and then ends
      // the loop.
      for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, 7, "FAILED ") == 0) ++failed;
        const std::size_t end = text.find('\n', at);
        at = end == std::string::npos ? text.size() : end + 1;
      }
      return "The converter failed on " + std::to_string(failed) + (failed == 1 ? " file" : " files") + "; see " + log +
             ".";
    }
  }
  // Reached only for a value that is none of the enumerators.
  return {};
}

}  // namespace karvel
