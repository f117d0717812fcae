#include "ui/qt/qt_ui.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/path.h"
#include "ui/forms/form.h"
#include "ui/qt/pickers.h"
#include "ui/qt/slice_viewer.h"

namespace karvel {
namespace {

// The folder the form in front would have a picker start in.
QString ActiveFormFolder() {
  const auto* view = qobject_cast<const FormView*>(QApplication::activeWindow());
  return view ? view->PickerFolder() : QString();
}

// Runs `task` on the user-interface thread and waits for it.
template <typename Task>
void OnUiThread(Task task) {
  if (QThread::currentThread() == qApp->thread()) {
    task();
  } else {
    QMetaObject::invokeMethod(qApp, task, Qt::BlockingQueuedConnection);
  }
}

}  // namespace

MessageAnswer QtUi::ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons) {
  MessageAnswer answer = MessageAnswer::kCancel;
  OnUiThread([&] {
    const QMessageBox::StandardButtons choice =
        buttons == MessageButtons::kOk ? QMessageBox::Ok : (QMessageBox::Ok | QMessageBox::Cancel);
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text), choice,
                    QApplication::activeWindow());
    answer = box.exec() == QMessageBox::Ok ? MessageAnswer::kOk : MessageAnswer::kCancel;
  });
  return answer;
}

std::vector<std::string> QtUi::PickFiles() {
  std::vector<std::string> paths;
  for (const QString& path :
       karvel::PickFiles(QApplication::activeWindow(), QObject::tr("Open"), kRadarFileFilters, ActiveFormFolder()))
    paths.push_back(path.toStdString());
  return paths;
}

std::optional<std::string> QtUi::PickFolder(const FolderRequest& request) {
  const QString title = QString::fromStdString(request.title.empty() ? "Open" : request.title);
  const QString initial =
      request.initial.empty() ? ActiveFormFolder() : QString::fromStdString(ResolvePath(request.initial));
  const QString folder = PickFolderIn(QApplication::activeWindow(), title, initial);
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

int QtUi::RunModal(Form& form) {
  form.Open();
  if (!form.Closed()) {
    QWidget* opener = QApplication::activeWindow();
    FormView view(form, opener, mainMenus_);
    view.exec();
    if (!form.Closed()) form.Cancel();
    // The form (or chain of forms) that opened this one takes the keyboard again.
    if (opener) {
      opener->raise();
      opener->activateWindow();
    }
  }
  return form.Closed() ? form.Result() : kResultCancel;
}

void QtUi::ExitProcess(int status) {
  // From the worker of RunWithProgress too: the process ends on the
  // user-interface thread while the worker waits.
  OnUiThread([status] {
    std::fflush(nullptr);
    std::exit(status);
  });
  std::abort();  // not reached
}

void QtUi::RunEmptyLoop() {
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::exec();
}

void QtUi::OfferSlices(const std::string& infName) {
  if (Ask("Show the slices in the slice viewer?", "Tomogrid Message") == MessageAnswer::kOk)
    OpenSliceViewer(QApplication::activeWindow(), state_, QString::fromStdString(infName));
}

void QtUi::RunWithProgress(const std::string& title, bool cancellable,
                           const std::function<void(const ProgressFn&)>& work) {
  QProgressDialog dialog(QString::fromStdString(title), cancellable ? QObject::tr("Cancel") : QString(), 0, 0,
                         QApplication::activeWindow());
  dialog.setWindowTitle(QString::fromStdString(title));
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumDuration(0);
  dialog.setMinimumWidth(dialog.fontMetrics().averageCharWidth() * 60);
  std::atomic<bool> stop = false;
  // Cancel asks the work to stop; the dialog stays until it has stopped.
  QObject::disconnect(&dialog, &QProgressDialog::canceled, &dialog, &QProgressDialog::cancel);
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
    stop = true;
    dialog.setLabelText(QObject::tr("Stopping after the current file…"));
  });
  const ProgressFn progress = [&](int index, int count, const std::string& file) {
    const QString name = QString::fromStdString(file);
    // Queued to the dialog: dropped if it is gone, never run on this thread.
    QMetaObject::invokeMethod(
        &dialog,
        [&dialog, &stop, index, count, name] {
          if (stop) return;
          dialog.setMaximum(count);
          dialog.setValue(index);
          dialog.setLabelText(index < count ? QObject::tr("File %1 of %2\n%3").arg(index + 1).arg(count).arg(name)
                                            : QObject::tr("Writing the results…"));
        },
        Qt::QueuedConnection);
    return !stop;
  };
  QEventLoop loop;
  QApplication::setOverrideCursor(Qt::BusyCursor);
  dialog.show();
  // One operation at a time: the dialog is application-modal and this
  // thread only serves the event loop until the work ends.
  std::thread worker([&] {
    work(progress);
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  QApplication::restoreOverrideCursor();
}

}  // namespace karvel
