/*
 * Passes a finished run's layout on in two steps. HandOverLayout puts the marks per profile and
 * the extent along the profiles into the survey; AppendLayoutSection then writes that extent to
 * the parameter file, so it has to come second. The survey's xyzSectionWritten flag outlasts the
 * call and decides whether a later append brings up the warning.
 */
#include "core/survey/layout_handover.h"

#include <algorithm>

#include "core/survey/gpr_input_file.h"
#include "core/survey/profile_files.h"

namespace karvel {
namespace {

constexpr const char* kNotFirstLayoutSection =
    "The Make XYZ parameters that you just entered will be used for this program run. According to "
    "internal tracking, these are not the first XYZ parameters that have been written to the input "
    "file. To overwrite the previous Make XYZ parameters, see GPR_InputExample.doc in the "
    "c:\\GPR_Input directory.";

}  // namespace

void HandOverLayout(const RegionGrid& grid, SurveyParameters& survey) {
  const int regions = UsableRegionCount(survey.regionCount);
  for (int r = 0; r < regions; ++r) survey.marksPerRegion[r] = grid.marksPerRegion[r];

  // Starting from region 0 instead of from zero matters for a survey lying wholly between 10 and
  // 20, whose minimum must not become 0.
  float minimum = grid.regionStart[0];
  float maximum = grid.regionEnd[0];
  const int gridRegions = UsableRegionCount(grid.regionCount);
  for (int r = 1; r < gridRegions; ++r) {
    minimum = std::min(minimum, grid.regionStart[r]);
    maximum = std::max(maximum, grid.regionEnd[r]);
  }
  survey.minAlongProfile = minimum;
  survey.maxAlongProfile = maximum;
}

bool AppendLayoutSection(int profilingDirection, float unitMarker, float profileSeparation,
                         SurveyParameters& survey, Reporter& reporter) {
  if (!GprInputFolderExists()) {
    reporter.Message(kGprInputMissingMessage, kGprInputMissingTitle);
    return false;
  }
  if (!AppendGprInputLayout(profilingDirection, unitMarker, profileSeparation,
                            survey.minAlongProfile, survey.maxAlongProfile)) {
    reporter.Message(WriteFailureMessage(WriteResult::kNotWritten, kGprInputFile), kMakeXyzMessageTitle);
    return false;
  }
  // The new section is already in the file here, behind the earlier one that reading would take,
  // so the user is told and the run goes on.
  if (survey.xyzSectionWritten != 0) reporter.Message(kNotFirstLayoutSection, kMakeXyzMessageTitle);
  survey.xyzSectionWritten = 1;
  return true;
}

}  // namespace karvel
