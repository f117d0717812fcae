// The program-wide records, living from start-up to the end of the program.
// One instance is made at start-up and passed to every form; tests make their
// own.
#pragma once

#include "core/survey/survey_parameters.h"

namespace karvel {

struct AppState {
  SurveyParameters survey;
};

}  // namespace karvel
