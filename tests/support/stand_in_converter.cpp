/*
 * Writes a shell script under the external converter's file name and reads back, one string a
 * line, the arguments that script recorded.
 */
#include "support/stand_in_converter.h"

#include <fstream>

#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel::test {

void WriteStandInConverter(const fs::path& folder, int exitStatus, const std::string& log) {
  const fs::path converter = folder / "Formex.exe";
  // Paths go through the script's own folder, so the record lands beside the converter whatever
  // directory it is started from.
  std::string script = std::string("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/") + kStandInRecord + "\"\n";
  // The log sits between single quotes in the script, so it must hold none itself; percent signs
  // and backslashes pass through printf unchanged.
  if (!log.empty()) script += "printf '%s' '" + log + "' > \"$(dirname \"$0\")/converter.log\"\n";
  WriteFileText(converter, script + "exit " + std::to_string(exitStatus) + "\n");
  fs::permissions(converter, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

std::vector<std::string> RecordedConverterArguments(const fs::path& folder) {
  std::ifstream record(folder / kStandInRecord);
  std::vector<std::string> arguments;
  for (std::string line; std::getline(record, line);) arguments.push_back(line);
  return arguments;
}

}  // namespace karvel::test
