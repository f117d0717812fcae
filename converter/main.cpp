// The converter Convert and Rename starts with its command file:
//   Formex.exe COMMAND_FILE
// Converts input i of the command file into output i (the 16-bit DZT layout;
// see core/convert/convert_file.h), writing one line per file to the
// standard output and to "converter.log" beside the command file. Exit
// status 0 when every file converted, 1 when any failed or the command file
// cannot be used (then nothing is converted), 2 for wrong arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "core/convert/convert_batch.h"
#include "core/prep/converter.h"
#include "platform/atomic_output.h"
#include "platform/interruption.h"

namespace {

using karvel::kConverterLog;

// The log's name: the command file's folder (as it is spelt) and kConverterLog.
std::string LogNameBeside(const std::string& command_file) {
  const size_t slash = command_file.find_last_of("\\/");
  return slash == std::string::npos ? kConverterLog : command_file.substr(0, slash + 1) + kConverterLog;
}

bool WriteLog(const std::string& name, const std::vector<std::string>& lines) {
  karvel::AtomicOutput log(name, "wb");
  if (!log.is_open()) return false;
  for (const std::string& line : lines) std::fprintf(log.file(), "%s\r\n", line.c_str());
  return log.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  // Stopped, or its caller gone, it leaves no half-written output behind.
  karvel::StopCleanlyOnSignals("Formex.exe");
  if (argc != 2) {
    std::fprintf(stderr, "usage: Formex.exe COMMAND_FILE\n");
    return 2;
  }
  const std::string command_file = argv[1];
  std::vector<std::string> lines;
  const auto say = [&lines](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    lines.push_back(line);
  };

  karvel::ConverterCommand command;
  const karvel::ConvertResult read = karvel::ReadConverterCommand(command_file, command);
  int failures = 0;
  if (!read.ok()) {
    say("FAILED " + read.message + " Nothing was converted.");
    failures = 1;
  } else {
    // The files of the batch go into place together at its end: a stop
    // (Cancel on the desktop, a signal) leaves every older file as it was.
    karvel::OutputSet outputs;
    failures = karvel::ConvertBatch(command, say);
    outputs.Commit();
    say(std::to_string(command.inputs.size() - static_cast<size_t>(failures)) + " of " +
        std::to_string(command.inputs.size()) + " files converted.");
  }
  if (!WriteLog(LogNameBeside(command_file), lines)) {
    std::fprintf(stderr, "Formex.exe: the log %s could not be written\n", LogNameBeside(command_file).c_str());
    return 1;
  }
  return failures == 0 ? 0 : 1;
}
