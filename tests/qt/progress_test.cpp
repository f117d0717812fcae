// Long work on the desktop: a progress dialog names each file while the work
// runs off the user-interface thread, Cancel reaches the work, and message
// boxes asked for by the work are shown by the user-interface thread.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "core/formats/nav/medt_file.h"
#include "qt/qt_app.h"
#include "support/temp_drives.h"
#include "ui/forms/make_mrk_dlg.h"
#include "ui/qt/qt_ui.h"

namespace karvel {
namespace {

using test::App;

TEST(Progress, TheDialogNamesEachFileAndCancelStopsTheWork) {
  App();
  auto state = std::make_unique<AppState>();
  QtUi ui("karvel", *state);
  std::atomic<bool> onUiThread = true;
  QString shown;
  int shownFile = 0;
  int stoppedAt = -1;
  // Cancel once the dialog names the third file or a later one (a loaded
  // machine may deliver the timer after the work moved on).
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, qApp, [&] {
    auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
    int file = 0;
    if (!dialog || std::sscanf(dialog->labelText().toStdString().c_str(), "File %d of 50", &file) != 1 || file < 3)
      return;
    shown = dialog->labelText();
    shownFile = file;
    poll->stop();
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text() == "Cancel") button->click();
  });
  poll->start(5);
  ui.RunWithProgress("Tomogrid", true, [&](const ProgressFn& progress) {
    onUiThread = QThread::currentThread() == qApp->thread();
    for (int i = 0; i < 50; ++i) {
      if (!progress(i, 50, "c:\\data\\FILE" + std::to_string(i + 1) + ".DZT")) {
        stoppedAt = i;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  delete poll;
  EXPECT_FALSE(onUiThread);
  const std::string number = std::to_string(shownFile);
  EXPECT_EQ(shown.toStdString(), "File " + number + " of 50\nc:\\data\\FILE" + number + ".DZT");
  EXPECT_GE(stoppedAt, shownFile - 1);
  EXPECT_LT(stoppedAt, 50);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the busy cursor is gone
}

TEST(Progress, AMessageAskedForByTheWorkIsAnsweredOnTheUserInterfaceThread) {
  App();
  auto state = std::make_unique<AppState>();
  QtUi ui("karvel", *state);
  QString title;
  // Answers the message box with Cancel once it shows over the progress dialog.
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, qApp, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    title = box->windowTitle();
    box->button(QMessageBox::Cancel)->click();
  });
  poll->start(5);
  MessageAnswer answer = MessageAnswer::kOk;
  ui.RunWithProgress("Align Profiles", false, [&](const ProgressFn& progress) {
    progress(0, 1, "c:\\data\\FILE1.DZT");
    answer = ui.Ask("Overwrite?", "Align Profiles Message");
  });
  delete poll;
  EXPECT_EQ(title.toStdString(), "Align Profiles Message");
  EXPECT_EQ(answer, MessageAnswer::kCancel);
}

// A form's long operation runs under the progress dialog, with Cancel: the
// dialog stands while the work's completion message is shown.
TEST(Progress, MakeMrkFilesRunsUnderTheProgressDialogWithCancel) {
  App();
  test::TempDrives drives;
  drives.MakeDir("drives/c/GPR_working");
  auto state = std::make_unique<AppState>();
  state->survey.dataDirectory = "C:\\GPR_working\\";
  state->survey.firstFileNumber = 1;
  state->survey.lastFileNumber = 1;
  state->survey.regionCount = 1;
  state->survey.profilesPerRegion[0] = 1;
  state->survey.marksPerRegion[0] = 2;
  SaveMedtFile("C:\\GPR_working\\FILE1.MEDT", 2, {4, 40});
  QtUi ui("karvel", *state);
  QString progressTitle, message;
  bool cancelButton = false;
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, qApp, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    message = box->text();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QProgressDialog*>(widget);
      if (!dialog || !dialog->isVisible()) continue;
      progressTitle = dialog->windowTitle();
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) cancelButton |= button->text() == "Cancel";
    }
    box->button(QMessageBox::Ok)->click();
  });
  poll->start(5);
  CMakeMrkDlg form(ui, *state);
  form.Click(CMakeMrkDlg::kRun);
  delete poll;
  EXPECT_EQ(message.toStdString(), "Make MRK Files is complete.");
  EXPECT_EQ(progressTitle.toStdString(), "Make MRK Files");
  EXPECT_TRUE(cancelButton);
  EXPECT_EQ(test::ReadFileText(drives.Drive() / "GPR_working" / "FILE1.MRK"), "2\n4\n40\n");
}

}  // namespace
}  // namespace karvel
