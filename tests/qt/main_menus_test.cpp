// The main window's menu bar: File and View before the system menu's Help.
#include "ui/qt/main_menus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "qt/qt_app.h"
#include "support/fake_ui.h"
#include "ui/forms/form_registry.h"

namespace karvel {
namespace {

using test::App;

TEST(MainMenus, TheMainWindowOffersFileViewToolsAndHelpAndQuitClosesIt) {
  App();
  test::FakeUi ui;
  auto state = std::make_unique<AppState>();
  std::unique_ptr<Form> menu = CreateForm("CMainMenuDlg", ui, *state);
  menu->Open();
  // The third argument brings in File and View; without it the same form shows just Tools and
  // Help.
  FormView view(*menu, nullptr, MainMenus(ui, *state));
  const QMenuBar* bar = view.findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QStringList titles;
  QAction* quit = nullptr;
  for (QAction* entry : bar->actions()) {
    titles << entry->text();
    for (QAction* item : entry->menu()->actions()) {
      // Quit is looked for in all the menus, so this test does not fix which one holds it.
      if (item->text() == "&Quit") quit = item;
    }
  }
  // Order matters here: the added menus must come before the form's own.
  EXPECT_EQ(titles, (QStringList{"&File", "&View", "&Tools", "&Help"}));
  ASSERT_NE(quit, nullptr);
  // Triggering the action closes the form model, and the result is the cancel code.
  quit->trigger();
  EXPECT_TRUE(menu->Closed());
  EXPECT_EQ(menu->Result(), kIdCancel);
}

TEST(MainMenus, ViewOpensTheSliceViewerAndTheThreeDView) {
  App();
  test::FakeUi ui;
  auto state = std::make_unique<AppState>();
  std::unique_ptr<Form> menu = CreateForm("CMainMenuDlg", ui, *state);
  menu->Open();
  FormView view(*menu, nullptr, MainMenus(ui, *state));
  QStringList items;
  for (QAction* entry : view.findChild<QMenuBar*>()->actions()) {
    // Only the View menu's items are gathered, so an entry of the same name elsewhere cannot
    // satisfy the checks.
    if (entry->text() != "&View") continue;
    for (QAction* item : entry->menu()->actions()) items << item->text();
  }
  // On failure the message lists the items that were found.
  EXPECT_TRUE(items.contains("&Slice Viewer…")) << items.join(", ").toStdString();
  EXPECT_TRUE(items.contains("&3-D View…")) << items.join(", ").toStdString();
}

TEST(MainMenus, OtherFormsKeepTheirOwnMenus) {
  App();
  test::FakeUi ui;
  auto state = std::make_unique<AppState>();
  std::unique_ptr<Form> slice = CreateForm("CSliceDlg", ui, *state);
  slice->Open();
  // The slice form is given the same MainMenus argument as the main menu, yet must get no menu bar
  // at all, so the additions have to depend on which form is shown.
  FormView view(*slice, nullptr, MainMenus(ui, *state));
  EXPECT_EQ(view.findChild<QMenuBar*>(), nullptr);
}

}  // namespace
}  // namespace karvel
