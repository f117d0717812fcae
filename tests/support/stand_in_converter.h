// A stand-in for the external converter Formex.exe: a small shell script
// that records how it was started, for tests of Convert and Rename.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace karvel::test {

// The file, next to the running converter, in which it records its
// arguments, one a line.
inline constexpr const char* kStandInRecord = "formex-arguments.txt";

// Writes an executable Formex.exe into `folder` (created when missing).
// When started it writes its arguments into kStandInRecord in its own
// folder, `log` (when given) into converter.log there, and ends with
// `exitStatus`.
void WriteStandInConverter(const std::filesystem::path& folder, int exitStatus = 0, const std::string& log = {});

// The arguments recorded in `folder`; nothing when the converter did not run there.
std::vector<std::string> RecordedConverterArguments(const std::filesystem::path& folder);

}  // namespace karvel::test
