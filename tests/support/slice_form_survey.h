// The survey the slice form's tests open: three synthetic profiles of 4 m
// along X, 0.5 m apart, 256 samples over 40 ns, in c:\GPR_Data, with the log
// folder c:\GPR_OUTPUT, and the Ui and program state a form is given.
#pragma once

#include <gtest/gtest.h>

#include "support/fake_ui.h"
#include "support/temp_drives.h"
#include "tools/demo_survey/synthetic_survey.h"
#include "ui/forms/app_state.h"

namespace karvel::test {

struct SliceFormSurvey {
  SliceFormSurvey() {
    drives.MakeDir("drives/c/GPR_OUTPUT");
    state.survey.dataDirectory = "C:\\GPR_Data\\";
    state.survey.fileRoot = "\\file";
    SurveyDesign design;
    design.profiles = 3;
    design.length_m = 4;
    design.scans_per_m = 10;
    design.samples = 256;
    design.range_ns = 40;
    EXPECT_EQ(WriteSyntheticSurvey(design, state.survey), "");
  }

  TempDrives drives;
  FakeUi ui;
  AppState state;
};

}  // namespace karvel::test
