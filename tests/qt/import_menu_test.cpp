// The main window's File → Import Field Folder… opens the import form.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "qt/qt_app.h"
#include "support/fake_ui.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/import_dlg.h"
#include "ui/qt/main_menus.h"

namespace karvel {
namespace {

TEST(MainMenus, FileImportFieldFolderOpensTheImportForm) {
  test::App();
  test::FakeUi ui;
  auto state = std::make_unique<AppState>();
  std::unique_ptr<Form> menu = CreateForm("CMainMenuDlg", ui, *state);
  menu->Open();
  FormView view(*menu, nullptr, MainMenus(ui, *state));
  const QMenuBar* bar = view.findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* import = nullptr;
  // front() is the leftmost menu, so the entry is found only while File stays first in the bar.
  for (QAction* item : bar->actions().front()->menu()->actions()) {
    // The text must match to the character, and the ellipsis is the single character, not three
    // dots.
    if (item->text() == "&Import Field Folder…") import = item;
  }
  ASSERT_NE(import, nullptr);
  import->trigger();
  // Comparing the whole list also proves that nothing else was opened.
  EXPECT_EQ(ui.opened, std::vector<std::string>{CImportDlg::kClassName});
}

}  // namespace
}  // namespace karvel
