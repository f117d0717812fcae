// The profile viewer on a generated profile: opening, the processing chain
// applied or refused with its fault, and the View menu entry that opens it.
#include "ui/qt/profile_viewer.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "qt/qt_app.h"
#include "support/dzt_mark_fixtures.h"
#include "support/fake_ui.h"
#include "support/gpr_writers.h"
#include "support/temp_drives.h"
#include "ui/forms/form_registry.h"
#include "ui/qt/main_menus.h"

namespace karvel {
namespace {

TEST(ProfileViewer, OpensAProfileAndAppliesAChainOrNamesItsFault) {
  test::App();
  test::TempDrives drives;
  test::DztFixture fixture = test::MarkedDzt(16, 40, {0, 10, 20, 30}, 1, 64);
  // The test drive's folder stands for c:, so this file is the one opened below as c:\LINE.DZT.
  test::WriteDztFixture(drives.Drive() / "LINE.DZT", fixture);
  ProfileViewer viewer;
  // Open and SetChain return an empty string on success and a fault text otherwise. Opening a
  // missing file first also shows that a failed Open leaves the viewer able to open the next one.
  EXPECT_NE(viewer.Open("c:\\MISSING.DZT"), "");
  ASSERT_EQ(viewer.Open("c:\\LINE.DZT"), "");
  // The 40 passed to the fixture comes back as the trace count.
  EXPECT_EQ(viewer.Traces(), 40);
  EXPECT_DOUBLE_EQ(viewer.Nanoseconds(), 50);
  EXPECT_EQ(viewer.SetChain("dewow:window=10"), "");
  viewer.ShowProcessed(true);
  // A known step with a bad window must be refused with the step's name in the fault, while
  // processed data are being shown. An unknown step is refused as well.
  const QString fault = viewer.SetChain("dewow:window=-3");
  EXPECT_TRUE(fault.contains("dewow")) << fault.toStdString();
  EXPECT_NE(viewer.SetChain("nosuchstep"), "");
}

TEST(ProfileViewer, TheViewMenuOffersBothViewers) {
  test::App();
  test::FakeUi ui;
  auto state = std::make_unique<AppState>();
  std::unique_ptr<Form> menu = CreateForm("CMainMenuDlg", ui, *state);
  menu->Open();
  // Built with MainMenus, because the View menu comes from there and not from the form.
  FormView view(*menu, nullptr, MainMenus(ui, *state));
  QStringList items;
  for (QAction* entry : view.findChild<QMenuBar*>()->actions()) {
    if (entry->text() != "&View") continue;
    for (QAction* item : entry->menu()->actions()) items << item->text();
  }
  EXPECT_TRUE(items.contains(QString::fromUtf8("&Slice Viewer…")));
  EXPECT_TRUE(items.contains(QString::fromUtf8("&Profile Viewer…")));
}

}  // namespace
}  // namespace karvel
