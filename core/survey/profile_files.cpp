/*
 * Names a profile's files, bounds region counts before they index arrays, and turns the outcome of
 * committing an output file into a WriteResult and a failed result into the user's message.
 */
#include "core/survey/profile_files.h"

#include <algorithm>

#include "core/survey/survey_parameters.h"

namespace karvel {

std::string ProfileFileName(const std::string& dataDirectory, long long fileNumber,
                            const char* extension) {
  return dataDirectory + "FILE" + std::to_string(fileNumber) + extension;
}

int UsableRegionCount(int regionCount) { return std::clamp(regionCount, 0, kMaxRegions); }

WriteResult FinishWrittenFile(AtomicOutput& file) {
  return file.Commit() ? WriteResult::kWritten : WriteResult::kNotWritten;
}

// Every result but kNotCreated gets the write text, kWritten included.
std::string WriteFailureMessage(WriteResult result, const std::string& name) {
  return (result == WriteResult::kNotCreated ? "Unable to create file " : "Unable to write file ") +
         name + ".";
}

}  // namespace karvel
