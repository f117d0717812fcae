// A form closed by Esc or its close box keeps what was typed into it, as one
// closed by its Return button does.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/settings_file.h"
#include "qt/qt_app.h"
#include "support/fake_ui.h"
#include "support/temp_drives.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/make_xyz_dlg.h"
#include "ui/qt/form_view.h"

namespace karvel {
namespace {

TEST(FormViewValues, TextTypedBeforeEscIsKeptForTheNextOpening) {
  test::App();
  test::TempDrives drives;
  SettingsFile store((drives.Root() / "form_values.txt").string());
  test::FakeUi ui;
  ui.KeepFormValuesIn(&store);
  AppState state;
  {
    std::unique_ptr<Form> form = CreateForm(CMakeXyzDlg::kClassName, ui, state);
    form->Open();
    FormView view(*form);
    for (QLineEdit* edit : view.findChildren<QLineEdit*>()) edit->setText("7");
    view.reject();
    ASSERT_TRUE(form->Closed());
  }
  std::unique_ptr<Form> again = CreateForm(CMakeXyzDlg::kClassName, ui, state);
  again->Open();
  EXPECT_EQ(again->Find(CMakeXyzDlg::kProfileSeparation)->text, "7");
}

}  // namespace
}  // namespace karvel
