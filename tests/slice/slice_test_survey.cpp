/*
 * Puts the files of a small survey on a temporary drive and reads results back for comparison.
 * MakeDataFolder gives the real path that WriteTestProfile writes to, while DataSurvey names the
 * same folder as the program sees it.
 */
#include "slice/slice_test_survey.h"

#include <cstdio>
#include <string>

#include "support/gpr_writers.h"

namespace fs = std::filesystem;

namespace karvel::test {

void WriteTestProfile(const fs::path& folder, int number, const TestProfile& profile) {
  const std::string stem = "FILE" + std::to_string(number);
  DztFixture dzt;
  dzt.samples = profile.samples;
  dzt.scans = profile.traces;
  dzt.range_ns = profile.range_ns;
  const auto sample = profile.sample;
  // Calling an empty std::function throws, so a profile without one gets 32768, zero amplitude,
  // for every sample.
  dzt.sample = [sample](int scan, int, int d) -> uint32_t { return sample ? sample(scan, d) : 32768u; };
  WriteDztFixture(folder / (stem + ".DZT"), dzt);

  // The MRK and XYZ files both begin with a count line, which is taken from the list so that it
  // matches the lines after it.
  std::string mrk = std::to_string(profile.marks.size()) + "\n";
  for (int32_t mark : profile.marks) mrk += std::to_string(mark) + "\n";
  WriteFileText(folder / (stem + ".MRK"), mrk);

  std::string xyz = std::to_string(profile.xyz.size()) + "\n";
  for (const TickXyz& point : profile.xyz) {
    char line[128];
    std::snprintf(line, sizeof line, "%.6f %.6f %.6f\n", point.x, point.y, point.z);
    xyz += line;
  }
  WriteFileText(folder / (stem + ".XYZ"), xyz);
}

fs::path MakeDataFolder(const TempDrives& drives, bool withLog) {
  if (withLog) fs::create_directories(drives.Drive() / "GPR_OUTPUT");
  fs::create_directories(drives.Drive() / "GPR_Data");
  return drives.Drive() / "GPR_Data";
}

SurveyParameters DataSurvey() {
  SurveyParameters survey;
  survey.dataDirectory = "C:\\GPR_Data\\";
  return survey;
}

std::map<std::string, std::string> ReadFilesEndingIn(const fs::path& folder, const std::string& extension) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // The length is tested first: for a name shorter than the ending the subtraction would wrap
    // round and compare would throw. Case matters, so ".TXT" does not match ".txt".
    if (name.size() >= extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
      files[name] = ReadFileText(entry.path());
  }
  return files;
}

}  // namespace karvel::test
