/*
 * Turns a job file into a checked slice job: its text is parsed over the survey's starting values,
 * GetParameters checks the settings and fills the job, and the parsed file then adds its own
 * values to that job. An unreadable file gives kExitUsage; a refused one gives kExitRefused.
 */
#include "tools/job_submission.h"

#include <cstdio>

#include "core/slice/job/slice_parameters.h"
#include "core/slice/slice_run.h"
#include "core/slicejob/topography_datum.h"
#include "core/survey/gpr_input_file.h"
#include "platform/files.h"
#include "tools/commands.h"
#include "tools/console_ui.h"
#include "tools/outcome_text.h"

namespace karvel::cli {

int SubmitJobFile(const std::string& jobFile, const char* command, SliceJob& submitted, SliceJobFile* parsedOut) {
  std::string text;
  if (ReadWholeFile(jobFile, text) != WholeFileRead::kRead)
    return Tell(command, "cannot read the job file " + jobFile, kExitUsage);

  // The form's starting values, for the keys the file leaves out.
  SurveyParameters survey;
  GetGprInputFile(survey);
  SliceJobFile parsed{SetSliceDefaults(survey), ""};
  if (const std::string refused = ParseSliceJobFile(text, parsed); !refused.empty())
    return Refused(command, jobFile + " " + refused);
  survey.dataDirectory = parsed.data_directory;

  // Submit Input.
  ConsoleUi console;
  const GetParametersStatus code = GetParameters(parsed.settings, survey, submitted, console);
  parsed.AddTo(submitted);
  if (code != GetParametersStatus::kNoMemory) {
    console.Message("\n" + std::string(Message(code)) + "\n", kSliceRunTitle);
  }
  if (code == GetParametersStatus::kSubmitted) {
    if (const std::string refused = SetTopographyDatum(parsed, submitted); !refused.empty())
      return Refused(command, jobFile + " " + refused);
  }
  // Reached for a job GetParameters refused as well, so parsedOut can be filled beside a
  // kExitRefused; the earlier returns leave it untouched. Callers must go by the status.
  if (parsedOut) *parsedOut = parsed;
  return code == GetParametersStatus::kSubmitted ? kExitOk : kExitRefused;
}

}  // namespace karvel::cli
