/*
 * Takes the XYZ dialog through its steps on temporary drives: submit the layout, submit the
 * regions one after another, then Run to write one XYZ file per profile. The entries collect in
 * the xyzGrid and survey parts of AppState, which outlive the form, while the fields start from
 * defaults each time it opens. Text that doesn't parse stops a submission as a whole, and a
 * cancelled Run changes neither the files nor the survey's layout.
 */
#include "ui/forms/make_xyz_dlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "support/temp_drives.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/help_dlg.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::FakeUi;
using test::ReadFileText;
using test::TempDrives;
using Dlg = CMakeXyzDlg;

constexpr const char* kConsistent =
    "DATA CONSISTENT: The grid parameters entered are consistent with the number of files selected "
    "in Align Profiles or INPUT PARAMETERS and data entry is complete.";

// Files 1 to 10 are selected and both folders exist but are empty. The regions entered below add
// up to these ten profiles, as 4 + 6 or as a single 10, which is what the DATA CONSISTENT message
// confirms.
struct Bench {
  Bench() {
    drives.MakeDir("drives/c/GPR_working");
    drives.MakeDir("drives/c/GPR_Input");
    state.survey.dataDirectory = "C:\\GPR_working\\";
    state.survey.firstFileNumber = 1;
    state.survey.lastFileNumber = 10;
  }
  // Gives the whole text of one XYZ file, or "<missing>" when it doesn't exist, as ReadFileText
  // does.
  std::string Xyz(int n) const {
    return ReadFileText(drives.Drive() / "GPR_working" / ("FILE" + std::to_string(n) + ".XYZ"));
  }

  TempDrives drives;
  FakeUi ui;
  AppState state;
};

TEST(MakeXyzDlgTest, ShowsItsControlsWithTheirDefaults) {
  Bench bench;
  // 3 and 8 differ from the Bench's 1 and 10, so the two file rows match only if the form fills
  // them from the survey.
  bench.state.survey.firstFileNumber = 3;
  bench.state.survey.lastFileNumber = 8;
  Dlg form(bench.ui, bench.state);
  EXPECT_EQ(form.Caption(), "Make XYZ Files");
  struct Expected {
    int id;
    const char* label;
    const char* text;
  };
  const Expected edits[] = {
      {Dlg::kRegionCount, "Number of regions: ", "1"},
      {Dlg::kUnitMarker, "Unit marker (meters):", "1"},
      {Dlg::kProfileSeparation, "Profile separation (meters):", "1"},
      {Dlg::kRegionNumber, "For region ", "0"},
      {Dlg::kStart, "Start location along profiles", "0"},
      {Dlg::kEnd, "End location along profiles", "0"},
      {Dlg::kProfiles, "Number of profiles are:", "0"},
      {Dlg::kFirstFile, "First", "3"},
      {Dlg::kLastFile, "Last", "8"},
  };
  for (const Expected& e : edits) {
    const Control* control = form.Find(e.id);
    // This must be an ASSERT: the checks below dereference the pointer.
    ASSERT_NE(control, nullptr) << e.id;
    EXPECT_EQ(control->kind, ControlKind::kEdit) << e.id;
    EXPECT_EQ(control->label, e.label) << e.id;
    EXPECT_EQ(control->text, e.text) << e.id;
  }
  // Neither direction is preset, and the layout can be submitted without one, as later tests do.
  EXPECT_FALSE(form.Find(Dlg::kXProfiling)->checked);
  EXPECT_FALSE(form.Find(Dlg::kYProfiling)->checked);
  EXPECT_EQ(form.Find(Dlg::kXProfiling)->groupCaption, "Profiling direction");
  EXPECT_TRUE(form.Find(Dlg::kWriteYes)->checked);
  EXPECT_EQ(form.Find(Dlg::kWriteYes)->groupCaption, "Write to Input.txt");
  EXPECT_EQ(form.Find(Dlg::kSubmitLayout)->label, "Submit (2) ");
  EXPECT_EQ(form.Find(Dlg::kSubmitRegion)->label, "Submit (3)");
  EXPECT_TRUE(form.Find(Dlg::kRun)->isDefault);
  EXPECT_EQ(form.Find(kIdCancel)->label, "Return");
  EXPECT_EQ(form.Find(Dlg::kHelp)->label, "Help about this page");
}

TEST(MakeXyzDlgTest, RegionsAreEnteredOneAfterAnotherAndRunWritesTheFiles) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kXProfiling);
  form.SetText(Dlg::kRegionCount, "2");
  // 0.5 and 0.25 are exact in binary floating point, so the comparison and the printed coordinates
  // below involve no rounding.
  form.SetText(Dlg::kUnitMarker, "0.5");
  form.SetText(Dlg::kProfileSeparation, "0.25");
  form.Click(Dlg::kSubmitLayout);
  // Submitting the layout moves the region number from 0, before any layout, to the first region
  // to fill in.
  EXPECT_EQ(form.Find(Dlg::kRegionNumber)->text, "1");
  EXPECT_EQ(bench.state.xyzGrid.regionCount, 2);
  EXPECT_EQ(bench.state.survey.unitMarker, 0.5f);

  // Region 1 keeps the default start of 0, so each of its 4 profiles gets (2 - 0) / 0.5 + 1 = 5
  // marks.
  form.SetText(Dlg::kEnd, "2");
  form.SetText(Dlg::kProfiles, "4");
  form.Click(Dlg::kSubmitRegion);
  EXPECT_EQ(form.Find(Dlg::kRegionNumber)->text, "2");
  // The next region's fields keep what was typed, for the user to overwrite.
  EXPECT_EQ(form.Find(Dlg::kProfiles)->text, "4");
  // The end is still 2 from region 1, so region 2 gets (2 - 1) / 0.5 + 1 = 3 marks on each of its
  // 6 profiles.
  form.SetText(Dlg::kStart, "1");
  form.SetText(Dlg::kProfiles, "6");
  form.Click(Dlg::kSubmitRegion);
  // Region 2 is the last, so the number stays where it is, and the 4 + 6 profiles now match the
  // ten files.
  EXPECT_EQ(form.Find(Dlg::kRegionNumber)->text, "2");
  EXPECT_EQ(bench.ui.MessageTexts().back(), kConsistent);

  bench.ui.messages.clear();
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts().back(), "Make XYZ Files is complete");
  // The first line is the number of marks. File 1 is the first profile, so y is 0 while x goes
  // from 0 to 2 in steps of 0.5.
  EXPECT_EQ(bench.Xyz(1), "5\n0.000   0.000   0         \n0.500   0.000   0         \n"
                          "1.000   0.000   0         \n1.500   0.000   0         \n"
                          "2.000   0.000   0         \n");
  // File 10 is the tenth profile and lies at 9 * 0.25 = 2.25. The offset runs on across regions;
  // restarted at region 2, which begins with file 5, it would be 5 * 0.25 = 1.25.
  EXPECT_EQ(bench.Xyz(10), "3\n1.000   2.250   0         \n1.500   2.250   0         \n"
                           "2.000   2.250   0         \n");
  EXPECT_EQ(bench.state.survey.profilesPerRegion[1], 6);
  EXPECT_EQ(bench.state.survey.marksPerRegion[1], 3);
  EXPECT_FALSE(form.Closed());
}

// Cancel part-way: no XYZ file and not the parameter file is replaced, and
// the layout the form hands over stays as it was.
TEST(MakeXyzDlgTest, CancelPartWayLeavesTheFilesAndTheLayoutAsTheyWere) {
  Bench bench;
  for (int n = 1; n <= 10; ++n) {
    test::WriteFileText(bench.drives.Drive() / "GPR_working" / ("FILE" + std::to_string(n) + ".XYZ"), "older");
  }
  // Yes is the default for writing Input.txt, so this file is also within reach of the Run and has
  // to survive the cancel.
  test::WriteFileText(bench.drives.Drive() / "GPR_Input" / "GPR_Input.txt", "older\n");
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kXProfiling);
  form.Click(Dlg::kSubmitLayout);
  form.SetText(Dlg::kEnd, "2");
  form.SetText(Dlg::kProfiles, "10");
  form.Click(Dlg::kSubmitRegion);
  ASSERT_EQ(bench.ui.MessageTexts().back(), kConsistent);
  // Copied after the submissions, because they change the survey themselves; the comparison then
  // covers the Run alone.
  const SurveyParameters before = bench.state.survey;
  bench.ui.messages.clear();
  // Indexes 0 to 4 pass and 5 cancels: six calls, with five profiles behind it when the Run stops.
  bench.ui.progress = [](int index, int, const std::string&) { return index < 5; };
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts(), std::vector<std::string>{"Make XYZ Files was cancelled; no file was changed."});
  EXPECT_EQ(bench.ui.progressCalls.size(), 6u);
  for (int n = 1; n <= 10; ++n) EXPECT_EQ(bench.Xyz(n), "older") << n;
  EXPECT_EQ(ReadFileText(bench.drives.Drive() / "GPR_Input" / "GPR_Input.txt"), "older\n");
  EXPECT_EQ(bench.state.survey.profilingDirection, before.profilingDirection);
  EXPECT_EQ(bench.state.survey.marksPerRegion[0], before.marksPerRegion[0]);
  // The ten entries are the XYZ files themselves, so a leftover temporary would raise the count
  // above 10.
  EXPECT_EQ(std::distance(fs::directory_iterator(bench.drives.Drive() / "GPR_working"), fs::directory_iterator()), 10)
      << "no temporary left";

  // The regions are not submitted again: the grid survives the cancel, and the next Run can use it
  // straight away.
  bench.ui.progress = {};
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts().back(), "Make XYZ Files is complete");
  EXPECT_NE(bench.Xyz(10), "older");
}

TEST(MakeXyzDlgTest, RunWithNoChosenDoesNotTouchTheParameterFile) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kYProfiling);
  form.Click(Dlg::kWriteNo);
  // Neither Submit was clicked, and Run still completes. Afterwards the survey holds 1 as the
  // direction for Y profiling.
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts(), std::vector<std::string>{"Make XYZ Files is complete"});
  EXPECT_EQ(ReadFileText(bench.drives.Drive() / "GPR_Input" / "GPR_Input.txt"), "<missing>");
  EXPECT_EQ(bench.state.survey.profilingDirection, 1);
}

TEST(MakeXyzDlgTest, AFieldThatDoesNotParseStopsTheSubmission) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  // Good values surround the bad one, so the zeros checked below show that no field is taken over
  // unless all of them parse.
  form.SetText(Dlg::kRegionCount, "3");
  form.SetText(Dlg::kUnitMarker, "half");
  form.SetText(Dlg::kProfileSeparation, "2");
  form.Click(Dlg::kSubmitLayout);
  // Nothing is submitted: the grid and the survey keep what they held, and
  // the refused text stays in its field for the user to mend.
  EXPECT_EQ(bench.ui.MessageTexts(), (std::vector<std::string>{"Please enter a number."}));
  EXPECT_EQ(bench.state.xyzGrid.regionCount, 0);
  EXPECT_EQ(bench.state.survey.profileSeparation, 0.0f);
  EXPECT_EQ(form.Find(Dlg::kUnitMarker)->text, "half");
}

TEST(MakeXyzDlgTest, ASeparationWithADecimalCommaIsReadAsAPoint) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.SetText(Dlg::kRegionCount, "1");
  form.SetText(Dlg::kUnitMarker, "1");
  form.SetText(Dlg::kProfileSeparation, "0,5");
  form.Click(Dlg::kSubmitLayout);
  EXPECT_EQ(bench.ui.MessageTexts(), (std::vector<std::string>{"Submission successful"}));
  EXPECT_EQ(bench.state.survey.profileSeparation, 0.5f);
  // The field is rewritten from the parsed value, which is why the comma comes back as a point.
  EXPECT_EQ(form.Find(Dlg::kProfileSeparation)->text, "0.5");
}

TEST(MakeXyzDlgTest, TheShownFileRangeIsNeverRead) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  // This text would be refused in a field that is read. Here the submission succeeds and puts the
  // survey's first file number back.
  form.SetText(Dlg::kFirstFile, "junk");
  form.Click(Dlg::kSubmitLayout);
  EXPECT_EQ(bench.ui.MessageTexts(), std::vector<std::string>{"Submission successful"});
  EXPECT_EQ(form.Find(Dlg::kFirstFile)->text, "1");
}

TEST(MakeXyzDlgTest, ReopeningShowsTheDefaultsWhileTheGridKeepsItsEntry) {
  Bench bench;
  {
    // The inner scope destroys this form before the next is built, so whatever remains afterwards
    // is held by bench.state.
    Dlg form(bench.ui, bench.state);
    form.SetText(Dlg::kRegionCount, "2");
    form.Click(Dlg::kSubmitLayout);
    form.SetText(Dlg::kProfiles, "3");
    form.Click(Dlg::kSubmitRegion);
  }
  Dlg again(bench.ui, bench.state);
  EXPECT_EQ(again.Find(Dlg::kRegionNumber)->text, "0");
  EXPECT_EQ(again.Find(Dlg::kRegionCount)->text, "1");
  // currentRegion counts from 0 while the form counts from 1: after one of two regions is
  // submitted it is 1, which the form shows as region 2.
  EXPECT_EQ(bench.state.xyzGrid.currentRegion, 1);
  EXPECT_EQ(bench.state.xyzGrid.profilesPerRegion[0], 3);
}

TEST(MakeXyzDlgTest, HelpOpensItsHelpForm) {
  Bench bench;
  std::vector<int> helpIds;
  bench.ui.onOpen["CHelpDlg"] = [&](Form& help) { helpIds.push_back(static_cast<CHelpDlg&>(help).HelpId()); };
  // Checks that the registry can build the form from its class name; the steps below use a Dlg
  // built directly.
  ASSERT_NE(CreateForm("CMakeXyzDlg", bench.ui, bench.state), nullptr);
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kHelp);
  EXPECT_EQ(helpIds, std::vector<int>{154});
  // kIdCancel is the button labelled Return, and it closes the form, which a finished Run does
  // not.
  form.Click(kIdCancel);
  EXPECT_TRUE(form.Closed());
}

}  // namespace
}  // namespace karvel
