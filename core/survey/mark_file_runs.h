// The Runs of "Make MRK Files for Edit" (MakeMedtFiles: search the marks of
// every profile and write its MEDT listing) and "Make MRK Files"
// (MakeMrkFiles: check every edited listing and write its MRK file).
//
// Both walk the survey's profiles in region order, using regionCount,
// profilesPerRegion and marksPerRegion of SurveyParameters, show their
// messages themselves and report the file number of a profile in error
// through `errorBox`, the form's error report box.
#pragma once

#include <functional>

#include "core/report/progress.h"
#include "core/report/reporter.h"
#include "core/survey/message_titles.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

using ErrorBox = std::function<void(long long fileNumber)>;

enum class MarkRunStatus {
  kComplete,
  kStopped,    // a profile failed; its message was shown
  kCancelled,  // the progress function asked the Run to stop
};

// Writes the MEDT listing of every profile. A profile without marks gets an
// empty listing, a message and its number in the error box, and the Run goes
// on; a DZT file that cannot be read, storage that cannot be had, or a
// listing that cannot be written ends the Run.
// `progress` hears of each profile before its search; its false stops the
// Run there (kCancelled, nothing said).
MarkRunStatus MakeMedtFiles(const SurveyParameters& survey, Reporter& reporter, const ErrorBox& errorBox,
                            const ProgressFn& progress = {});

// Converts the listing of every profile into its mark file; the first
// listing in error ends the Run. `progress` as for MakeMedtFiles.
MarkRunStatus MakeMrkFiles(const SurveyParameters& survey, Reporter& reporter, const ErrorBox& errorBox,
                           const ProgressFn& progress = {});

}  // namespace karvel
