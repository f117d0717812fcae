// The 3-D view of a slice set: the volume's cells drawn by Qt Data
// Visualization as points on the slice viewer's colour maps (a scatter
// series per colour), turned with the right mouse button and zoomed with the
// wheel; an amplitude threshold that hides weaker cells; slice planes along
// X, Y and time moved through the cube; axes in metres and ns; the view
// saved as a picture. What is drawn is decided by core/viewer/view_volume.
// (Data Visualization's volume item is not used: its ray-marching and slice
// shaders draw next to nothing on Mesa's software renderer.)
#pragma once

#include <QDialog>
#include <QImage>
#include <array>

#include "core/viewer/view_volume.h"
#include "ui/forms/app_state.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QWidget;
class Q3DScatter;
class QScatter3DSeries;

namespace karvel {

class VolumeView : public QDialog {
  Q_OBJECT

 public:
  explicit VolumeView(QWidget* parent = nullptr);

  // Whether OpenGL, which the view draws with, can be used here; if not,
  // why (the view then shows only that).
  static QString OpenGlProblem();

  // Reads the set of the INF file `infName` (a program file name) and shows
  // it; on failure the message of the reader, else empty.
  QString Open(const QString& infName);
  const ViewVolume& Volume() const { return volume_; }
  // The graph the scene is drawn in; null without OpenGL.
  Q3DScatter* Graph() const { return graph_; }

  // The amplitude below which cells are hidden.
  void SetThreshold(double threshold);
  void SetColourMap(ColourMap map);
  // Draws only the slice planes (true) or the whole volume.
  void ShowPlanesOnly(bool planes);
  // The plane along `axis` (0 X, 1 Y, 2 Z) through drawn cell `index`; -1
  // takes it away.
  void SetPlane(int axis, int index);

  // The 3-D scene as drawn, and the whole window with the scene in it.
  QImage ScenePicture() const;
  QImage WindowPicture();
  // Writes the scene as a PNG picture; false on failure.
  bool SavePicture(const QString& path) const;

 private:
  // Draws the points again after the threshold or a plane moved.
  void UpdatePoints();
  void UpdateColours();
  void SavePictureChosen();
  void OpenChosen();

  SliceSet set_;
  ViewVolume volume_;
  ColourMap map_ = ColourMap::kViridis;
  double threshold_ = 0;
  std::array<int, 3> planes_{-1, -1, -1};
  bool planesOnly_ = false;
  Q3DScatter* graph_ = nullptr;
  QWidget* container_ = nullptr;
  std::array<QScatter3DSeries*, kColourBins> series_{};
  QSlider* threshold_slider_ = nullptr;
  QLabel* threshold_label_ = nullptr;
  std::array<QSlider*, 3> plane_sliders_{};
  std::array<QLabel*, 3> plane_labels_{};
  QCheckBox* planes_only_ = nullptr;
  QComboBox* maps_ = nullptr;
  QLabel* note_ = nullptr;
  QLabel* points_note_ = nullptr;
};

// Opens the view modally over `parent` on `infName`, or when none is given
// on the INF file of the submitted slice job if it exists.
void OpenVolumeView(QWidget* parent, const AppState& state, const QString& infName = {});
void OpenVolumeView(QWidget* parent, const QString& infName);

}  // namespace karvel
