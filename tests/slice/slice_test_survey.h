// Small surveys for the slice engine tests: 16-bit DZT profiles with their
// MRK and XYZ files in c:\GPR_Data, and the log folder c:\GPR_OUTPUT.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/slice/job/slice_job.h"
#include "core/survey/survey_parameters.h"
#include "support/temp_drives.h"

namespace karvel::test {

struct TestProfile {
  int traces = 40;
  int samples = 16;
  float range_ns = 30;
  // Sample value of (trace, sample); the default is zero amplitude.
  std::function<uint16_t(int trace, int sample)> sample;
  std::vector<int32_t> marks{0, 39};
  std::vector<TickXyz> xyz{{0, 0, 0}, {3.9, 0, 0}};
};

// Writes FILE<number>.DZT, .MRK and .XYZ into `folder`.
void WriteTestProfile(const std::filesystem::path& folder, int number, const TestProfile& profile);

// Makes c:\GPR_Data (and c:\GPR_OUTPUT when `withLog`) and returns the real
// path of the data folder.
std::filesystem::path MakeDataFolder(const TempDrives& drives, bool withLog = true);

// Survey parameters whose data directory is c:\GPR_Data\.
SurveyParameters DataSurvey();

// Contents of every file of `folder` whose name ends in `extension` (TXT,
// INF), keyed by file name.
std::map<std::string, std::string> ReadFilesEndingIn(const std::filesystem::path& folder,
                                                     const std::string& extension);

}  // namespace karvel::test
