/*
 * Drives the interpolation dialog with a fake UI, first opened from the slice form and then on its
 * own. An accepted entry goes into the shared AppState, and the slice form's submit then puts it
 * into the job. A refused entry brings up one message, keeps the dialog open and leaves the
 * earlier method in the state.
 */
#include "ui/forms/interpolation_dlg.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"
#include "support/slice_form_survey.h"
#include "ui/forms/slice_dlg.h"

namespace karvel {
namespace {

using test::FakeUi;
using Dlg = CInterpolationDlg;

TEST(InterpolationDlgTest, OkKeepsTheMethodAndTheSliceFormSubmitsIt) {
  test::SliceFormSurvey survey;
  FakeUi& ui = survey.ui;
  AppState& state = survey.state;

  CSliceDlg slice(ui, state);
  slice.SetText(CSliceDlg::kZLast, "40");
  slice.SetText(CSliceDlg::kZLayers, "4");
  // The hook plays the user's part while the dialog is open, so it has to be set before the click
  // that opens it.
  ui.onOpen[Dlg::kClassName] = [](Form& form) {
    form.SetText(Dlg::kMethod, "invdist:power=2,radius=1.5");
    form.SetText(Dlg::kBlankBeyond, "2,5");  // a decimal comma
    form.Click(kIdOk);
  };
  slice.Click(CSliceDlg::kInterpolation);
  EXPECT_EQ(ui.opened, std::vector<std::string>{Dlg::kClassName});
  EXPECT_EQ(state.interpolation.text, "invdist:power=2,radius=1.5");
  EXPECT_EQ(state.blankBeyond, 2.5);

  slice.Click(CSliceDlg::kSubmitInput);
  ASSERT_TRUE(state.submittedJob);
  // The job gets the GDAL spelling: commas become colons, and the single radius 1.5 is written out
  // as both radius1 and radius2.
  EXPECT_EQ(state.submittedJob->interpolation, "invdist:power=2:radius1=1.5:radius2=1.5");
  EXPECT_EQ(state.submittedJob->blank_beyond, 2.5);

  // Reopened, the form shows what it kept; an empty method fills nothing.
  ui.onOpen[Dlg::kClassName] = [](Form& form) {
    EXPECT_EQ(form.Find(Dlg::kMethod)->text, "invdist:power=2,radius=1.5");
    form.SetText(Dlg::kMethod, "");
    form.Click(kIdOk);
  };
  slice.Click(CSliceDlg::kInterpolation);
  slice.Click(CSliceDlg::kSubmitInput);
  ASSERT_TRUE(state.submittedJob);
  EXPECT_TRUE(state.submittedJob->interpolation.empty());
  // The second visit doesn't touch the distance, yet the job gets 0 and not the earlier 2.5:
  // without a method no distance is handed on.
  EXPECT_EQ(state.submittedJob->blank_beyond, 0);
}

TEST(InterpolationDlgTest, RefusedEntriesKeepTheFormOpenAndTheEarlierMethod) {
  // Each row has one bad field, so a single message is expected. The first two fail on the method,
  // the last two on the distance: -3 parses but is out of range, "far" doesn't parse.
  const struct {
    const char* method;
    const char* blank;
    const char* message;
  } cases[] = {
      {"kriging", "0", "interpolation method \"kriging\" is unknown (invdist, invdistnn, average, nearest, linear)"},
      {"nearest:radius=-1", "0", "nearest: radius must be a number above 0 and given once, not \"-1\""},
      {"nearest", "-3", "The distance beyond which cells stay empty must be 0 or more metres."},
      {"nearest", "far", "Please enter a number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    FakeUi ui;
    AppState state;
    state.interpolation.text = "linear";
    state.interpolation.gdal_text = "linear";
    Dlg form(ui, state);
    form.SetText(Dlg::kMethod, c.method);
    form.SetText(Dlg::kBlankBeyond, c.blank);
    form.Click(kIdOk);
    EXPECT_FALSE(form.Closed());
    ASSERT_EQ(ui.MessageTexts().size(), 1u);
    EXPECT_EQ(ui.MessageTexts()[0], c.message);
    EXPECT_EQ(state.interpolation.gdal_text, "linear");
  }
}

}  // namespace
}  // namespace karvel
