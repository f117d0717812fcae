/*
 * Tests the form that edits the chain of processing steps applied before slicing. The form works
 * on its own copy of the chain, and the application state receives it only on OK. Entries that
 * cannot be used bring one message and leave the copy alone. The later tests follow a chain from
 * the slice form through the preview into the submitted job and the INF file, and check that a
 * preview is refused when the profile or its absence rules it out.
 */
#include "ui/forms/processing_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "support/slice_form_survey.h"
#include "support/temp_drives.h"
#include "ui/forms/slice_dlg.h"

namespace karvel {
namespace {

using test::FakeUi;
using Dlg = CProcessingDlg;

// The list lines carry a number and a dot before the step, so comparing them checks the numbering
// as well as the order.
std::vector<std::string> Items(const Form& form) { return form.Find(Dlg::kSteps)->items; }

// Types `text` into the step field and clicks `button`.
void Step(Form& form, int button, const std::string& number, const std::string& text = "") {
  // Both fields are set on each call, and an omitted text clears what an earlier step left behind.
  // The button therefore acts on known fields only.
  form.SetText(Dlg::kStepNumber, number);
  form.SetText(Dlg::kStepText, text);
  form.Click(button);
}

TEST(ProcessingDlgTest, StepsAreAddedEditedMovedAndRemovedInOrder) {
  FakeUi ui;
  AppState state;
  state.processingChain = "dewow:window=10";
  Dlg form(ui, state);
  EXPECT_EQ(Items(form), (std::vector<std::string>{"1. dewow:window=10"}));

  // One entry may hold several steps, separated by a space. The parameters come back in the form's
  // own order, low before high, whatever order they were typed in.
  Step(form, Dlg::kAdd, "", "bandpass:high=300,low=50 envelope");
  EXPECT_EQ(Items(form),
            (std::vector<std::string>{"1. dewow:window=10", "2. bandpass:low=50,high=300", "3. envelope"}));
  // After adding, the number field points to the last new step and the text field is empty for the
  // next entry.
  EXPECT_EQ(form.Find(Dlg::kStepNumber)->text, "3");
  EXPECT_EQ(form.Find(Dlg::kStepText)->text, "");

  // Edit only loads the step into the text field. The chain changes when Replace is clicked.
  Step(form, Dlg::kEdit, "2");
  EXPECT_EQ(form.Find(Dlg::kStepText)->text, "bandpass:low=50,high=300");
  Step(form, Dlg::kReplace, "2", "bandpass:low=80,high=250");
  // Envelope, step 3, changes places with the bandpass above it. The number field follows the
  // moved step to 2, so another click on Up would move the same step again.
  Step(form, Dlg::kUp, "3");
  EXPECT_EQ(Items(form),
            (std::vector<std::string>{"1. dewow:window=10", "2. envelope", "3. bandpass:low=80,high=250"}));
  EXPECT_EQ(form.Find(Dlg::kStepNumber)->text, "2");
  Step(form, Dlg::kUp, "1");  // already first
  Step(form, Dlg::kDown, "3");  // already last
  Step(form, Dlg::kRemove, "1");
  EXPECT_EQ(form.Chain(), "envelope bandpass:low=80,high=250");
  // Moving the first step up or the last one down is silently ignored, not answered with a
  // message.
  EXPECT_TRUE(ui.messages.empty());

  EXPECT_EQ(state.processingChain, "dewow:window=10");  // until OK
  form.Click(kIdOk);
  EXPECT_TRUE(form.Closed());
  EXPECT_EQ(state.processingChain, "envelope bandpass:low=80,high=250");
}

TEST(ProcessingDlgTest, RefusedEntriesLeaveTheChainAsItWas) {
  struct Case {
    const char* name;
    int button;
    // Kept as text, so that input which is not a number can be typed too.
    const char* number;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"bad parameter", Dlg::kAdd, "", "dewow:window=-1", "dewow: window must be above 0 ns, at least two samples, not \"-1\""},
      {"nothing to add", Dlg::kAdd, "", "  ", "Please enter a step, e.g. dewow:window=10."},
      {"a second equalise", Dlg::kAdd, "", "equalise:from=5", "equalise: given twice (the survey is levelled once)"},
      {"number out of range", Dlg::kRemove, "3", "", "Please enter a step number from 1 to 2."},
      {"number not a number", Dlg::kEdit, "two", "", "Please enter a step number from 1 to 2."},
      {"two steps for one", Dlg::kReplace, "1", "dc envelope", "Please enter one step to replace step 1 with."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeUi ui;
    AppState state;
    // Two steps, which is why the refused numbers below are answered with a range from 1 to 2. It
    // already holds an equalise, so adding another is the duplicate case.
    state.processingChain = "dc equalise";
    Dlg form(ui, state);
    Step(form, c.button, c.number, c.text);
    // Comparing the whole list also proves that a refusal brings a single message.
    EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{c.message});
    EXPECT_EQ(ui.messages[0].title, "Processing Message");
    EXPECT_EQ(form.Chain(), "dc equalise");
  }
  FakeUi ui;
  AppState state;
  // An empty chain has no valid step number, so it gets a message of its own in place of a range.
  Dlg empty(ui, state);
  Step(empty, Dlg::kRemove, "1");
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"There is no step yet: add one first."});
}

using SurveyBench = test::SliceFormSurvey;

TEST(ProcessingDlgTest, TheSliceFormOpensItPreviewsItsFirstProfileAndSubmitsTheChain) {
  SurveyBench bench;
  CSliceDlg slice(bench.ui, bench.state);
  // The slice form starts with 0 layers, which Submit Input refuses. The window is typed here so
  // that the submission further down can succeed.
  slice.SetText(CSliceDlg::kZLast, "40");
  slice.SetText(CSliceDlg::kZLayers, "4");
  // Filled in by the handler below and checked after it. They stay 0 if the processing form never
  // opens, which the checks then catch.
  std::size_t pictureBytes = 0;
  int pictureWidth = 0;
  // Plays the user while the processing form is open: adds two steps, previews, and leaves with OK
  // so that the chain reaches the state.
  bench.ui.onOpen[Dlg::kClassName] = [&](Form& form) {
    Step(form, Dlg::kAdd, "", "dewow:window=5 envelope");
    form.Click(Dlg::kPreview);
    const Control& picture = *form.Find(Dlg::kPicture);
    pictureBytes = picture.pictureRgba.size();
    pictureWidth = picture.pictureWidth;
    // The picture has four bytes for each pixel, so its size must be exactly width times height
    // times 4.
    EXPECT_EQ(pictureBytes, static_cast<std::size_t>(picture.pictureWidth) * picture.pictureHeight * 4);
    form.Click(kIdOk);
  };
  slice.Click(CSliceDlg::kProcessing);
  EXPECT_EQ(bench.ui.opened, std::vector<std::string>{Dlg::kClassName});
  // The path is compared as exact text and has two backslashes in a row before FILE1.
  EXPECT_EQ(bench.state.processingPreviewFile, "C:\\GPR_Data\\\\FILE1.DZT");
  EXPECT_GT(pictureBytes, 0u);
  EXPECT_GT(pictureWidth, 8);
  // The streamed text is evaluated only when the expectation fails. A first message exists in that
  // case, so the index is valid.
  EXPECT_TRUE(bench.ui.messages.empty()) << bench.ui.MessageTexts()[0];

  slice.Click(CSliceDlg::kSubmitInput);
  // Asserted because the next line dereferences the optional job.
  ASSERT_TRUE(bench.state.submittedJob);
  EXPECT_EQ(bench.state.submittedJob->processing, "dewow:window=5 envelope");
  slice.Click(CSliceDlg::kRun);
  // The chain is recorded in the INF file, so the output itself tells how the data was processed.
  const std::string inf = test::ReadFileText(bench.drives.Drive() / "GPR_Data" / "file.INF");
  EXPECT_NE(inf.find("Processing before slicing = dewow:window=5 envelope"), std::string::npos)
      << bench.ui.MessageTexts().back();
}

TEST(ProcessingDlgTest, APreviewTheProfileCannotTakeIsRefused) {
  SurveyBench bench;
  bench.state.processingPreviewFile = "C:\\GPR_Data\\FILE1.DZT";
  // 40 ns over 256 samples: the Nyquist frequency is 3187.5 MHz.
  bench.state.processingChain = "bandpass:low=100,high=4000";
  Dlg form(bench.ui, bench.state);
  form.Click(Dlg::kPreview);
  // The 256 samples have 255 intervals over 40 ns, or 6.375 samples per ns. Half of that is 3.1875
  // GHz, the 3187.5 MHz in the message, and 4000 MHz lies above it.
  EXPECT_EQ(bench.ui.MessageTexts(),
            std::vector<std::string>{"C:\\GPR_Data\\FILE1.DZT: bandpass: high=4000 MHz must be below the Nyquist "
                                     "frequency of this profile (3187.5 MHz)"});
  EXPECT_TRUE(form.Find(Dlg::kPicture)->pictureRgba.empty());

  // A state that was never given a preview file, as when the form is opened without a file range.
  FakeUi ui;
  AppState none;
  Dlg nothing(ui, none);
  nothing.Click(Dlg::kPreview);
  EXPECT_EQ(ui.MessageTexts(),
            std::vector<std::string>{"No profile to preview: choose the file range on the slice form first."});
}

}  // namespace
}  // namespace karvel
