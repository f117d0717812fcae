/*
 * Builds the names of the survey's numbered files and limits region counts so that loops stay
 * inside the 100-entry region arrays.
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

}  // namespace karvel
