// A whole slice run from a job file: the job file is read, submitted as the
// form submits it and run over two small synthetic profiles (written once,
// by the program's own writers, into c:\FUZZ\RUN), the keys it leaves out
// taking the demo's values. What a run writes is removed after it, so every
// input meets the same folder: a long run's thousands of slice sets under
// fuzzed names would otherwise fill memory and slow every listing of the
// folder the run makes.
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/slice/job/slice_parameters.h"
#include "core/slice/slice_run.h"
#include "core/slicejob/slice_job_file.h"
#include "fuzz/fuzz_scratch.h"
#include "platform/parallel/cpu_budget.h"
#include "platform/path.h"
#include "tools/demo_survey/synthetic_survey.h"

namespace {

// The profiles and their survey, written on the first call.
struct Profile {
  karvel::SurveyDesign design;
  karvel::SurveyParameters survey;
  std::filesystem::path folder;             // the profiles' folder on the host
  std::set<std::filesystem::path> written;  // its files before any run
};

const Profile& OneProfile() {
  static const std::unique_ptr<Profile> profile = [] {
    karvel::fuzz::ScratchDrives();
    // One thread does the run: the volumes are small, and each of the run's
    // parallel steps would otherwise wake a worker per core for a few cells.
    karvel::SetThreadCount(1);
    auto made = std::make_unique<Profile>();
    made->design.profiles = 2;
    made->design.length_m = 2;
    made->design.scans_per_m = 8;
    made->design.samples = 256;
    made->survey.dataDirectory = "c:\\FUZZ\\RUN\\";
    karvel::WriteSyntheticSurvey(made->design, made->survey);
    made->folder = karvel::ResolvePath(made->survey.dataDirectory);
    for (const auto& entry : std::filesystem::directory_iterator(made->folder)) made->written.insert(entry.path());
    return made;
  }();
  return *profile;
}

// Removes every file of the profiles' folder that the survey did not write.
void RemoveRunOutputs(const Profile& profile) {
  std::vector<std::filesystem::path> added;
  for (const auto& entry : std::filesystem::directory_iterator(profile.folder))
    if (!profile.written.contains(entry.path())) added.push_back(entry.path());
  for (const std::filesystem::path& path : added) std::filesystem::remove_all(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  const Profile& profile = OneProfile();
  SurveyParameters survey = profile.survey;
  // The demo's slice values for the profile, for the keys the file leaves out.
  SliceJobFile jobFile{DemoSliceSettings(profile.design, survey), ""};
  if (!ParseSliceJobFile(std::string(fuzz::AsText(data, size)), jobFile).empty()) return 0;
  // The profiles' folder and numbers, whatever the file says: runs read and
  // write there only.
  jobFile.settings.first_file = 1;
  jobFile.settings.last_file = 2;
  // A volume that a run finishes in a moment.
  if (static_cast<double>(jobFile.settings.X_columns) * jobFile.settings.Y_rows * jobFile.settings.Z_layers > 1e5) return 0;
  fuzz::SilentUi ui;
  SliceJob submitted;
  if (GetParameters(jobFile.settings, survey, submitted, ui) != GetParametersStatus::kSubmitted) return 0;
  jobFile.AddTo(submitted);
  SliceRun run{.job = submitted};
  RunSliceJob(run, ui, {}, {});
  RemoveRunOutputs(profile);
  return 0;
}
