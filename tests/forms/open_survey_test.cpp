// Reopening a survey from a parameter file written in an earlier session.
#include "ui/forms/open_survey.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/slice/job/slice_parameters.h"
#include "core/survey/gpr_input_file.h"
#include "support/fake_ui.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"
#include "ui/forms/app_state.h"
#include "ui/forms/slice_dlg.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary drive C: with the folder the parameter file is written to.
// Tests produce a real parameter file with the program's own writers, keep a copy elsewhere, and
// open that copy.
class OpenSurveyTest : public ::testing::Test {
 protected:
  void SetUp() override { drives_.MakeDir("drives/c/GPR_Input"); }
  // A parameter file as Align Profiles and Make XYZ Files leave it, copied
  // to `copy` (a native path) as a user would keep it with the survey.
  std::string Keep(bool withLayout, const std::string& copy) {
    // Expectations are used because a function that returns a value cannot contain the ASSERT
    // macros. The file set is saved first, as the layout is appended to the file that this call
    // leaves.
    EXPECT_TRUE(SaveGprInputFileSet("C:\\surveys\\site\\", "\\FILE", 3, 14));
    if (withLayout) {
      // Reading the file back gives 1 as the profiling direction, 0.5 as the unit marker, 0.25 as
      // the profile separation and 21.5 as the largest distance along a profile.
      EXPECT_TRUE(AppendGprInputLayout(1, 0.5f, 0.25f, 1.5f, 21.5f));
    }
    const fs::path path = drives_.Root() / copy;
    // Without an overwrite option the copy throws if the target exists, so a test needs a
    // different name for a second copy.
    fs::copy_file(drives_.Drive() / "GPR_Input" / "GPR_Input.txt", path);
    return path.string();
  }
  test::TempDrives drives_;
};

TEST_F(OpenSurveyTest, RestoresFolderFileRangeAndLayoutSoTheSliceFormStartsFromThem) {
  const std::string name = Keep(true, "site.txt");
  SurveyParameters survey;
  const std::string said = OpenSurveyParameters(name, survey);
  // The returned text is for the user, so only the part that names the file range is checked here.
  EXPECT_NE(said.find("files 3 to 14"), std::string::npos) << said;
  EXPECT_EQ(survey.dataDirectory, "C:\\surveys\\site\\");
  EXPECT_EQ(survey.workingDirectory, "C:\\surveys\\site\\");
  EXPECT_EQ(survey.fileRoot, "\\FILE");
  EXPECT_EQ(survey.firstFileNumber, 3);
  EXPECT_EQ(survey.lastFileNumber, 14);
  EXPECT_EQ(survey.profilingDirection, 1);
  EXPECT_FLOAT_EQ(survey.unitMarker, 0.5f);
  EXPECT_FLOAT_EQ(survey.profileSeparation, 0.25f);
  EXPECT_FLOAT_EQ(survey.maxAlongProfile, 21.5f);
  // Shows that the restored values reach the slice form's defaults: the largest distance, 21.5,
  // becomes the last Y, and the root \FILE gives the output name FILE without its backslash.
  const SliceSettings defaults = SetSliceDefaults(survey);
  EXPECT_FLOAT_EQ(defaults.Y_last, 21.5f);
  EXPECT_EQ(defaults.first_file, 3);
  EXPECT_EQ(defaults.out_name, "FILE");
}

TEST_F(OpenSurveyTest, AFileSetWithoutLayoutKeepsTheLayoutInMemory) {
  const std::string name = Keep(false, "set-only.txt");
  SurveyParameters survey;
  // Both layout values are set by hand before opening. The file holds no layout, so they must come
  // back unchanged while the file range is replaced.
  survey.unitMarker = 2;
  survey.xyzSectionWritten = 0;
  OpenSurveyParameters(name, survey);
  EXPECT_EQ(survey.lastFileNumber, 14);
  EXPECT_FLOAT_EQ(survey.unitMarker, 2);
  EXPECT_EQ(survey.xyzSectionWritten, 0);
}

TEST_F(OpenSurveyTest, AFileThatCannotBeUsedLeavesTheRecordAsItWas) {
  test::WriteFileText(drives_.Root() / "empty.txt", "");
  // A missing file and an empty one must behave alike: the message names the file, and no part of
  // the record checked below is overwritten.
  for (const std::string& name : {(drives_.Root() / "missing.txt").string(), (drives_.Root() / "empty.txt").string()}) {
    SurveyParameters survey;
    survey.dataDirectory = "C:\\before\\";
    survey.lastFileNumber = 9;
    const std::string said = OpenSurveyParameters(name, survey);
    EXPECT_NE(said.find(name), std::string::npos) << said;
    EXPECT_EQ(survey.dataDirectory, "C:\\before\\") << name;
    EXPECT_EQ(survey.lastFileNumber, 9) << name;
  }
}

}  // namespace
}  // namespace karvel

// The slice form's time fields from the survey's first profile.
namespace karvel {
namespace {

// The time fields follow from the profile's header. A range of 50 ns with time zero 4 ns after the
// first sample leaves 50 - 4 = 46 ns to slice, and 46 ns in 23 layers makes them 2 ns thick.
TEST_F(OpenSurveyTest, TheFirstProfileFillsTheSliceFormsTimeFieldsAndTheNoteNamesIt) {
  const std::string name = Keep(true, "site.txt");
  test::DztFixture fixture;
  fixture.samples = 256;
  fixture.range_ns = 50;
  fixture.position_ns = -4;  // time zero 4 ns after the first sample
  // The survey's range starts at 3, so FILE3 is the first profile and the one whose header is
  // read.
  test::WriteDztFixture(drives_.Drive() / "surveys" / "site" / "FILE3.DZT", fixture);
  test::FakeUi ui;
  AppState state;
  const std::string said = OpenSurvey(name, state);
  EXPECT_NE(said.find("Start Time -4 ns, window 0 to 46 ns in 23 layers, from C:\\surveys\\site\\FILE3.DZT (256 "
                      "samples over 50 ns, time zero 4 ns after the first sample)"),
            std::string::npos)
      << said;
  // Built only after the survey has been opened, because the form takes its time fields from the
  // state that OpenSurvey filled.
  CSliceDlg form(ui, state);
  form.Open();
  const auto text = [&](int id) { return form.Find(id)->text; };
  EXPECT_EQ(text(CSliceDlg::kStartTime), "-4");
  EXPECT_EQ(text(CSliceDlg::kZFirst), "0");
  EXPECT_EQ(text(CSliceDlg::kZLast), "46");
  EXPECT_EQ(text(CSliceDlg::kZLayers), "23");
  EXPECT_EQ(text(CSliceDlg::kZBox), "2");
}

TEST_F(OpenSurveyTest, WithoutItsFirstProfileTheTimeFieldsStayToBeTyped) {
  const std::string name = Keep(true, "site.txt");
  AppState state;
  // A window left from another survey must not survive, or the form would show times that do not
  // belong to the files just opened.
  state.profileWindow = SliceTimeWindow{-1, 0, 10, 5};  // of a survey opened before
  const std::string said = OpenSurvey(name, state);
  EXPECT_NE(said.find("files 3 to 14"), std::string::npos) << said;
  EXPECT_NE(said.find("The slice form's time fields stay to be typed"), std::string::npos) << said;
  EXPECT_FALSE(state.profileWindow.has_value());
  test::FakeUi ui;
  CSliceDlg form(ui, state);
  form.Open();
  // With no window in the state the layer count falls back to 0, which the user has to replace.
  EXPECT_EQ(form.Find(CSliceDlg::kZLayers)->text, "0");
  // Searching backwards from position 0 can match only at the start, so this checks that the
  // message begins with the words given.
  EXPECT_EQ(OpenSurvey((drives_.Root() / "none.txt").string(), state).rfind("Unable to open", 0), 0u);
}

}  // namespace
}  // namespace karvel
