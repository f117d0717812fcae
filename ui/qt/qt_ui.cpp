#include "ui/qt/qt_ui.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

#include "ui/forms/form.h"
#include "ui/qt/form_view.h"

namespace karvel {

MessageAnswer QtUi::ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons) {
  const QMessageBox::StandardButtons choice =
      buttons == MessageButtons::kOk ? QMessageBox::Ok : (QMessageBox::Ok | QMessageBox::Cancel);
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(title), QString::fromStdString(text), choice,
                  QApplication::activeWindow());
  return box.exec() == QMessageBox::Ok ? MessageAnswer::kOk : MessageAnswer::kCancel;
}

std::vector<std::string> QtUi::PickFiles() {
  QFileDialog dialog(QApplication::activeWindow(), QObject::tr("Open"));
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setOption(QFileDialog::ReadOnly, false);
  std::vector<std::string> paths;
  if (dialog.exec() == QDialog::Accepted) {
    for (const QString& path : dialog.selectedFiles()) paths.push_back(path.toStdString());
  }
  return paths;
}

std::optional<std::string> QtUi::PickFolder(const FolderRequest& request) {
  const QString title = QString::fromStdString(request.title.empty() ? "Open" : request.title);
  const QString folder = QFileDialog::getExistingDirectory(nullptr, title, QString::fromStdString(request.initial));
  if (folder.isEmpty()) return std::nullopt;
  return folder.toStdString();
}

int QtUi::RunModal(Form& form) {
  form.Open();
  if (!form.Closed()) {
    FormView view(form, QApplication::activeWindow());
    view.exec();
    if (!form.Closed()) form.Cancel();
  }
  return form.Closed() ? form.Result() : kResultCancel;
}

void QtUi::ExitProcess(int status) {
  std::fflush(nullptr);
  std::exit(status);
}

void QtUi::RunEmptyLoop() {
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::exec();
}

}  // namespace karvel
