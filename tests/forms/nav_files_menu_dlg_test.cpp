/*
 * Tests the menu form CNavFilesMenuDlg, whose buttons open the XYZ, MEDT, MRK and help forms by
 * way of the UI object. FakeUi records the name of each opened form and runs the hook registered
 * for it, which lets a test act on a form while it is open. The menu stays open after each choice
 * until it is cancelled, and the shared AppState carries grid entries from one opening of the XYZ
 * form to the next.
 */
#include "ui/forms/nav_files_menu_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "ui/forms/help_dlg.h"
#include "ui/forms/make_xyz_dlg.h"

namespace karvel {
namespace {

using test::FakeUi;
using Dlg = CNavFilesMenuDlg;

TEST(NavFilesMenuDlgTest, ListsItsButtonsFromTopToBottom) {
  FakeUi ui;
  AppState state;
  Dlg form(ui, state);
  EXPECT_EQ(form.Caption(), "");
  std::vector<std::pair<int, std::string>> buttons;
  for (const Control& control : form.Controls()) {
    if (control.kind == ControlKind::kButton) buttons.emplace_back(control.id, control.label);
  }
  // The ids are written as numbers, so changing a constant in the form fails here. Order and
  // spacing count too, including the double space in the first label.
  EXPECT_EQ(buttons, (std::vector<std::pair<int, std::string>>{{1140, "Make  XYZ Files"},
                                                               {3, "Make MRK Files for Edit"},
                                                               {1139, "Make MRK Files "},
                                                               {1022, "Help"}}));
  EXPECT_TRUE(form.Find(Dlg::kMakeXyz)->isDefault);
}

TEST(NavFilesMenuDlgTest, EachButtonOpensItsFormAndTheMenuStaysOpen) {
  FakeUi ui;
  AppState state;
  std::vector<int> helpIds;
  ui.onOpen["CHelpDlg"] = [&](Form& help) { helpIds.push_back(static_cast<CHelpDlg&>(help).HelpId()); };
  Dlg form(ui, state);
  for (int id : {Dlg::kMakeXyz, Dlg::kMakeMedt, Dlg::kMakeMrk, Dlg::kHelp}) form.Click(id);
  EXPECT_EQ(ui.opened,
            (std::vector<std::string>{"CMakeXyzDlg", "CMakeMedtDlg", "CMakeMrkDlg", "CHelpDlg"}));
  EXPECT_EQ(helpIds, std::vector<int>{156});
  EXPECT_FALSE(form.Closed());
  form.Cancel();
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(form.Result(), kResultCancel);
}

TEST(NavFilesMenuDlgTest, MakeXyzFilesOpensAfreshWhileTheGridKeepsItsEntry) {
  FakeUi ui;
  AppState state;
  state.survey.lastFileNumber = 5;
  std::vector<std::string> regionNumbers;
  int opening = 0;
  // The hook receives the opened form, so entries are made in here. It captures the locals by
  // reference, and they must outlive both clicks below.
  ui.onOpen["CMakeXyzDlg"] = [&](Form& xyz) {
    regionNumbers.push_back(xyz.Find(CMakeXyzDlg::kRegionNumber)->text);
    // Entries are made on the first opening alone; the second just records what a fresh form
    // shows.
    if (opening++ == 0) {
      xyz.SetText(CMakeXyzDlg::kRegionCount, "3");
      xyz.Click(CMakeXyzDlg::kSubmitLayout);
      xyz.SetText(CMakeXyzDlg::kProfiles, "2");
      xyz.Click(CMakeXyzDlg::kSubmitRegion);
      regionNumbers.push_back(xyz.Find(CMakeXyzDlg::kRegionNumber)->text);
    }
  };
  Dlg form(ui, state);
  form.Click(Dlg::kMakeXyz);
  form.Click(Dlg::kMakeXyz);
  // The first form shows 0 when it opens and 2 after the layout and region 1 are submitted; the
  // second opening starts at 0 again, although the stored grid keeps its three regions and its
  // place.
  EXPECT_EQ(regionNumbers, (std::vector<std::string>{"0", "2", "0"}));
  EXPECT_EQ(state.xyzGrid.regionCount, 3);
  EXPECT_EQ(state.xyzGrid.currentRegion, 1);
}

}  // namespace
}  // namespace karvel
