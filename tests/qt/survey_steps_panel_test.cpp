// The main window lists the survey's steps and looks at the folders again
// when it becomes active, as it does when a form closes.
#include "ui/qt/survey_steps_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include "qt/qt_app.h"
#include "support/fake_ui.h"
#include "support/temp_drives.h"
#include "ui/forms/form_registry.h"
#include "ui/qt/main_menus.h"

namespace karvel {
namespace {

TEST(SurveyStepsPanel, TheMainWindowTicksAStepOnceItsFilesAreThere) {
  test::App();
  test::TempDrives drives;
  drives.MakeDir("drives/c/GPR_working");
  test::FakeUi ui;
  auto state = std::make_unique<AppState>();
  state->survey.dataDirectory = "C:\\GPR_working\\";
  // First and last number are both 1, so the single file FILE1.XYZ is enough to complete a step.
  state->survey.firstFileNumber = 1;
  state->survey.lastFileNumber = 1;
  std::unique_ptr<Form> menu = CreateForm("CMainMenuDlg", ui, *state);
  menu->Open();
  FormView view(*menu, nullptr, MainMenus(ui, *state));
  // The panel is looked up by its object name as well as its type, so renaming the object breaks
  // this search.
  const auto* panel = view.findChild<SurveyStepsPanel*>("SurveySteps");
  ASSERT_NE(panel, nullptr);
  const QLabel* lines = panel->findChild<QLabel*>();
  ASSERT_NE(lines, nullptr);
  // The folder exists but is empty, so all five steps start unticked.
  EXPECT_EQ(lines->text(), QString::fromUtf8("☐ Renamed\n☐ Aligned\n☐ Navigation (XYZ)\n☐ Marks (MRK)\n☐ Slices"));

  // The content is no navigation data; the tick rests on the file being there.
  test::WriteFileText(drives.Drive() / "GPR_working" / "FILE1.XYZ", "x");
  QEvent activate(QEvent::WindowActivate);
  // sendEvent delivers the event before it returns, so the label can be read straight away. The
  // pointer taken earlier is reused, so the panel must change the label's text in place.
  QApplication::sendEvent(&view, &activate);
  EXPECT_TRUE(lines->text().contains(QString::fromUtf8("☑ Navigation (XYZ) — C:\\GPR_working\\")));
  EXPECT_TRUE(lines->text().contains(QString::fromUtf8("☐ Marks (MRK)")));
}

}  // namespace
}  // namespace karvel
