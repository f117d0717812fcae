// The program-wide records, living from start-up to the end of the program.
// One instance is made at start-up and passed to every form; tests make their
// own.
#pragma once

#include "core/survey/region_grid.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

struct AppState {
  SurveyParameters survey;
  // The region entries of Make XYZ Files and of the Survey Wheel method;
  // reopening either form keeps what was entered.
  RegionGrid xyzGrid;
  RegionGrid wheelGrid;
};

}  // namespace karvel
