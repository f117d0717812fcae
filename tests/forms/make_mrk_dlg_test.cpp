/*
 * Runs the dialog that turns MEDT mark listings into MRK files, on temporary drives with a fake
 * UI. An MRK file holds the number of marks and then one mark per line. A missing listing stops
 * the Run with its file number in the error box and keeps the MRK files written before it, whereas
 * Cancel leaves the old files in place.
 */
#include "ui/forms/make_mrk_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/formats/nav/medt_file.h"
#include "support/fake_ui.h"
#include "support/temp_drives.h"
#include "ui/forms/help_dlg.h"

namespace karvel {
namespace {

using test::FakeUi;
using test::ReadFileText;
using test::TempDrives;
using Dlg = CMakeMrkDlg;

// Files 1 and 2, one region expecting 2 marks; only file 1 has a listing.
struct Bench {
  Bench() {
    drives.MakeDir("drives/c/GPR_working");
    state.survey.dataDirectory = "C:\\GPR_working\\";
    state.survey.firstFileNumber = 1;
    state.survey.lastFileNumber = 2;
    state.survey.regionCount = 1;
    state.survey.profilesPerRegion[0] = 2;
    state.survey.marksPerRegion[0] = 2;
    // The listing is saved under its Windows path and Read goes through drives.Drive(); both lead
    // to the same temporary folder.
    SaveMedtFile("C:\\GPR_working\\FILE1.MEDT", 2, {4, 40});
  }
  std::string Read(int n, const char* extension) const {
    return ReadFileText(drives.Drive() / "GPR_working" / ("FILE" + std::to_string(n) + extension));
  }

  TempDrives drives;
  FakeUi ui;
  AppState state;
};

TEST(MakeMrkDlgTest, ShowsTheErrorReportBoxRunReturnAndHelp) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  EXPECT_EQ(form.Caption(), "Make MRK Files");
  EXPECT_EQ(form.Find(Dlg::kErrorFile)->label, "Error in file number:");
  EXPECT_EQ(form.Find(Dlg::kErrorFile)->text, "0");
  EXPECT_TRUE(form.Find(Dlg::kRun)->isDefault);
  EXPECT_EQ(form.Find(kIdCancel)->label, "Return");
  EXPECT_EQ(form.Find(Dlg::kHelp)->label, "Help ");
}

TEST(MakeMrkDlgTest, TheListingInErrorIsNamedInTheErrorBox) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts(), std::vector<std::string>{"The file was not found."});
  EXPECT_EQ(bench.ui.messages[0].title, "Make MRK Files Message");
  EXPECT_EQ(form.Find(Dlg::kErrorFile)->text, "2");
  EXPECT_EQ(bench.Read(1, ".MRK"), "2\n4\n40\n");
  // ReadFileText gives "<missing>" for an absent file, so the empty text means that FILE2.MRK
  // exists after the failure, with nothing in it.
  EXPECT_EQ(bench.Read(2, ".MRK"), "");
}

TEST(MakeMrkDlgTest, RunAgainAfterTheListingIsFixed) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kRun);
  // Supplying the missing listing is enough: the same form can Run again, and the empty FILE2.MRK
  // gets its marks.
  SaveMedtFile("C:\\GPR_working\\FILE2.MEDT", 2, {6, 60});
  bench.ui.messages.clear();
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts(), std::vector<std::string>{"Make MRK Files is complete."});
  EXPECT_EQ(bench.Read(2, ".MRK"), "2\n6\n60\n");
}

TEST(MakeMrkDlgTest, CancelAfterTheFirstFileLeavesEveryMarkFileAsItWas) {
  Bench bench;
  SaveMedtFile("C:\\GPR_working\\FILE2.MEDT", 2, {6, 60});
  // A known text in both files makes any replacement visible, even one made before the cancel.
  for (int n : {1, 2}) test::WriteFileText(bench.drives.Drive() / "GPR_working" / ("FILE" + std::to_string(n) + ".MRK"), "older");
  bench.ui.progress = [](int index, int, const std::string&) { return index < 1; };
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts(), std::vector<std::string>{"Make MRK Files was cancelled; no file was changed."});
  // The hook gets a zero-based index, the total and the path of the MRK file. It refuses at index
  // 1, when file 1 has already had its turn, so "older" in FILE1.MRK shows that finished output
  // isn't left behind either.
  EXPECT_EQ(bench.ui.progressCalls,
            (std::vector<std::string>{"0/2 C:\\GPR_working\\FILE1.MRK", "1/2 C:\\GPR_working\\FILE2.MRK"}));
  EXPECT_EQ(bench.Read(1, ".MRK"), "older");
  EXPECT_EQ(bench.Read(2, ".MRK"), "older");
}

TEST(MakeMrkDlgTest, HelpOpensTheMarkFileHelp) {
  Bench bench;
  std::vector<int> helpIds;
  bench.ui.onOpen["CHelpDlg"] = [&](Form& help) { helpIds.push_back(static_cast<CHelpDlg&>(help).HelpId()); };
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kHelp);
  // Comparing the whole list also checks that Help opened the form exactly once.
  EXPECT_EQ(helpIds, std::vector<int>{152});
}

}  // namespace
}  // namespace karvel
