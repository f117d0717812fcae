// The Import Field Folder form: the proposed cell size and slice count
// filled in and editable, the import with progress and Cancel, and the
// slice form opened on the proposed job.
#include "ui/forms/import_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"
#include "ui/forms/slice_dlg.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::FakeUi;
using Dlg = CImportDlg;

// C:\field: two DZT lines of 20 scans, 1 m apart, with tables of their
// first and last trace.
struct Bench {
  Bench() {
    const fs::path field = drives.Drive() / "field";
    test::DztFixture dzt;
    dzt.scans = 20;
    // Both lines get the same 20 scans; the tables below give them their positions.
    for (const char* stem : {"A", "B"}) test::WriteDztFixture(field / (std::string(stem) + ".DZT"), dzt);
    // The two tables differ on purpose: commas against blanks, another column order and other
    // headings, and "b.TXT" has to find "B.DZT" despite the case. Traces 0 and 19 lie 1.9 m apart,
    // which makes 0.1 m per trace.
    test::WriteFileText(field / "A.csv", "trace,x,y\n0,0,0\n19,1.9,0\n");
    test::WriteFileText(field / "b.TXT", "E N TR\n0 1 0\n1.9 1 19\n");
  }
  void Fill(Form& form) const {
    form.SetText(Dlg::kFieldFolder, "C:\\field");
    form.SetText(Dlg::kWorkFolder, "C:\\work");
  }

  test::TempDrives drives;
  FakeUi ui;
  AppState state;
};

TEST(ImportDlgTest, ProposesEditableValuesAndOpensTheSliceFormOnTheImportedSurvey) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.Open();
  bench.Fill(form);
  form.Click(Dlg::kPropose);
  // The streamed text is evaluated only when the check fails, and then there is at least one
  // message, so index 0 exists.
  EXPECT_TRUE(bench.ui.messages.empty()) << bench.ui.MessageTexts()[0];
  // Half the line spacing, 0.5 m, or four traces, 0.4 m: 0.2 m.
  EXPECT_EQ(form.Find(Dlg::kCell)->text, "0.2");
  EXPECT_EQ(form.Find(Dlg::kSlices)->text, "20");
  EXPECT_FALSE(fs::exists(bench.drives.Drive() / "work")) << "proposing writes nothing";

  // Overwrites the proposed 20; the slice form must open with this value as its layer count.
  form.SetText(Dlg::kSlices, "10");
  std::string layers, columns;
  // The fields are copied out while the slice form is open, as the handler is the only place where
  // the test can reach that form.
  bench.ui.onOpen[CSliceDlg::kClassName] = [&](Form& slice) {
    layers = slice.Find(CSliceDlg::kZLayers)->text;
    columns = slice.Find(CSliceDlg::kXColumns)->text;
  };
  bench.ui.progress = [](int, int, const std::string&) { return true; };
  form.Click(Dlg::kImport);
  EXPECT_TRUE(bench.ui.messages.empty()) << bench.ui.MessageTexts()[0];
  // One call comes before each profile, then a last one with the full count and no name, before
  // the survey's files are written.
  EXPECT_EQ(bench.ui.progressCalls, (std::vector<std::string>{"0/2 A.DZT", "1/2 B.DZT", "2/2 "}));
  EXPECT_EQ(bench.ui.opened, std::vector<std::string>{CSliceDlg::kClassName});
  EXPECT_EQ(layers, "10");
  EXPECT_EQ(columns, "11");  // X 0 to 2 m in cells of 0.2 m
  const fs::path work = bench.drives.Drive() / "work";
  EXPECT_EQ(bench.state.survey.dataDirectory, work.string() + "/");
  for (const char* name : {"FILE1.DZT", "FILE2.XYZ", "survey.job", "import.csv", "GRID.txt"})
    EXPECT_TRUE(fs::exists(work / name)) << name;
  const std::vector<std::string>& report = form.Find(Dlg::kReport)->items;
  ASSERT_FALSE(report.empty());
  // rfind with position 0 matches only at the start of the string, so this is a prefix test. The
  // 40 traces are two lines of 20 scans.
  EXPECT_EQ(report.front().rfind("Profiles:  2 (DZT 2), 40 traces", 0), 0u) << report.front();
}

TEST(ImportDlgTest, CancelLeavesNothingAndRefusalsAreShown) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.Open();
  // Clicked before Fill, so both folder fields are still empty.
  form.Click(Dlg::kImport);
  EXPECT_EQ(bench.ui.MessageTexts(), std::vector<std::string>{"Enter the field folder and the working folder."});

  bench.Fill(form);
  // Goes on at index 0 and stops at index 1, after one profile has been converted.
  bench.ui.progress = [](int index, int, const std::string&) { return index < 1; };
  form.Click(Dlg::kImport);
  // Messages add up over the test: the refusal above is the first, the stop the second.
  ASSERT_EQ(bench.ui.messages.size(), 2u);
  EXPECT_EQ(bench.ui.messages[1].title, Dlg::kMessageTitle);
  EXPECT_EQ(bench.ui.messages[1].text, "the import was stopped; nothing was written.");
  EXPECT_FALSE(fs::exists(bench.drives.Drive() / "work"));
  EXPECT_TRUE(bench.ui.opened.empty());

  // Without positions the region grid must be chosen and given.
  fs::remove(bench.drives.Drive() / "field" / "A.csv");
  fs::remove(bench.drives.Drive() / "field" / "b.TXT");
  form.Click(Dlg::kImport);
  EXPECT_NE(bench.ui.messages.back().text.find("no positions for any profile"), std::string::npos);
  form.Click(Dlg::kPositionsRegion);
  form.SetText(Dlg::kSpacing, "1");
  form.SetText(Dlg::kLength, "1.9");
  // Drops the cancelling callback, which would otherwise stop this import at its second call too.
  bench.ui.progress = {};
  form.Click(Dlg::kImport);
  // Still three messages, the last being the refusal for missing positions, so this import added
  // none.
  EXPECT_EQ(bench.ui.messages.size(), 3u) << bench.ui.messages.back().text;
  EXPECT_EQ(bench.ui.opened, std::vector<std::string>{CSliceDlg::kClassName});
  EXPECT_EQ(test::ReadFileText(bench.drives.Drive() / "work" / "FILE2.XYZ"),
            "2\n0.000   1.000   0         \n1.900   1.000   0         \n");
}

// Cancel once every profile is converted, as the survey's files are about to
// be written: the survey it was to replace stays as it was, and nothing of
// the new one is left beside it.
TEST(ImportDlgTest, CancelAtTheWriteStepLeavesTheSurveyItWasToReplace) {
  Bench bench;
  // Maps every file on the drive to its text. The field folder is included, so a change to the
  // source files would show as well.
  const auto contents = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(bench.drives.Drive()))
      if (entry.is_regular_file()) files[entry.path().string()] = test::ReadFileText(entry.path());
    return files;
  };
  Dlg form(bench.ui, bench.state);
  form.Open();
  bench.Fill(form);
  // This import runs without a progress callback, and the list of calls checked at the end holds
  // only those of the second import.
  form.Click(Dlg::kImport);
  ASSERT_TRUE(bench.ui.messages.empty()) << bench.ui.MessageTexts()[0];
  const std::map<std::string, std::string> imported = contents();

  // The working folder now holds the first survey, so the second import has to be told to replace
  // it.
  form.Click(Dlg::kReplace);
  form.SetText(Dlg::kSlices, "10");  // a job that would differ
  // With two profiles, 0 and 1 are below the count and go on; the third call has index 2 and stops
  // the import at the write step.
  bench.ui.progress = [](int index, int count, const std::string&) { return index < count; };
  form.Click(Dlg::kImport);
  EXPECT_EQ(bench.ui.MessageTexts(), std::vector<std::string>{"the import was stopped; nothing was written."});
  EXPECT_EQ(bench.ui.progressCalls, (std::vector<std::string>{"0/2 A.DZT", "1/2 B.DZT", "2/2 "}));
  EXPECT_EQ(contents(), imported);
  std::vector<std::string> entries;
  for (const auto& entry : fs::directory_iterator(bench.drives.Drive())) entries.push_back(entry.path().filename());
  // A directory iterator gives entries in no fixed order, so they are sorted before the
  // comparison.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"field", "work"})) << "no staging folder left";
  EXPECT_EQ(bench.ui.opened, std::vector<std::string>{CSliceDlg::kClassName}) << "only after the first import";
}

TEST(ImportDlgTest, SliceAtOnceRunsTheProposedJobAndOffersItsSlices) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.Open();
  bench.Fill(form);
  form.SetText(Dlg::kSlices, "4");
  form.Click(Dlg::kSliceAtOnce);
  form.Click(Dlg::kImport);
  const fs::path work = bench.drives.Drive() / "work";
  // Both messages come from the slice run; the import itself shows none when it succeeds.
  EXPECT_EQ(bench.ui.MessageTexts(),
            (std::vector<std::string>{"\nGetParameters(): Input data submission and check successful.\n",
                                      CSliceDlg::kComplete}));
  // Compared character for character: the folder's closing slash is followed directly by the
  // backslash before the name.
  EXPECT_EQ(bench.ui.slicesOffered, std::vector<std::string>{work.string() + "/\\SLICE.INF"});
  // The last of the four slices asked for, so the run went through to the end.
  EXPECT_TRUE(fs::exists(work / "SLICE04.TXT"));
  EXPECT_EQ(bench.ui.opened, std::vector<std::string>{CSliceDlg::kClassName});
}

}  // namespace
}  // namespace karvel
