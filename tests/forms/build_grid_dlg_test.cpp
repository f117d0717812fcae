/*
 * Drives the grid form with a scripted Ui on a temporary drive and checks what it tells the user
 * and what it leaves in the working folder. Bench supplies two small profiles and a survey whose
 * file numbers cover them. Values typed into the fields count only once Submit Outer Grid has
 * taken them; the export then works from the values taken, or from the defaults if nothing was
 * submitted. The CSV files are judged by their leading X and Y columns, so the tests do not depend
 * on sample data.
 */
#include "ui/forms/build_grid_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::FakeUi;
using test::ReadFileText;
using test::TempDrives;
using Dlg = CBuildGridDlg;

// Profiles 1 and 2 of two 1024-byte traces each under C:\GPR_working\.
struct Bench {
  // The body runs once all the members declared below exist, so it can already use the drive and
  // the record. The file numbers 1 to 2 must match the files written here.
  Bench() {
    state.survey.firstFileNumber = 1;
    state.survey.lastFileNumber = 2;
    test::DztFixture fixture;
    fixture.scans = 2;
    for (int n : {1, 2}) {
      test::WriteDztFixture(drives.Drive() / "GPR_working" / ("FILE" + std::to_string(n) + ".dzt"),
                            fixture);
    }
  }
  // The X and Y heads of the lines of a window file.
  std::vector<std::string> Heads(const char* file) const {
    std::vector<std::string> heads;
    const std::string text = ReadFileText(drives.Drive() / "GPR_working" / file);
    size_t start = 0;
    // A line counts only when a newline ends it; text after the last newline is dropped.
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      const std::string line = text.substr(start, end - start);
      // Looks for the comma after the first one, so "0,5,17" gives "0,5,". With fewer than two
      // commas the search yields npos, npos + 1 wraps to 0, and the head is empty.
      const size_t second = line.find(',', line.find(',') + 1);
      heads.push_back(line.substr(0, second + 1));
      start = end + 1;
    }
    return heads;
  }

  TempDrives drives;
  FakeUi ui;
  AppState state;
};

TEST(BuildGridDlgTest, ShowsItsFieldsWithTheirDefaults) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  EXPECT_EQ(form.Caption(), "Build Grid");
  const std::pair<int, const char*> fields[] = {{Dlg::kXMin, "0"},  {Dlg::kXMax, "10"},
                                                {Dlg::kYMin, "0"},  {Dlg::kYMax, "10"},
                                                {Dlg::kTraceSeparation, "5"}, {Dlg::kProfileSeparation, "5"}};
  for (auto [id, text] : fields) EXPECT_EQ(form.Find(id)->text, text) << id;
  EXPECT_EQ(form.Find(Dlg::kXMin)->label, "Min - X Axis - Max");
  EXPECT_EQ(form.Find(Dlg::kYMin)->label, "Min - Y Axis - Max");
  EXPECT_EQ(form.Find(Dlg::kTraceSeparation)->label, "Trace separation distance (cm)");
  EXPECT_EQ(form.Find(Dlg::kProfileSeparation)->label, "Profile separation distance (cm)");
  EXPECT_EQ(form.Find(Dlg::kSubmitOuterGrid)->label, "Submit Outer Grid");
  EXPECT_EQ(form.Find(Dlg::kExport)->label, "Submit");
  EXPECT_EQ(form.Find(Dlg::kUnused1)->text, "");
  EXPECT_EQ(form.Find(kIdOk)->label, "OK");
  EXPECT_EQ(form.Find(kIdCancel)->label, "Cancel");
}

TEST(BuildGridDlgTest, SubmitOuterGridChecksTheTypedValues) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  // The minimum is still at its default 0, so this tests equal bounds, which are refused just like
  // reversed ones.
  form.SetText(Dlg::kXMax, "0");
  form.Click(Dlg::kSubmitOuterGrid);
  EXPECT_EQ(bench.ui.MessageTexts(),
            std::vector<std::string>{
                "Please fix the X outer grid, the minimum is greater than or equal to the maximum."});
  EXPECT_EQ(bench.ui.messages[0].title, "Error.");
}

TEST(BuildGridDlgTest, ExportBeforeSubmitOuterGridUsesTheDefaults) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.SetText(Dlg::kXMin, "100");  // not taken without Submit Outer Grid
  form.Click(Dlg::kExport);
  EXPECT_TRUE(bench.ui.messages.empty());
  // X steps by the profile separation and Y by the trace separation, both 5: two profiles of two
  // traces give four lines, starting from the default 0 rather than the typed 100.
  EXPECT_EQ(bench.Heads("0-2ns.csv"), (std::vector<std::string>{"0,0,", "0,5,", "5,0,", "5,5,"}));
}

TEST(BuildGridDlgTest, ExportUsesTheValuesTheLastSubmitOuterGridTook) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.SetText(Dlg::kXMin, "-3");
  form.SetText(Dlg::kYMin, "2");
  form.SetText(Dlg::kTraceSeparation, "10");
  form.SetText(Dlg::kProfileSeparation, "7");
  form.Click(Dlg::kSubmitOuterGrid);
  EXPECT_EQ(bench.ui.MessageTexts(), std::vector<std::string>{"Parameters OK, please start iteration"});
  // Typed after the submit, so it must not reach the export; the heads below still start at -3.
  form.SetText(Dlg::kXMin, "50");
  form.Click(Dlg::kExport);
  // Different separations show which axis each belongs to: X goes from -3 to -3 + 7 = 4, and Y
  // from 2 to 2 + 10 = 12.
  EXPECT_EQ(bench.Heads("14-16ns.csv"), (std::vector<std::string>{"-3,2,", "-3,12,", "4,2,", "4,12,"}));
}

// Cancel after the first profile: the older CSV files and the profiles'
// .txt files stay as they were, and nothing else is left in the folder.
TEST(BuildGridDlgTest, CancelPartWayLeavesTheOlderGridFiles) {
  Bench bench;
  const std::filesystem::path working = bench.drives.Drive() / "GPR_working";
  for (const char* name : {"0-2ns.csv", "FILE1.txt"}) test::WriteFileText(working / name, "older");
  // Returns true for index 0 and false for index 1, which stops the export at its second progress
  // call.
  bench.ui.progress = [](int index, int, const std::string&) { return index < 1; };
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kExport);
  EXPECT_EQ(bench.ui.MessageTexts(), std::vector<std::string>{"Build Grid was cancelled; no file was changed."});
  EXPECT_EQ(bench.ui.progressCalls.size(), 2u);
  for (const char* name : {"0-2ns.csv", "FILE1.txt"}) EXPECT_EQ(ReadFileText(working / name), "older") << name;
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(working), std::filesystem::directory_iterator()), 4)
      << "the two profiles and the two older files only";
}

}  // namespace
}  // namespace karvel
