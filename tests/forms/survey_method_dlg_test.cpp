/*
 * Checks the form that asks how a survey was made and decides which form comes next. Its three
 * check boxes behave as one choice, which can be read from the ticks, from the form's own flags
 * and from the name of the next form; the tests compare these so that they stay in step. The chain
 * function opens the chooser and, once it has closed, opens the form chosen.
 */
#include "ui/forms/survey_method_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "ui/forms/help_dlg.h"

namespace karvel {
namespace {

using test::FakeUi;
using Dlg = CSurveyMethodDlg;

// The ticks of the three boxes, in the order continuous, wheel, build grid.
std::vector<bool> Ticks(const Dlg& form) {
  return {form.Find(Dlg::kContinuous)->checked, form.Find(Dlg::kSurveyWheel)->checked,
          form.Find(Dlg::kBuildGrid)->checked};
}
// The form's own record of the choice, in the same order as Ticks so that one expected list serves
// both.
std::vector<bool> Flags(const Dlg& form) {
  return {form.ContinuousChosen(), form.SurveyWheelChosen(), form.BuildGridChosen()};
}

TEST(SurveyMethodDlgTest, OpensWithTheContinuousMethodTicked) {
  FakeUi ui;
  AppState state;
  Dlg form(ui, state);
  EXPECT_EQ(form.Caption(), "Survey Method");
  EXPECT_EQ(form.Find(Dlg::kContinuous)->label, "Continuous Method");
  // Labels are matched to the letter, including the two spaces here and the trailing space in
  // "Help ".
  EXPECT_EQ(form.Find(Dlg::kSurveyWheel)->label, "Survey Wheel  Method");
  EXPECT_EQ(form.Find(Dlg::kBuildGrid)->label, "Build Grid Method");
  EXPECT_EQ(form.Find(Dlg::kContinuous)->kind, ControlKind::kCheck);
  EXPECT_TRUE(form.Find(kIdOk)->isDefault);
  EXPECT_EQ(form.Find(kIdCancel)->label, "Cancel");
  EXPECT_EQ(form.Find(Dlg::kHelp)->label, "Help ");
  EXPECT_EQ(Ticks(form), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Flags(form), (std::vector<bool>{true, false, false}));
  // A next form is set before any click, so leaving the form at once still leads somewhere.
  // EXPECT_STREQ compares the characters, as the name is a C string and not a std::string.
  EXPECT_STREQ(form.NextForm().className, "CNavFilesMenuDlg");
}

// Clicking a box clears the other two, and clicking the ticked one again keeps it. An ordinary
// check box would toggle off and leave no method chosen.
TEST(SurveyMethodDlgTest, TheBoxesActAsOneGroupOfRadioButtons) {
  struct Case {
    std::vector<int> clicks;
    std::vector<bool> ticks;
    const char* next;
  };
  const Case cases[] = {
      {{Dlg::kSurveyWheel}, {false, true, false}, "CSurveyWheelDlg"},
      {{Dlg::kBuildGrid}, {false, false, true}, "CBuildGridDlg"},
      {{Dlg::kBuildGrid, Dlg::kContinuous}, {true, false, false}, "CNavFilesMenuDlg"},
      {{Dlg::kContinuous}, {true, false, false}, "CNavFilesMenuDlg"},  // stays ticked
      {{Dlg::kSurveyWheel, Dlg::kSurveyWheel}, {false, true, false}, "CSurveyWheelDlg"},
  };
  for (const Case& c : cases) {
    FakeUi ui;
    AppState state;
    Dlg form(ui, state);
    for (int id : c.clicks) form.Click(id);
    EXPECT_EQ(Ticks(form), c.ticks);
    EXPECT_EQ(Flags(form), c.ticks);
    EXPECT_STREQ(form.NextForm().className, c.next);
  }
}

// Cancel does not end the chain or undo the choice: the wheel box followed by Cancel still opens
// the wheel form, just as OK would.
TEST(SurveyMethodDlgTest, TheChainOpensTheChosenFormAfterOkOrCancel) {
  struct Case {
    int box;  // 0: none clicked
    int closeWith;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {Dlg::kSurveyWheel, kIdCancel, {"CSurveyMethodDlg", "CSurveyWheelDlg"}},
      {Dlg::kBuildGrid, kIdOk, {"CSurveyMethodDlg", "CBuildGridDlg"}},
      {0, kIdCancel, {"CSurveyMethodDlg", "CNavFilesMenuDlg"}},
  };
  for (const Case& c : cases) {
    FakeUi ui;
    AppState state;
    // The handler acts as the user while the chooser is open. It refers to `c` without copying it,
    // which holds because the chain finishes within the same turn of the loop.
    ui.onOpen["CSurveyMethodDlg"] = [&c](Form& chooser) {
      if (c.box != 0) chooser.Click(c.box);
      chooser.Click(c.closeWith);
    };
    OpenSurveyMethodChain(ui, state);
    EXPECT_EQ(ui.opened, c.opened);
  }
}

TEST(SurveyMethodDlgTest, ClosingWithEscLeadsToTheNavigationMenu) {
  FakeUi ui;
  AppState state;
  // With no handler set, nothing is clicked in the chooser, so the starting choice stands.
  OpenSurveyMethodChain(ui, state);
  EXPECT_EQ(ui.opened, (std::vector<std::string>{"CSurveyMethodDlg", "CNavFilesMenuDlg"}));
}

TEST(SurveyMethodDlgTest, HelpExplainsTheMethods) {
  FakeUi ui;
  AppState state;
  std::vector<int> helpIds;
  // The cast relies on the key: this handler runs just for the class named CHelpDlg.
  ui.onOpen["CHelpDlg"] = [&](Form& help) { helpIds.push_back(static_cast<CHelpDlg&>(help).HelpId()); };
  Dlg form(ui, state);
  form.Click(Dlg::kHelp);
  EXPECT_EQ(helpIds, std::vector<int>{104});
  // Asking for help must leave the chooser open with its choice still to be made.
  EXPECT_FALSE(form.Closed());
}

}  // namespace
}  // namespace karvel
