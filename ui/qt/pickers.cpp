/*
 * Runs the Qt file dialogs and links them through one stored setting. Each picker takes its start
 * folder from PickerFolder and passes a choice to RememberFolder, so a later picker without a
 * usable preferred folder opens there. A cancelled dialog leaves the setting as it was.
 */
#include "ui/qt/pickers.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace karvel {
namespace {

constexpr const char* kLastFolderKey = "pickers/lastFolder";

QSettings Settings() { return QSettings("Karvel", "karvel"); }

}  // namespace

QString PickerFolder(const QString& preferred) {
  if (!preferred.isEmpty() && QFileInfo(preferred).isDir()) return preferred;
  // The stored folder may have been deleted or unmounted since it was saved, so it is tested again
  // before use.
  const QString last = Settings().value(kLastFolderKey).toString();
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  return QDir::currentPath();
}

void RememberFolder(const QString& path) {
  const QFileInfo info(path);
  // A folder is stored as itself and anything else by its parent: choosing /data/line1.dzt stores
  // /data.
  Settings().setValue(kLastFolderKey, info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

QStringList PickFiles(QWidget* parent, const QString& title, const QString& filters, const QString& preferred) {
  QFileDialog dialog(parent, title, PickerFolder(preferred), filters);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (!chosen.isEmpty()) RememberFolder(chosen.front());
  return chosen;
}

QString PickOneFile(QWidget* parent, const QString& title, const QString& filters, const QString& preferred) {
  const QString chosen = QFileDialog::getOpenFileName(parent, title, PickerFolder(preferred), filters);
  if (!chosen.isEmpty()) RememberFolder(chosen);
  return chosen;
}

QString PickFolderIn(QWidget* parent, const QString& title, const QString& preferred) {
  const QString chosen = QFileDialog::getExistingDirectory(parent, title, PickerFolder(preferred));
  if (!chosen.isEmpty()) RememberFolder(chosen);
  return chosen;
}

}  // namespace karvel
