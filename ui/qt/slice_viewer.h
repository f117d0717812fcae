// The slice viewer: one slice of a set at a time as a picture on a colour
// map inside axes in survey metres (or the projection's, for a set placed
// on the map) with a scale bar, a north arrow where north is known, a
// colour bar named by the amplitude, the slice list and a slider to step through the slices
// with their windows, a choice of stretch, the position and value under the
// cursor, zoom (wheel) and pan (drag), the profiles' lines over horizontal
// slices, a click opening the nearest profile's radargram at the nearest
// trace with the slice's window, and the export of report figures (those of
// karvel-cli draw) of one slice or all.
// Reading the set and mapping colours are done by core/viewer.
#pragma once

#include <QDialog>
#include <QImage>

#include "core/profileview/profile_lines.h"
#include "core/viewer/colour_map.h"
#include "core/viewer/map_frame.h"
#include "core/viewer/slice_figure.h"
#include "core/viewer/slice_set.h"
#include "core/viewer/stretch.h"
#include "ui/forms/app_state.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QSlider;

namespace karvel {

class SliceCanvas;
class ColourBar;

class SliceViewer : public QDialog {
  Q_OBJECT

 public:
  explicit SliceViewer(QWidget* parent = nullptr);

  // Reads the set of the INF file `infName` (a program file name) and shows
  // its first slice; on failure the message of the reader, else empty.
  QString Open(const QString& infName);
  const SliceSet& Set() const { return set_; }
  int Current() const { return current_; }
  void ShowSlice(int index);
  void SetColourMap(ColourMap map);
  // How values spread over the colour map; each slice's 2nd to 98th
  // percentile until another is chosen.
  void SetStretch(StretchKind kind);
  // The current slice as drawn, one pixel per cell.
  QImage SliceImage(int index) const;
  // Writes the figure of slice `index` into `folder` as karvel-cli draw
  // makes and names it (the map with axes, scale bar, colour bar and title),
  // in the colours and stretch shown; the file's path, empty on failure.
  QString ExportFigure(int index, const QString& folder) const;
  // Every slice's figure and the contact sheet of them all; false on failure.
  bool ExportAll(const QString& folder) const;

 private:
  void OpenChosen();
  void ExportCurrentChosen();
  void ExportAllChosen();
  void ShowHover(int column, int row);
  void ShowTracks();
  // The radargram of the profile nearest to survey point (x, y), at its
  // nearest trace, with the current slice's window marked.
  void OpenNearestProfile(double x, double y);
  Stretch CurrentStretch(int index) const;
  // The figures' options: the shown colours and stretch, draw's size.
  DrawOptions FigureOptions() const;
  // Writes slice `index`'s figure into `folder` with the names, options and
  // text the caller made once for all the figures it writes.
  QString WriteFigure(std::size_t index, const QString& folder, const FigureNames& names, const DrawOptions& options,
                      const FigureText& text) const;

  SliceSet set_;
  QString infName_;
  std::optional<MapPlacement> placement_;  // from GRID.txt beside the INF file
  int current_ = -1;
  ColourMap map_ = ColourMap::kViridis;
  StretchKind stretch_ = StretchKind::kPercentile;
  SliceCanvas* canvas_ = nullptr;
  ColourBar* bar_ = nullptr;
  QListWidget* list_ = nullptr;
  QSlider* slider_ = nullptr;
  QComboBox* maps_ = nullptr;
  QComboBox* stretches_ = nullptr;
  QLabel* readout_ = nullptr;
  QCheckBox* lines_ = nullptr;
  std::vector<ProfileLine> tracks_;  // the profiles beside the INF file
};

// Opens the viewer modally over `parent` on `infName`, or when none is
// given on the INF file of the submitted slice job if it exists.
void OpenSliceViewer(QWidget* parent, const AppState& state, const QString& infName = {});

}  // namespace karvel
