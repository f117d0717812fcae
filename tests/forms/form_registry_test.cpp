/*
 * Checks that forms can be made and opened by class name, and that the help pages keep their
 * numbers and texts. The registry's own name list drives the first test, so a newly registered
 * form is covered without a change here. Forms run against a FakeUi, whose onOpen hook stands in
 * for the user.
 */
#include "ui/forms/form_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "ui/forms/help_dlg.h"
#include "ui/forms/shell_forms.h"

namespace karvel {
namespace {

using test::FakeUi;

TEST(FormRegistry, EveryNameMakesAFormOfThatClass) {
  const std::vector<std::string> names = FormClassNames();
  ASSERT_FALSE(names.empty());
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // adjacent_find sees only neighbouring equals, so it finds every duplicate only while the list
  // is sorted, as checked just above.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "a class is registered twice";
  for (const std::string& name : names) {
    FakeUi ui;
    AppState state;
    std::unique_ptr<Form> form = CreateForm(name, ui, state);
    ASSERT_NE(form, nullptr) << name;
    EXPECT_EQ(form->ClassName(), name);
  }
}

TEST(FormRegistry, AMisspeltOrUnregisteredNameMakesNoForm) {
  // Lookup is exact: a trailing space, a changed case or a dropped suffix must each fail. CHelpDlg
  // is a real class but is built from a page instead of the state, and it is not registered.
  for (const char* name : {"", "CSliceDlg ", "CsliceDlg", "CSlice", "CHelpDlg"}) {
    FakeUi ui;
    AppState state;
    EXPECT_EQ(CreateForm(name, ui, state), nullptr) << '"' << name << '"';
  }
}

TEST(FormRegistry, OpeningByTypeRunsThatFormAndReturnsItsResult) {
  FakeUi ui;
  AppState state;
  // The hook must be in place before OpenForm, because it supplies the click whose id comes back
  // as the result.
  ui.onOpen[CAboutDlg::kClassName] = [](Form& form) { form.Click(kIdOk); };
  EXPECT_EQ(OpenForm<CAboutDlg>(ui, state), kIdOk);
  EXPECT_EQ(ui.opened, std::vector<std::string>{"CAboutDlg"});
}

struct HelpCase {
  // The number is written out beside the enumerator so that renumbering HelpPage fails the test.
  HelpPage page;
  int number;
  const char* caption;
};

TEST(HelpPages, KeepTheirNumbersAndEachHasACaptionAndAText) {
  const HelpCase cases[] = {
      {HelpPage::kSurveyMethod, 104, "Help"},     {HelpPage::kAlignProfiles, 148, "Help"},
      {HelpPage::kMainMenu, 149, "Help"},         {HelpPage::kSlice, 150, "Help"},
      {HelpPage::kInputParameters, 151, "Help"},  {HelpPage::kMakeMrk, 152, "Help"},
      {HelpPage::kMakeMedt, 153, "Help"},         {HelpPage::kMakeXyz, 154, "Help"},
      {HelpPage::kSurveyWheel, 155, "Help For Survey wheel method"},
      {HelpPage::kNavFilesMenu, 156, "HELP"},
  };
  for (const HelpCase& c : cases) {
    FakeUi ui;
    CHelpDlg help(ui, c.page);
    EXPECT_EQ(help.HelpId(), c.number);
    EXPECT_EQ(help.Caption(), c.caption) << c.number;
    // Stops here on an empty list, since front() on one is undefined.
    ASSERT_FALSE(help.Controls().empty()) << c.number;
    EXPECT_FALSE(help.Controls().front().label.empty()) << c.number;
  }
}

}  // namespace
}  // namespace karvel
