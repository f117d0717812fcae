// The external converter Formex.exe, which turns renamed profile files into
// the SIR-2000 DZT layout. It is driven by a command file, "converter.cmd",
// written into the output folder next to the renamed files.
//
// RunConverter returns ConverterStatus::kRan when the converter ran, and
// another ConverterStatus, whose text Message gives, otherwise.
#pragma once

#include <functional>
#include <string>

namespace karvel {

inline constexpr const char* kConverterProgram = "Formex.exe";
inline constexpr const char* kConverterCommandFile = "converter.cmd";
// The log the converter writes beside its command file, a line per file
// ("FAILED ..." for each that failed).
inline constexpr const char* kConverterLog = "converter.log";
// Where the converter is taken from instead of the executable's folder.
inline constexpr const char* kConverterFolderVariable = "KARVEL_CONVERTER_DIR";

// The command file's bytes, every line ended by CR LF: "batch = 'true'", an
// empty line, "num_input_files = N" (N = last + 1 - first),
// "input_filelist[] = ", the output folder joined with "file" + n + ".dzt"
// for n from first to last, an empty line (only when that range is not
// empty), "output_filelist[] = ", and the same names numbered n + 100.
std::string ConverterCommandText(const std::string& outputDir, int first, int last);

// The folder the converter is copied from: $KARVEL_CONVERTER_DIR when set,
// else the folder of the running executable.
std::string ConverterSourceFolder();

enum class ConverterStatus {
  kRan,
  kCommandFileDenied,
  kCommandFileFolderMissing,
  kCommandFileNotWritten,
  kNotStarted,
  kFailed,   // it ran and reported failures (its exit status)
  kStopped,  // stopped at keepGoing's answer: it converted nothing
};

// Writes the command file into `outputDir` (creating or truncating it),
// copies Formex.exe from ConverterSourceFolder() into `outputDir` (a failed
// copy is ignored: an older copy there still serves), and runs the copy
// with one argument, the command file's name, waiting until it has ended.
// The converter is started directly, never through a command interpreter,
// so no folder name can change what is run. A converter that ends with a
// status other than 0 (or is killed) failed on some files: kFailed.
// Nothing is run when the command file could not be written. `keepGoing`,
// asked while the converter runs, stops it with SIGTERM when it answers
// false; the converter then drops every file it converted (kStopped).
ConverterStatus RunConverter(const std::string& outputDir, int first, int last,
                             const std::function<bool()>& keepGoing = {});

// The message for a status other than kRan; file errors name the
// command file, and a failed converter's message counts the files its log
// (converter.log beside the command file) says failed.
std::string Message(ConverterStatus status, const std::string& outputDir);

}  // namespace karvel
