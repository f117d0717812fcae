// The desktop's file pickers: they open in a folder that helps (see
// PickerFolder), offer filters for the radar formats, and remember the last
// folder used across runs (QSettings).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace karvel {

inline constexpr const char* kRadarFileFilters =
    "DZT files (*.dzt *.DZT);;DT1 files (*.dt1 *.DT1);;SEG-Y files (*.sgy *.segy *.SGY *.SEGY);;All files (*)";
inline constexpr const char* kParameterFileFilters = "Parameter files (*.txt *.TXT);;All files (*)";
inline constexpr const char* kSliceSetFilters = "Slice sets (*.inf *.INF);;All files (*)";

// The folder a picker opens in: `preferred` when it is an existing folder,
// else the last folder used, else the current directory.
QString PickerFolder(const QString& preferred);
// Remembers the folder of `path` (a file or a folder) for the next picker.
void RememberFolder(const QString& path);

// Several existing files; empty when cancelled.
QStringList PickFiles(QWidget* parent, const QString& title, const QString& filters, const QString& preferred);
// One existing file; empty when cancelled.
QString PickOneFile(QWidget* parent, const QString& title, const QString& filters, const QString& preferred = {});
// A folder; empty when cancelled.
QString PickFolderIn(QWidget* parent, const QString& title, const QString& preferred);

}  // namespace karvel
