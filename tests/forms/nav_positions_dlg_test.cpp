/*
 * Runs the navigation-from-positions form against a fake user interface and a temporary folder
 * that plays drive C:, with no window shown. A bench supplies two position files and a survey
 * record, the form takes its starting fields from that record, and clicks then drive it as a user
 * would. Results are read back from three places: the messages the fake interface recorded, the
 * form's report list, and the files in the folder. Answers such as Cancel come from callbacks that
 * must be set before the click that needs them.
 */
#include "ui/forms/nav_positions_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "support/temp_drives.h"
#include "ui/forms/shell_forms.h"

namespace karvel {
namespace {

using test::FakeUi;
using test::ReadFileText;
using test::TempDrives;
using Dlg = CNavPositionsDlg;

constexpr const char* kTitle = "Navigation from Positions Message";

// Profiles 1 to 3 in C:\GPR_working: tracks of 1 and 2, none of 3.
struct Bench {
  // The body runs after the members below are constructed, so the drive exists when the files are
  // written. A form copies the survey into its fields when it is built, so the record has to be
  // complete before a test makes one.
  Bench() {
    // The columns are a scan number, then east and north. With an origin of 10, 20 the track of
    // FILE1 runs from 0, 0 at scan 0 to 4, 0 at scan 40, and that of FILE2 runs one unit further
    // north.
    test::WriteFileText(drives.Drive() / "GPR_working" / "FILE1.CSV", "0,10,20\n40,14,20\n");
    test::WriteFileText(drives.Drive() / "GPR_working" / "FILE2.CSV", "2,10,21\n38,14,21\n");
    state.survey.dataDirectory = "C:\\GPR_working\\";
    state.survey.firstFileNumber = 1;
    state.survey.lastFileNumber = 2;
  }
  // An absent file reads as the text "<missing>", so a test can check that nothing was written
  // without a separate existence test.
  std::string Read(const std::string& name) const { return ReadFileText(drives.Drive() / "GPR_working" / name); }

  // Declared first, so it is constructed before the interface and the state and destroyed after
  // them.
  TempDrives drives;
  FakeUi ui;
  AppState state;
};

TEST(NavPositionsDlgTest, OpensFromTheMainMenusToolsMenuWithTheSurveysFolderAndFiles) {
  Bench bench;
  CMainMenuDlg menu(bench.ui, bench.state);
  // An assertion rather than an expectation, because the lines below index the first entry.
  ASSERT_EQ(menu.MenuBar().size(), 1u);
  EXPECT_EQ(menu.MenuBar()[0].menu, "&Tools");
  EXPECT_EQ(menu.MenuBar()[0].text, "Navigation from Positions...");
  // The checks in this handler run only if the form is really opened. The comparison of the opened
  // list at the end keeps the test from passing without them.
  bench.ui.onOpen["CNavPositionsDlg"] = [](Form& form) {
    EXPECT_EQ(form.Caption(), "Navigation from Positions");
    EXPECT_EQ(form.Find(Dlg::kDataFolder)->text, "C:\\GPR_working\\");
    EXPECT_EQ(form.Find(Dlg::kFirstFile)->text, "1");
    EXPECT_EQ(form.Find(Dlg::kLastFile)->text, "2");
    EXPECT_EQ(form.Find(Dlg::kEvery)->text, "1");
    EXPECT_TRUE(form.Find(Dlg::kFromDzg)->checked);
    EXPECT_TRUE(form.Find(Dlg::kRun)->isDefault);
  };
  // The command number is taken from the menu entry itself, so the test follows the menu if the
  // number changes.
  menu.SysCommand(menu.MenuBar()[0].command);
  EXPECT_EQ(bench.ui.opened, std::vector<std::string>{"CNavPositionsDlg"});
}

TEST(NavPositionsDlgTest, RunWritesTheFilesAndShowsTheReport) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kFromCsv);
  // One past the last position file, so that FILE3 has nothing to read and is refused while the
  // other two are still written.
  form.SetText(Dlg::kLastFile, "3");
  // The given origin is subtracted from the positions: 10, 21 becomes 0, 1 and 14, 21 becomes 4,
  // 1, as the XYZ file below shows.
  form.Click(Dlg::kGivenGrid);
  form.SetText(Dlg::kOriginEast, "10");
  form.SetText(Dlg::kOriginNorth, "20");
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts(),
            std::vector<std::string>{"Navigation files written for 2 profile(s); 1 refused. See the report."});
  EXPECT_EQ(bench.ui.messages[0].title, kTitle);
  // The first line is the number of marks, and the scan numbers from the first CSV column follow.
  EXPECT_EQ(bench.Read("FILE1.MRK"), "2\n0\n40\n");
  EXPECT_EQ(bench.Read("FILE2.XYZ"), "2\n0.000   1.000   0         \n4.000   1.000   0         \n");
  const std::vector<std::string>& report = form.Find(Dlg::kReport)->items;
  // The size is asserted before the first line is read. The refusal stands at the top of the
  // report although FILE3 is the last of the range.
  ASSERT_EQ(report.size(), 4u);
  EXPECT_EQ(report[0], "FILE3: refused. Unable to read the position file C:\\GPR_working\\FILE3.CSV.");
}

// Cancel while the tracks are read, or once the first pair is written: every
// older file (a pair, and the elevation file a new pair makes stale) stays
// as it was, and nothing else is left in the folder, no temporary either.
TEST(NavPositionsDlgTest, CancelLeavesEveryOlderFileAsItWas) {
  struct Case {
    const char* name;
    const char* cancelAt;  // the file whose progress call answers Cancel
    // The older files are written before the run, the calls are the progress reports expected up
    // to and including the cancelled one, and the last list is the whole folder afterwards, in
    // sorted order because it is compared with a sorted listing.
    std::vector<std::string> older, calls, left;
  } const cases[] = {
      {"WhileTracksAreRead",
       "C:\\GPR_working\\FILE2.CSV",
       {"FILE1.MRK", "FILE1.XYZ", "GRID.txt"},
       {"0/2 C:\\GPR_working\\FILE1.CSV", "1/2 C:\\GPR_working\\FILE2.CSV"},
       {"FILE1.CSV", "FILE1.MRK", "FILE1.XYZ", "FILE2.CSV", "GRID.txt"}},
      {"WhilePairsAreWritten",
       "C:\\GPR_working\\FILE2.MRK",
       {"FILE1.ELV", "FILE1.MRK", "FILE1.XYZ", "FILE2.MRK", "FILE2.XYZ", "GRID.txt"},
       {"0/2 C:\\GPR_working\\FILE1.CSV", "1/2 C:\\GPR_working\\FILE2.CSV", "0/2 C:\\GPR_working\\FILE1.MRK",
        "1/2 C:\\GPR_working\\FILE2.MRK"},
       {"FILE1.CSV", "FILE1.ELV", "FILE1.MRK", "FILE1.XYZ", "FILE2.CSV", "FILE2.MRK", "FILE2.XYZ", "GRID.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench;
    for (const std::string& name : c.older) test::WriteFileText(bench.drives.Drive() / "GPR_working" / name, "older");
    const std::string cancelAt = c.cancelAt;
    // False answers Cancel. In the second case both track calls and the one for FILE1.MRK go
    // through, and the call for FILE2.MRK stops the run. The first new pair has been prepared by
    // then, so the older FILE1 files survive only if replacement waits until no cancel can follow.
    bench.ui.progress = [cancelAt](int, int, const std::string& file) { return file != cancelAt; };
    Dlg form(bench.ui, bench.state);
    form.Click(Dlg::kFromCsv);
    form.Click(Dlg::kRun);
    EXPECT_EQ(bench.ui.MessageTexts(),
              std::vector<std::string>{"Navigation from Positions was cancelled; no file was changed."});
    EXPECT_EQ(bench.ui.progressCalls, c.calls);
    for (const std::string& name : c.older) EXPECT_EQ(bench.Read(name), "older") << name;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(bench.drives.Drive() / "GPR_working"))
      left.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no particular order, so the names are sorted
    // before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, c.left);
    // A cancelled run leaves no report that could be taken for a result.
    EXPECT_TRUE(form.Find(Dlg::kReport)->items.empty());
  }
}

TEST(NavPositionsDlgTest, RefusesFieldsItCannotUse) {
  struct Case {
    int field;
    const char* text;
    const char* message;
  } cases[] = {
      {Dlg::kEvery, "0", "k must be 1 or more, and the EPSG code 0 or more."},
      {Dlg::kEpsg, "-5", "k must be 1 or more, and the EPSG code 0 or more."},
      {Dlg::kDataFolder, "", "Enter the data folder of the profiles."},
      {Dlg::kFirstFile, "one", "Please enter an integer."},
  };
  // A new bench for each case keeps the messages and files of one refusal out of the next.
  for (const Case& c : cases) {
    Bench bench;
    Dlg form(bench.ui, bench.state);
    form.Click(Dlg::kFromCsv);
    form.SetText(c.field, c.text);
    form.Click(Dlg::kRun);
    // Stops here when no message came, since the next line reads the first one.
    ASSERT_FALSE(bench.ui.messages.empty()) << c.text;
    EXPECT_EQ(bench.ui.messages[0].text, c.message) << c.text;
    // The position files are usable in this bench, so a missing FILE1.MRK shows that the bad field
    // stopped the run before any writing.
    EXPECT_EQ(bench.Read("FILE1.MRK"), "<missing>") << c.text;
  }
}

}  // namespace
}  // namespace karvel
