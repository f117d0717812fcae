// A whole slice run from a job file: the job file is read, submitted as the
// form submits it and run over one small synthetic profile (written once,
// by the program's own writers, into c:\FUZZ\RUN).
#include <memory>
#include <string>

#include "core/slice/slice_parameters.h"
#include "core/slice/slice_run.h"
#include "core/slicejob/slice_job_file.h"
#include "fuzz/fuzz_scratch.h"
#include "tools/demo_survey/synthetic_survey.h"

namespace {

// The survey of the one profile, written on the first call.
const karvel::SurveyParameters& Survey() {
  static const std::unique_ptr<karvel::SurveyParameters> survey = [] {
    karvel::fuzz::ScratchDrives();
    auto made = std::make_unique<karvel::SurveyParameters>();
    made->dataDirectory = "c:\\FUZZ\\RUN\\";
    karvel::SurveyDesign design;
    design.profiles = 1;
    design.length_m = 2;
    design.scans_per_m = 8;
    design.samples = 64;
    karvel::WriteSyntheticSurvey(design, *made);
    return made;
  }();
  return *survey;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  SurveyParameters survey = Survey();
  SliceJobFile jobFile{SetSliceDefaults(survey), ""};
  if (!ParseSliceJobFile(std::string(fuzz::AsText(data, size)), jobFile).empty()) return 0;
  // The profile's folder, whatever the file says: runs read and write there only.
  jobFile.settings.first_file = 1;
  jobFile.settings.last_file = 1;
  // A volume that a run finishes in a moment.
  if (static_cast<double>(jobFile.settings.X_columns) * jobFile.settings.Y_rows * jobFile.settings.Z_layers > 1e5) return 0;
  fuzz::SilentUi ui;
  SliceJob submitted;
  if (GetParameters(jobFile.settings, survey, submitted, ui) != kGetParametersSubmitted) return 0;
  jobFile.AddTo(submitted);
  SliceRun run{.job = submitted};
  int errorFlag = 0;
  RunSliceJob(run, errorFlag, ui, {}, {});
  return 0;
}
