/*
 * Covers the slice form from its starting values to the files a run writes. Submit Input checks
 * the fields and stores a job in the application state, and Run works from that job alone, so
 * later edits or even closing the form do not affect it. A bench provides a small survey of three
 * profiles on a temporary drive, and a fake interface records messages, progress calls and offered
 * slices. A test types a time window first, because the starting one is refused. Outcomes are
 * judged by the exact messages, their order, and the slice files present afterwards.
 */
#include "ui/forms/slice_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "support/slice_form_survey.h"
#include "support/temp_drives.h"
#include "ui/forms/form_registry.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::FakeUi;
using test::ReadFileText;
using Dlg = CSliceDlg;

// The slice form's survey, with what its tests look up in it.
struct Bench : test::SliceFormSurvey {
  fs::path Data(const std::string& name) const { return drives.Drive() / "GPR_Data" / name; }
  // The slice files written so far, by name.
  std::vector<std::string> SliceFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(drives.Drive() / "GPR_Data")) {
      const std::string name = entry.path().filename().string();
      // The suffix is matched in upper case, so the INF file and the profiles in the same folder
      // are left out.
      if (name.ends_with(".TXT")) names.push_back(name);
    }
    // Directory order is unspecified, and the tests compare the result with fixed lists.
    std::sort(names.begin(), names.end());
    return names;
  }
  // Types the sliced window: 0 to 40 ns in four layers.
  static void TypeWindow(Form& form) {
    // Four layers over 40 ns are 10 ns apart. Without these two fields the layer count stays 0 and
    // the submission fails.
    form.SetText(Dlg::kZLast, "40");
    form.SetText(Dlg::kZLayers, "4");
  }
};

std::string Text(const Form& form, int id) { return form.Find(id)->text; }

TEST(SliceDlgTest, OpensWithTheStartingValuesOfTheSurvey) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  EXPECT_EQ(form.Caption(), "Tomogrid");
  EXPECT_EQ(Text(form, Dlg::kXFirst), "0");
  EXPECT_EQ(Text(form, Dlg::kXLast), "4");
  EXPECT_EQ(Text(form, Dlg::kXColumns), "4");
  EXPECT_EQ(Text(form, Dlg::kXBox), "0.25");
  EXPECT_EQ(Text(form, Dlg::kYLast), "1");
  EXPECT_EQ(Text(form, Dlg::kYRows), "3");
  EXPECT_EQ(Text(form, Dlg::kYBox), "0.75");
  EXPECT_EQ(Text(form, Dlg::kZFirst), "0");
  // The starting layer count of 0 is not valid input. It obliges the user to enter a time window
  // before submitting.
  EXPECT_EQ(Text(form, Dlg::kZLayers), "0");
  EXPECT_EQ(Text(form, Dlg::kStartTime), "-1");
  EXPECT_EQ(Text(form, Dlg::kOutName), "file");
  EXPECT_EQ(Text(form, Dlg::kFirstFile), "1");
  EXPECT_EQ(Text(form, Dlg::kLastFile), "3");
  EXPECT_TRUE(form.Find(Dlg::kAlongZ)->checked);
  EXPECT_TRUE(form.Find(Dlg::kSquare)->checked);
  EXPECT_EQ(Text(form, Dlg::kBackground), "TRUE");
  EXPECT_EQ(Text(form, Dlg::kEnvelope), "FALSE");
  EXPECT_TRUE(form.Find(Dlg::kRun)->isDefault);
  EXPECT_EQ(form.Find(kIdCancel)->label, "Return");
}

TEST(SliceDlgTest, TheAmplitudeOptionsAreOutOfReach) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  // These controls show their values but cannot be operated, so a user cannot change the amplitude
  // options here.
  for (int id : {Dlg::kEnvelope, Dlg::kExpand, Dlg::kBackground, Dlg::kAbsoluteValue, Dlg::kSquare}) {
    EXPECT_FALSE(form.Reachable(id)) << id;
  }
  for (int id : {Dlg::kStartTime, Dlg::kAlongX, Dlg::kOutName, Dlg::kSubmitInput, Dlg::kRun, Dlg::kHelp}) {
    EXPECT_TRUE(form.Reachable(id)) << id;
  }
}

TEST(SliceDlgTest, RunBeforeSubmitInputIsRefused) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  // No job is in the state yet, and Run refuses before doing any work.
  form.Click(Dlg::kRun);
  ASSERT_EQ(bench.ui.messages.size(), 1u);
  EXPECT_EQ(bench.ui.messages[0].text, "You must run Submit Input before running Tomogrid");
  EXPECT_EQ(bench.ui.messages[0].title, "Tomogrid Message");
}

TEST(SliceDlgTest, StartingValuesFailOnTheZWindowAndRunStillRefuses) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  // The survey's own starting values have 0 layers, so the check of the Z window fails. A failed
  // submission stores no job, which is why Run then gives the same refusal as on a new form.
  form.Click(Dlg::kSubmitInput);
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts(),
            (std::vector<std::string>{"\nGetParameters() ERROR: Z: Inappropriate values for first, last, or layers.\n",
                                      "You must run Submit Input before running Tomogrid"}));
  EXPECT_EQ(bench.ui.messages[0].title, "Tomogrid Message");
  EXPECT_FALSE(bench.state.submittedJob);
}

TEST(SliceDlgTest, ASubmittedJobRunsAndShowsTheReplacedBoxSize) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  Bench::TypeWindow(form);
  form.Click(Dlg::kSubmitInput);
  // With a box size of 0 the form fills in the spacing, (40 - 0) / 4 = 10, and shows the value it
  // will use.
  EXPECT_EQ(Text(form, Dlg::kZBox), "10");  // the slice thickness of 0 became the layer spacing
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts(),
            (std::vector<std::string>{"\nGetParameters(): Input data submission and check successful.\n",
                                      "Tomogrid is complete"}));
  // One file for each of the four layers, numbered from 01. The slice files have the name in upper
  // case, while the INF file keeps it as typed.
  EXPECT_EQ(bench.SliceFiles(), (std::vector<std::string>{"FILE01.TXT", "FILE02.TXT", "FILE03.TXT", "FILE04.TXT"}));
  EXPECT_NE(ReadFileText(bench.Data("file.INF")), "<missing>");
  EXPECT_NE(ReadFileText(bench.drives.Drive() / "GPR_OUTPUT" / "output.txt"), "<missing>");
}

TEST(SliceDlgTest, ARunReportsEachFileAndOffersItsSlices) {
  Bench bench;
  // True lets the run go on, so this callback never cancels.
  bench.ui.progress = [](int, int, const std::string&) { return true; };
  Dlg form(bench.ui, bench.state);
  Bench::TypeWindow(form);
  form.Click(Dlg::kSubmitInput);
  form.Click(Dlg::kRun);
  const std::vector<std::string>& calls = bench.ui.progressCalls;
  // Three profiles make three calls, and a last one at 3/3 with an empty file name covers
  // finishing the volume.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0], "0/3 C:\\GPR_Data\\\\FILE1.DZT");
  EXPECT_EQ(calls[3], "3/3 ");
  EXPECT_EQ(bench.ui.MessageTexts().back(), "Tomogrid is complete");
  // The slices are offered once, by the name of the INF file in the submitted job.
  ASSERT_EQ(bench.ui.slicesOffered.size(), 1u);
  EXPECT_EQ(bench.ui.slicesOffered[0], bench.state.submittedJob->inf_outfilename);
}

// Cancelling stops before any slice file is written: before the second
// profile, or after the last one while the volume is finished.
TEST(SliceDlgTest, ACancelledRunWritesNothingLeavesEarlierOutputAndSaysSo) {
  // With 1 the call for the second profile cancels. With 3 all the profiles are read and the final
  // call, index 3, cancels.
  for (int stopAt : {1, 3}) {
    Bench bench;
    Dlg form(bench.ui, bench.state);
    Bench::TypeWindow(form);
    form.Click(Dlg::kSubmitInput);
    // A complete run first, to have a correct FILE01.TXT to compare with at the end.
    form.Click(Dlg::kRun);
    const std::string earlier = ReadFileText(bench.Data("FILE01.TXT"));
    // All slice files are removed and one marker is put back, so a file written or replaced by the
    // cancelled run cannot be overlooked.
    for (const std::string& name : bench.SliceFiles()) fs::remove(bench.Data(name));
    test::WriteFileText(bench.Data("FILE01.TXT"), "earlier");
    bench.ui.messages.clear();
    bench.ui.progress = [stopAt](int index, int, const std::string&) { return index < stopAt; };
    form.Click(Dlg::kRun);
    EXPECT_EQ(bench.ui.MessageTexts(),
              (std::vector<std::string>{
                  "Tomogrid was cancelled before writing any slice file; earlier output is unchanged."}))
        << stopAt;
    EXPECT_EQ(bench.SliceFiles(), (std::vector<std::string>{"FILE01.TXT"})) << stopAt;
    EXPECT_EQ(ReadFileText(bench.Data("FILE01.TXT")), "earlier") << stopAt;
    EXPECT_EQ(bench.ui.slicesOffered.size(), 1u) << stopAt;  // only the first, complete run
    // The submitted job is intact: the next run works.
    bench.ui.progress = {};
    // With the callback emptied nothing cancels, as in the first run, and the same job must give
    // the same slice file again.
    form.Click(Dlg::kRun);
    EXPECT_EQ(bench.ui.MessageTexts().back(), "Tomogrid is complete") << stopAt;
    EXPECT_EQ(ReadFileText(bench.Data("FILE01.TXT")), earlier) << stopAt;
  }
}

TEST(SliceDlgTest, RunUsesTheSubmittedValuesNotTheFieldsChangedSince) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  Bench::TypeWindow(form);
  form.Click(Dlg::kSubmitInput);
  // Changed after the submission, so neither value may reach the run: four slices are written, not
  // two, and no other.INF appears.
  form.SetText(Dlg::kZLayers, "2");
  form.SetText(Dlg::kOutName, "other");
  form.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts().back(), "Tomogrid is complete");
  EXPECT_EQ(bench.SliceFiles().size(), 4u);
  EXPECT_EQ(ReadFileText(bench.Data("other.INF")), "<missing>");
}

TEST(SliceDlgTest, TwoRunsOfOneSubmitWriteTheSameFiles) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  Bench::TypeWindow(form);
  form.Click(Dlg::kSubmitInput);
  form.Click(Dlg::kRun);
  const std::string first = ReadFileText(bench.Data("FILE02.TXT"));
  // Deleted so that the second run has to write it again. Otherwise the comparison would pass on
  // the file left by the first.
  fs::remove(bench.Data("FILE02.TXT"));
  form.Click(Dlg::kRun);
  EXPECT_EQ(ReadFileText(bench.Data("FILE02.TXT")), first);
  EXPECT_EQ(bench.ui.MessageTexts().back(), "Tomogrid is complete");
  // A run must not add to the job it works from. If it appended its input names, two runs would
  // leave more than three.
  EXPECT_EQ(bench.state.submittedJob->data_infilenames.size(), 3u);
}

TEST(SliceDlgTest, TheSubmittedJobOutlivesTheForm) {
  Bench bench;
  {
    // The inner scope destroys the form, and the job survives because the state, not the form,
    // owns it.
    Dlg form(bench.ui, bench.state);
    Bench::TypeWindow(form);
    form.Click(Dlg::kSubmitInput);
  }
  Dlg reopened(bench.ui, bench.state);
  EXPECT_EQ(Text(reopened, Dlg::kZLayers), "0");  // the fields start afresh
  reopened.Click(Dlg::kRun);
  EXPECT_EQ(bench.ui.MessageTexts().back(), "Tomogrid is complete");
}

TEST(SliceDlgTest, ALetterInStartTimeStopsTheSubmission) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  Bench::TypeWindow(form);
  // Not a number, so reading the fields stops here with one message and no job is stored.
  form.SetText(Dlg::kStartTime, "x");
  form.Click(Dlg::kSubmitInput);
  // No check runs on the values the refused field and those after it held.
  EXPECT_EQ(bench.ui.MessageTexts(), (std::vector<std::string>{"Please enter a number."}));
  EXPECT_EQ(bench.ui.messages[0].title, "karvel");
  EXPECT_FALSE(bench.state.submittedJob.has_value());
}

TEST(SliceDlgTest, ARunWithEmptyCellsReportsThemAndErrors) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  Bench::TypeWindow(form);
  form.SetText(Dlg::kYLast, "30");  // rows far beyond the profiles
  form.Click(Dlg::kSubmitInput);
  form.Click(Dlg::kRun);
  // The first of the three texts is the successful submission: the window is valid, and empty
  // cells are found only during the run.
  const std::vector<std::string> texts = bench.ui.MessageTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1], "\nVolume cells were empty. See INF file.\n");
  EXPECT_EQ(bench.ui.messages[1].title, "Tomogrid Error");
  EXPECT_EQ(texts[2], "Tomogrid returned with errors.");
  // Empty cells count as an error in the closing message, but the slice files are written all the
  // same.
  EXPECT_EQ(bench.SliceFiles().size(), 4u);
}

TEST(SliceDlgTest, AFailingRunShowsEveryMessageInTurn) {
  Bench bench;
  // Removed before the submission, which still succeeds because its check does not need the XYZ
  // file. The run is what fails.
  fs::remove(bench.Data("FILE2.XYZ"));
  Dlg form(bench.ui, bench.state);
  Bench::TypeWindow(form);
  form.Click(Dlg::kSubmitInput);
  form.Click(Dlg::kRun);
  // The messages go from the innermost failure outwards: the file that could not be opened, the
  // step that needed it, then the run as a whole.
  EXPECT_EQ(bench.ui.MessageTexts(),
            (std::vector<std::string>{"\nGetParameters(): Input data submission and check successful.\n",
                                      "\nGetXyzData() Error: Unable to open XYZ file.\n",
                                      "\nGenerateSlices() ERROR: Problem getting XYZ data.\n",
                                      "Tomogrid returned with errors."}));
  // The first profile was usable, yet no slice file is written when a later one fails.
  EXPECT_TRUE(bench.SliceFiles().empty());
}

TEST(SliceDlgTest, HelpOpensHelpForm150AndTheRegistryKnowsTheForm) {
  Bench bench;
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kHelp);
  // The fake interface records the class name of the form opened, which is what identifies the
  // help form here.
  EXPECT_EQ(bench.ui.opened, std::vector<std::string>{"CHelpDlg"});
  // The registry makes a form from its class name as text. The result is asserted to exist before
  // it is asked for its own name, which must match.
  std::unique_ptr<Form> made = CreateForm("CSliceDlg", bench.ui, bench.state);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassName(), "CSliceDlg");
}

}  // namespace
}  // namespace karvel
