/*
 * Checks the survey wheel form, which turns a grid entry into coordinate and mark files and then
 * leads on to slicing. The entry has a fixed order: the layout is submitted first, then each
 * region, then Run. The tests follow it on temporary drives with small radar files, and look at
 * messages, the state, the files written and the next form opened. They also separate the problems
 * after which the form still moves on from those that keep it open.
 */
#include "ui/forms/survey_wheel_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/help_dlg.h"

namespace karvel {
namespace {

using test::FakeUi;
using test::ReadFileText;
using test::TempDrives;
using Dlg = CSurveyWheelDlg;

// Files 1 and 2 of 1001 traces under C:\GPR_working\.
struct Bench {
  Bench() {
    // Run needs this folder: without it, it stops with a message and the form stays open.
    drives.MakeDir("drives/c/GPR_Input");
    state.survey.dataDirectory = "C:\\GPR_working\\";
    state.survey.firstFileNumber = 1;
    state.survey.lastFileNumber = 2;
    test::DztFixture fixture;
    fixture.samples = 8;
    // With 1001 traces and a 20 m region, the middle mark falls on trace 501.
    fixture.scans = 1001;
    for (int n : {1, 2}) test::WriteDztFixture(Path(n, ".DZT"), fixture);
  }
  // `extension` includes its dot, as in ".DZT".
  std::filesystem::path Path(int n, const char* extension) const {
    return drives.Drive() / "GPR_working" / ("FILE" + std::to_string(n) + extension);
  }

  // Enters one region from 0 to 20 m with both profiles.
  void EnterGrid(Dlg& form) const {
    // The layout must be submitted first: it moves the region number from 0 to 1, and the region's
    // values are then stored for that region.
    form.Click(Dlg::kSubmitLayout);
    form.SetText(Dlg::kEnd, "20");
    form.SetText(Dlg::kProfiles, "2");
    form.Click(Dlg::kSubmitRegion);
  }

  TempDrives drives;
  FakeUi ui;
  AppState state;
};

TEST(SurveyWheelDlgTest, ShowsItsControlsWithTheirDefaults) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  EXPECT_EQ(form.Caption(), "Survey Wheel Method");
  struct Expected {
    int id;
    const char* label;
    const char* text;
  };
  const Expected edits[] = {
      {Dlg::kRegionCount, "Number of Regions:", "1"},
      {Dlg::kProfileSeparation, "Profile Separation (meters):", "1"},
      {Dlg::kRegionNumber, "For Region", "0"},
      {Dlg::kStart, "Start location along profiles", "0"},
      {Dlg::kEnd, "End location along profiles", "0"},
      {Dlg::kProfiles, "Number of profiles", "0"},
      {Dlg::kFirstFile, "First", "1"},
      {Dlg::kLastFile, "Last", "2"},
  };
  for (const Expected& e : edits) {
    const Control* control = form.Find(e.id);
    // ASSERT, since the control is used through the pointer in the next two checks.
    ASSERT_NE(control, nullptr) << e.id;
    EXPECT_EQ(control->label, e.label) << e.id;
    EXPECT_EQ(control->text, e.text) << e.id;
  }
  EXPECT_FALSE(form.Find(Dlg::kXDirection)->checked);
  EXPECT_TRUE(form.Find(Dlg::kYDirection)->checked);
  EXPECT_EQ(form.Find(Dlg::kYDirection)->groupCaption, "Profiling Direction");
  EXPECT_EQ(form.Find(Dlg::kSubmitLayout)->label, "Submit(2)");
  EXPECT_EQ(form.Find(Dlg::kSubmitRegion)->label, "Submit(3)");
  EXPECT_TRUE(form.Find(Dlg::kRun)->isDefault);
  EXPECT_EQ(form.Find(Dlg::kHelp)->label, "HELP");
  EXPECT_EQ(form.Find(Dlg::kPageHelp)->label, "Help about this page");
  EXPECT_EQ(form.Find(Dlg::kMap)->label, "Map");
  EXPECT_FALSE(form.Reachable(Dlg::kPageHelp));
  EXPECT_FALSE(form.Reachable(Dlg::kMap));
  // The marker distance is not entered for a wheel survey; submitting the layout sets it to 1.
  EXPECT_EQ(form.Find(1015), nullptr);  // no unit marker field
}

// Goes through both submit steps with a refused value in each. A profile separation of 0 is
// rejected, and 2 is accepted and opens region 1.
TEST(SurveyWheelDlgTest, TheGridEntryUsesTheWheelVariants) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.SetText(Dlg::kProfileSeparation, "0");
  form.Click(Dlg::kSubmitLayout);
  EXPECT_EQ(bench.ui.MessageTexts(),
            std::vector<std::string>{"You must select values for the Number of Regions and Profile Spacing."});
  form.SetText(Dlg::kProfileSeparation, "2");
  form.Click(Dlg::kSubmitLayout);
  EXPECT_EQ(form.Find(Dlg::kRegionNumber)->text, "1");
  EXPECT_EQ(bench.state.survey.unitMarker, 1.0f);
  // With a unit marker of 1, (37.5 - 0) / 1 is not a whole number, so the region is refused.
  form.SetText(Dlg::kEnd, "37.5");
  form.SetText(Dlg::kProfiles, "2");
  form.Click(Dlg::kSubmitRegion);
  EXPECT_EQ(bench.ui.MessageTexts().back(),
            "You cannot have a fractional number of marks. Correct input so that (maxw - minw)/(unit "
            "marker) is an integer.");
  // The refused end location is stored all the same, in the wheel form's own grid and not in the
  // one kept apart as xyzGrid.
  EXPECT_EQ(bench.state.wheelGrid.regionEnd[0], 37.5f);
  EXPECT_EQ(bench.state.xyzGrid.regionEnd[0], 0.0f);
}

TEST(SurveyWheelDlgTest, RunWritesTheFilesClosesTheFormAndOpensTheSliceForm) {
  Bench bench;
  bench.state.survey.xyzSectionWritten = 0;
  Dlg form(bench.ui, bench.state);
  bench.EnterGrid(form);
  form.Click(Dlg::kXDirection);
  // Entering the grid may leave messages of its own, so they are dropped to leave just those of
  // Run.
  bench.ui.messages.clear();
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts(),
            (std::vector<std::string>{"Make XYZ Files is complete", "Make MRK Files is complete"}));
  // Three marks for three coordinate lines: traces 1, 501 and 1000 belong to 0, 10 and 20 m.
  EXPECT_EQ(ReadFileText(bench.Path(2, ".MRK")), "3\n1\n501\n1000\n0\n");
  EXPECT_EQ(ReadFileText(bench.Path(2, ".XYZ")),
            "3\n0.0       1.0       0           \n10.0      1.0       0           \n"
            "20.0      1.0       0           \n");
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.Result(), kIdOk);
  EXPECT_EQ(bench.ui.opened, std::vector<std::string>{"CSliceDlg"});
}

// With one radar file gone, another message comes before the XYZ one and no completion of the mark
// files is reported. The form treats this as good enough to close and move on.
TEST(SurveyWheelDlgTest, UnidentifiedDataFilesStillLeadToTheSliceForm) {
  Bench bench;
  bench.state.survey.xyzSectionWritten = 0;
  std::filesystem::remove(bench.Path(2, ".DZT"));
  Dlg form(bench.ui, bench.state);
  bench.EnterGrid(form);
  bench.ui.messages.clear();
  form.Click(Dlg::kRun);
  ASSERT_EQ(bench.ui.messages.size(), 2u);
  EXPECT_EQ(bench.ui.messages[1].text, "Make XYZ Files is complete");
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(bench.ui.opened, std::vector<std::string>{"CSliceDlg"});
}

TEST(SurveyWheelDlgTest, ARunThatStopsLeavesTheFormOpen) {
  Bench bench;
  // Removed after the bench has made it, so everything up to the step that needs the folder can
  // still succeed.
  std::filesystem::remove_all(bench.drives.Drive() / "GPR_Input");
  Dlg form(bench.ui, bench.state);
  bench.EnterGrid(form);
  bench.ui.messages.clear();
  form.Click(Dlg::kRun);
  ASSERT_EQ(bench.ui.messages.size(), 1u);
  EXPECT_EQ(bench.ui.messages[0].title, "Align Profiles Message");
  EXPECT_FALSE(form.Closed());
  // The slice form must not open after a stop, as the user still has to deal with the cause here.
  EXPECT_TRUE(bench.ui.opened.empty());
  // The coordinate and mark files were written before the stop.
  EXPECT_NE(ReadFileText(bench.Path(1, ".MRK")), "<missing>");
}

TEST(SurveyWheelDlgTest, HelpOpensTheSurveyWheelHelp) {
  Bench bench;
  std::vector<int> helpIds;
  // The handler notes the topic number, because the list of opened forms holds class names and
  // could not tell one help page from another.
  bench.ui.onOpen["CHelpDlg"] = [&](Form& help) { helpIds.push_back(static_cast<CHelpDlg&>(help).HelpId()); };
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kHelp);
  EXPECT_EQ(helpIds, std::vector<int>{155});
}

}  // namespace
}  // namespace karvel
