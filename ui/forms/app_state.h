// The program-wide records, living from start-up to the end of the program.
// One instance is made at start-up and passed to every form; tests make their
// own.
#pragma once

#include <optional>
#include <string>

#include "core/interpolate/interpolation_method.h"
#include "core/prep/align_state.h"
#include "core/prep/first_file_record.h"
#include "core/profileview/profile_view.h"
#include "core/slice/job/slice_job.h"
#include "core/survey/region_grid.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

struct AppState {
  SurveyParameters survey;
  // The region entries of Make XYZ Files and of the Survey Wheel method;
  // reopening either form keeps what was entered.
  RegionGrid xyzGrid;
  RegionGrid wheelGrid;
  // Align Profiles' selection, counts and range-mode table, shared by every
  // opening of the form.
  AlignState align;
  // The file chosen last with Convert and Rename's "Select First File".
  FirstFileRecord renameFirstFile;
  // The slice job of the last successful Submit Input, none after a refused
  // one; it stays submitted when the slice form closes and opens again.
  std::optional<SliceJob> submittedJob;
  // The slice form's time fields as the survey's first profile suggests
  // them, read when a survey is opened; none until then.
  std::optional<SliceTimeWindow> profileWindow;
  // The processing chain the slice form submits with its job, as the
  // Processing form leaves it, and the profile that form previews.
  std::string processingChain;
  std::string processingPreviewFile;
  // How the slice form's job fills the cells between the lines, as the
  // Interpolation form leaves it (empty: not at all).
  InterpolationMethod interpolation;
  double blankBeyond = 0;
};

}  // namespace karvel
