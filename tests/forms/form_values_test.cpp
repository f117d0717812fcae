// Forms keep the values the user changed from one opening and one program
// run to the next, through the Ui's settings file.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/settings_file.h"
#include "support/fake_ui.h"
#include "support/temp_drives.h"
#include "ui/forms/align_profiles_dlg.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/input_parameters_dlg.h"
#include "ui/forms/make_xyz_dlg.h"
#include "ui/forms/slice_dlg.h"

namespace karvel {
namespace {

using test::FakeUi;

struct Session {
  // The Ui gets the address of the store, so `store` is declared before `ui`: members are
  // destroyed in reverse order, and the store outlives the Ui that points to it.
  explicit Session(const std::string& path) : store(path) { ui.KeepFormValuesIn(&store); }
  SettingsFile store;
  FakeUi ui;
  AppState state;
};

// Opens a form of type F, lets `act` work on it, and returns the text of
// control `id` as the form showed it when it opened.
template <typename F>
std::string OpenAndRead(Session& session, int id, const std::function<void(Form&)>& act = {}) {
  std::string shown;
  // The handler refers to this call's locals, so it is valid only until the call returns. The next
  // call for the same form type replaces it before opening anything.
  session.ui.onOpen[F::kClassName] = [&](Form& form) {
    // Read before `act` runs, so the result is the opening value even when `act` changes the same
    // control.
    shown = form.Find(id)->text;
    if (act) act(form);
  };
  OpenForm<F>(session.ui, session.state);
  return shown;
}

class FormValuesTest : public ::testing::Test {
 protected:
  test::TempDrives drives;
  // Built from `drives`, which therefore has to be declared first.
  std::string path = (drives.Root() / "config" / "form_values.txt").string();
};

TEST_F(FormValuesTest, ChangedFieldsComeBackOnReopeningAndInANewSession) {
  Session session(path);
  const auto type = [](Form& form) {
    form.SetText(CMakeXyzDlg::kProfileSeparation, "0.5");
    form.Click(CMakeXyzDlg::kYProfiling);
    // The form is left through Cancel, and the typed values are still expected back.
    form.Click(kIdCancel);
  };
  EXPECT_EQ(OpenAndRead<CMakeXyzDlg>(session, CMakeXyzDlg::kProfileSeparation, type), "1");
  bool yChecked = false;
  EXPECT_EQ(OpenAndRead<CMakeXyzDlg>(session, CMakeXyzDlg::kProfileSeparation,
                                     [&](Form& form) { yChecked = form.Find(CMakeXyzDlg::kYProfiling)->checked; }),
            "0.5");
  EXPECT_TRUE(yChecked);

  // The first session is still alive here, so its values must already be in the file and cannot
  // wait for its destructor.
  Session next(path);  // a new program run reading the same file
  EXPECT_EQ(OpenAndRead<CMakeXyzDlg>(next, CMakeXyzDlg::kProfileSeparation), "0.5");
}

TEST_F(FormValuesTest, AFieldLeftAtItsStartingValueFollowsTheSurveyNextTime) {
  Session session(path);
  session.state.survey.firstFileNumber = 3;
  EXPECT_EQ(OpenAndRead<CMakeXyzDlg>(session, CMakeXyzDlg::kFirstFile), "3");
  session.state.survey.firstFileNumber = 8;
  // The 3 shown before was the survey's number and not a change by the user. Had it been stored,
  // this opening would show 3 instead of 8.
  EXPECT_EQ(OpenAndRead<CMakeXyzDlg>(session, CMakeXyzDlg::kFirstFile), "8");
  // Typed back to its starting value, a field is no longer kept.
  OpenAndRead<CMakeXyzDlg>(session, CMakeXyzDlg::kRegionCount,
                           [](Form& form) { form.SetText(CMakeXyzDlg::kRegionCount, "4"); });
  OpenAndRead<CMakeXyzDlg>(session, CMakeXyzDlg::kRegionCount,
                           [](Form& form) { form.SetText(CMakeXyzDlg::kRegionCount, "1"); });
  // The store's key is the class name, a slash and the control id. An absent key, not a stored
  // "1", is what lets the field follow its starting value again.
  EXPECT_EQ(session.store.Get(std::string(CMakeXyzDlg::kClassName) + "/" +
                              std::to_string(CMakeXyzDlg::kRegionCount)),
            std::nullopt);
}

TEST_F(FormValuesTest, FormsThatOpenWithTheirInitialValuesKeepNothing) {
  Session session(path);
  session.state.survey.dataDirectory = "C:\\GPR_working\\";
  OpenAndRead<CAlignProfilesDlg>(session, CAlignProfilesDlg::kStartNumber,
                                 [](Form& form) { form.SetText(CAlignProfilesDlg::kStartNumber, "5"); });
  // The "5" typed in the previous opening is gone, though this session has a store.
  EXPECT_EQ(OpenAndRead<CAlignProfilesDlg>(session, CAlignProfilesDlg::kStartNumber), "0");
  OpenAndRead<CInputParametersDlg>(session, CInputParametersDlg::kRoot,
                                   [](Form& form) { form.SetText(CInputParametersDlg::kRoot, "LINE"); });
  EXPECT_EQ(OpenAndRead<CInputParametersDlg>(session, CInputParametersDlg::kRoot), "");
}

TEST_F(FormValuesTest, ControlsOutOfTheUsersReachAreNotKept) {
  Session session(path);
  OpenAndRead<CSliceDlg>(session, CSliceDlg::kEnvelope, [](Form& form) {
    form.SetText(CSliceDlg::kEnvelope, "TRUE");
    form.SetText(CSliceDlg::kOutName, "DEMO");
  });
  // Both controls were changed in the same opening. The name that comes back shows that the store
  // was at work, so the lost "TRUE" is due to the control itself.
  EXPECT_EQ(OpenAndRead<CSliceDlg>(session, CSliceDlg::kEnvelope), "FALSE");
  EXPECT_EQ(OpenAndRead<CSliceDlg>(session, CSliceDlg::kOutName), "DEMO");
}

TEST_F(FormValuesTest, WithoutAStoreEveryOpeningStartsAfresh) {
  FakeUi ui;
  AppState state;
  ui.onOpen[CMakeXyzDlg::kClassName] = [](Form& form) { form.SetText(CMakeXyzDlg::kUnitMarker, "2"); };
  // The same Ui and record serve both openings, so neither of them may carry the typed "2" over.
  OpenForm<CMakeXyzDlg>(ui, state);
  std::string shown;
  ui.onOpen[CMakeXyzDlg::kClassName] = [&](Form& form) { shown = form.Find(CMakeXyzDlg::kUnitMarker)->text; };
  OpenForm<CMakeXyzDlg>(ui, state);
  EXPECT_EQ(shown, "1");
}

}  // namespace
}  // namespace karvel
