#include "tools/job_submission.h"

#include <cstdio>

#include "core/slice/job/slice_parameters.h"
#include "core/slice/slice_run.h"
#include "core/slicejob/topography_datum.h"
#include "core/survey/gpr_input_file.h"
#include "platform/files.h"
#include "tools/commands.h"
#include "tools/console_ui.h"

namespace karvel::cli {

int SubmitJobFile(const std::string& jobFile, const char* command, SliceJob& submitted, SliceJobFile* parsedOut) {
  std::string text;
  if (ReadWholeFile(jobFile, text) != WholeFileRead::kRead) {
    std::fprintf(stderr, "karvel-cli %s: cannot read the job file %s\n", command, jobFile.c_str());
    return kExitUsage;
  }

  // The form's starting values, for the keys the file leaves out.
  SurveyParameters survey;
  GetGprInputFile(survey);
  SliceJobFile parsed{SetSliceDefaults(survey), ""};
  if (const std::string refused = ParseSliceJobFile(text, parsed); !refused.empty()) {
    std::fprintf(stderr, "karvel-cli %s: %s %s\n", command, jobFile.c_str(), refused.c_str());
    return kExitRefused;
  }
  survey.dataDirectory = parsed.data_directory;

  // Submit Input.
  ConsoleUi console;
  const GetParametersStatus code = GetParameters(parsed.settings, survey, submitted, console);
  parsed.AddTo(submitted);
  if (code != GetParametersStatus::kNoMemory) {
    console.Message("\n" + std::string(Message(code)) + "\n", kSliceRunTitle);
  }
  if (code == GetParametersStatus::kSubmitted) {
    if (const std::string refused = SetTopographyDatum(parsed, submitted); !refused.empty()) {
      std::fprintf(stderr, "karvel-cli %s: %s %s\n", command, jobFile.c_str(), refused.c_str());
      return kExitRefused;
    }
  }
  if (parsedOut) *parsedOut = parsed;
  return code == GetParametersStatus::kSubmitted ? kExitOk : kExitRefused;
}

}  // namespace karvel::cli
