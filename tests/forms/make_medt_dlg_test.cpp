/*
 * Runs the dialog that searches DZT scans for marks and lists them in MEDT files, on temporary
 * drives with a fake UI. Run takes its file numbers and the expected marks from the survey in
 * AppState. An error stops it with the file number in the error box and keeps the listings already
 * written, while a cancelled Run keeps none of its own.
 */
#include "ui/forms/make_medt_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"
#include "ui/forms/help_dlg.h"

namespace karvel {
namespace {

using test::FakeUi;
using test::ReadFileText;
using test::TempDrives;
using Dlg = CMakeMedtDlg;

// Files 7 and 8, one region expecting 2 marks; file 7 holds marks at 3 and 9.
struct Bench {
  Bench() {
    state.survey.dataDirectory = "C:\\GPR_working\\";
    state.survey.firstFileNumber = 7;
    state.survey.lastFileNumber = 8;
    state.survey.regionCount = 1;
    state.survey.profilesPerRegion[0] = 2;
    state.survey.marksPerRegion[0] = 2;
    test::DztFixture fixture;
    fixture.samples = 4;
    fixture.scans = 12;
    // A mark is a low value in sample 1 alone: 0x0800 at scans 3 and 9, with 0x8000 everywhere
    // else. That gives the two marks set in marksPerRegion[0].
    fixture.sample = [](int scan, int, int sample) -> uint32_t {
      return sample == 1 && (scan == 3 || scan == 9) ? 0x0800 : 0x8000;
    };
    test::WriteDztFixture(Path(7, ".DZT"), fixture);
  }
  std::filesystem::path Path(int n, const char* extension) const {
    return drives.Drive() / "GPR_working" / ("FILE" + std::to_string(n) + extension);
  }

  TempDrives drives;
  // The forms work on this ui and state, so each test declares its Bench before the Dlg and lets
  // it outlive the form.
  FakeUi ui;
  AppState state;
};

TEST(MakeMedtDlgTest, ShowsTheErrorReportBoxRunReturnAndHelp) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  EXPECT_EQ(form.Caption(), "Make MRK Files for Edit");
  EXPECT_EQ(form.Find(Dlg::kErrorFile)->label, "Error in file number:");
  EXPECT_EQ(form.Find(Dlg::kErrorFile)->text, "0");
  EXPECT_EQ(form.Find(Dlg::kRun)->label, "Run");
  EXPECT_TRUE(form.Find(Dlg::kRun)->isDefault);
  EXPECT_EQ(form.Find(kIdCancel)->label, "Return");
  EXPECT_EQ(form.Find(Dlg::kHelp)->label, "Help");
  bool boxCaption = false;
  for (const Control& control : form.Controls()) boxCaption |= control.label == "ERROR REPORT BOX";
  EXPECT_TRUE(boxCaption);
}

TEST(MakeMedtDlgTest, TheErrorBoxNamesTheProfileInError) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  // Run doesn't need a number in this box: the text is no obstacle and is replaced by the number
  // of the failing file.
  form.SetText(Dlg::kErrorFile, "whatever the user typed");
  form.Click(Dlg::kRun);
  // File 7 is listed; file 8 is missing and ends the Run.
  EXPECT_EQ(bench.ui.MessageTexts(),
            std::vector<std::string>{"\nERROR: Unable to open DZT file. See ERROR OUTPUT box."});
  EXPECT_EQ(bench.ui.messages[0].title, "Make MRK Files for Edit Message");
  EXPECT_EQ(form.Find(Dlg::kErrorFile)->text, "8");
  // Mark 2 is at scan 9, which is 9 - 3 = 6 scans after mark 1. The listing of file 7 stays
  // although the Run failed on file 8.
  EXPECT_NE(ReadFileText(bench.Path(7, ".MEDT")).find("   2                  9                 6\n"),
            std::string::npos);
  EXPECT_FALSE(form.Closed());
}

TEST(MakeMedtDlgTest, ACompleteRunLeavesTheErrorBoxAlone) {
  Bench bench;
  // One region of one profile ends the Run after file 7. lastFileNumber is still 8, but the
  // missing file 8 is not reached.
  bench.state.survey.profilesPerRegion[0] = 1;
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts(), std::vector<std::string>{"Mark files for edit are complete."});
  EXPECT_EQ(form.Find(Dlg::kErrorFile)->text, "0");
}

// The mark search stops at Cancel, and the listings it wrote before are
// dropped with it.
TEST(MakeMedtDlgTest, CancelAfterTheFirstProfileLeavesEveryListingAsItWas) {
  Bench bench;
  std::filesystem::copy_file(bench.Path(7, ".DZT"), bench.Path(8, ".DZT"));
  for (int n : {7, 8}) test::WriteFileText(bench.Path(n, ".MEDT"), "older");
  // Returning false cancels. Index 0 passes and index 1 stops, which makes two calls, the second
  // coming after file 7 has had its turn.
  bench.ui.progress = [](int index, int, const std::string&) { return index < 1; };
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts(),
            std::vector<std::string>{"Make MRK Files for Edit was cancelled; no file was changed."});
  EXPECT_EQ(bench.ui.progressCalls.size(), 2u);
  for (int n : {7, 8}) EXPECT_EQ(ReadFileText(bench.Path(n, ".MEDT")), "older") << n;

  // The same form runs again without the cancelling hook, which shows that a cancelled Run doesn't
  // block the next one.
  bench.ui.progress = {};
  bench.ui.messages.clear();
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts(), std::vector<std::string>{"Mark files for edit are complete."});
  EXPECT_NE(ReadFileText(bench.Path(8, ".MEDT")), "older");
}

TEST(MakeMedtDlgTest, HelpOpensTheMarkSearchHelp) {
  Bench bench;
  std::vector<int> helpIds;
  // The cast relies on the key: the hook is registered under CHelpDlg, so the form it receives is
  // of that class.
  bench.ui.onOpen["CHelpDlg"] = [&](Form& help) { helpIds.push_back(static_cast<CHelpDlg&>(help).HelpId()); };
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kHelp);
  EXPECT_EQ(helpIds, std::vector<int>{153});
}

}  // namespace
}  // namespace karvel
