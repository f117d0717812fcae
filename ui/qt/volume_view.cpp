/*
 * Builds a dialog that draws a slice set as coloured points in a Qt Data Visualization scatter
 * graph, with one series for each colour bin. Open reads the set into a ViewVolume, resets the
 * threshold and planes and fits the axes. The controls call the setters, which store the new
 * value, put it back into the control with signals blocked and then redraw. UpdatePoints settles
 * which points each series holds, UpdateColours only how the series are coloured. Without usable
 * OpenGL `graph_` stays null and a label takes the scene's place, so methods using the graph test
 * it first.
 */
#include "ui/qt/volume_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QEventLoop>
#include <QSaveFile>
#include <QSlider>
#include <QVBoxLayout>
#include <QtDataVisualization/Q3DCamera>
#include <QtDataVisualization/Q3DScatter>
#include <QtDataVisualization/Q3DScene>
#include <QtDataVisualization/Q3DTheme>
#include <QtDataVisualization/QScatter3DSeries>
#include <QtDataVisualization/QScatterDataProxy>
#include <QtDataVisualization/QValue3DAxis>
#include <algorithm>
#include <functional>
#include <cmath>

#include "platform/files.h"
#include "ui/qt/pickers.h"

namespace karvel {
namespace {

// Longest wait for the scene's first frames before it is pictured.
constexpr int kSceneWaitMilliseconds = 10000;
// Steps of the threshold slider between the lowest and highest value.
constexpr int kThresholdSteps = 1000;
constexpr const char* kAxisTitles[3] = {"X (m)", "Y (m)", "Two-way time (ns)"};
constexpr const char* kPlaneNames[3] = {"X", "Y", "Z"};

QString Number(double value) { return QString::number(value, 'g', 6); }

// The axis of the graph showing volume axis `axis`: Data Visualization's Y
// is upward, so time goes on it (turned over, earliest at the top) and the
// survey's Y on its Z.
QValue3DAxis* GraphAxis(Q3DScatter& graph, int axis) {
  return axis == 0 ? graph.axisX() : axis == 1 ? graph.axisZ() : graph.axisY();
}

// The span of the drawn cells along an axis, from the outer edge of the
// first to that of the last.
std::pair<float, float> Span(const VolumeAxis& axis) {
  // `origin` is the centre of the first cell, hence the half cell added at both ends: origin 0,
  // spacing 0.5 and 4 cells have centres 0 to 1.5 and span -0.25 to 1.75.
  return {static_cast<float>(axis.origin - axis.spacing / 2),
          static_cast<float>(axis.origin + (axis.count - 0.5) * axis.spacing)};
}

}  // namespace

// Tries OpenGL out with a throwaway context and surface, since a context that can be created may
// still fail to become current. The constructor asks this before it makes the graph.
QString VolumeView::OpenGlProblem() {
  QOpenGLContext context;
  if (!context.create()) return tr("OpenGL is not available on this display: the 3-D view cannot be drawn.");
  QOffscreenSurface surface;
  surface.setFormat(context.format());
  surface.create();
  if (!context.makeCurrent(&surface)) return tr("An OpenGL context cannot be used here: the 3-D view cannot be drawn.");
  context.doneCurrent();
  return {};
}

VolumeView::VolumeView(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("3-D View"));
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu(tr("&File"));
  file->addAction(tr("&Open…"), this, [this] { OpenChosen(); });
  file->addAction(tr("&Save Picture…"), this, [this] { SavePictureChosen(); });
  file->addSeparator();
  file->addAction(tr("&Close"), this, &QDialog::accept);
  outer->setMenuBar(bar);

  auto* row = new QHBoxLayout;
  outer->addLayout(row, 1);
  const QString problem = OpenGlProblem();
  if (problem.isEmpty()) {
    graph_ = new Q3DScatter;
    graph_->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
    graph_->setSelectionMode(QAbstract3DGraph::SelectionNone);
    graph_->activeTheme()->setType(Q3DTheme::ThemeQt);
    graph_->scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetIsometricRightHigh);
    for (int axis = 0; axis < 3; ++axis) {
      GraphAxis(*graph_, axis)->setTitle(tr(kAxisTitles[axis]));
      GraphAxis(*graph_, axis)->setTitleVisible(true);
      GraphAxis(*graph_, axis)->setLabelFormat("%.4g");
    }
    graph_->axisY()->setReversed(true);
    // Series i stays tied to colour bin i from here on; the graph takes ownership of the series.
    for (QScatter3DSeries*& series : series_) {
      series = new QScatter3DSeries;
      series->setMesh(QAbstract3DSeries::MeshPoint);
      graph_->addSeries(series);
    }
    // The container takes ownership of the graph's window, so `graph_` is not deleted separately.
    container_ = QWidget::createWindowContainer(graph_, this);
  } else {
    container_ = new QLabel(problem, this);
  }
  container_->setMinimumSize(480, 400);
  container_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  row->addWidget(container_, 1);

  auto* side = new QVBoxLayout;
  row->addLayout(side);
  side->addWidget(new QLabel(tr("Right-drag turns the view, the wheel zooms."), this));
  side->addWidget(new QLabel(tr("Hide values below:"), this));
  threshold_slider_ = new QSlider(Qt::Horizontal, this);
  threshold_slider_->setRange(0, kThresholdSteps);
  side->addWidget(threshold_slider_);
  threshold_label_ = new QLabel(this);
  side->addWidget(threshold_label_);
  planes_only_ = new QCheckBox(tr("Slice planes only"), this);
  side->addWidget(planes_only_);
  auto* planes = new QGridLayout;
  side->addLayout(planes);
  for (int axis = 0; axis < 3; ++axis) {
    planes->addWidget(new QLabel(tr("%1 plane:").arg(kPlaneNames[axis]), this), axis, 0);
    plane_sliders_[axis] = new QSlider(Qt::Horizontal, this);
    // -1 stands for no plane. With both ends at -1 the slider cannot move until Open gives it the
    // volume's cells; this is set before the signal is connected, so SetPlane is not called yet.
    plane_sliders_[axis]->setRange(-1, -1);
    planes->addWidget(plane_sliders_[axis], axis, 1);
    plane_labels_[axis] = new QLabel(tr("none"), this);
    plane_labels_[axis]->setMinimumWidth(plane_labels_[axis]->fontMetrics().averageCharWidth() * 14);
    planes->addWidget(plane_labels_[axis], axis, 2);
    connect(plane_sliders_[axis], &QSlider::valueChanged, this, [this, axis](int index) { SetPlane(axis, index); });
  }
  side->addWidget(new QLabel(tr("Colour map:"), this));
  maps_ = new QComboBox(this);
  // SetColourMap selects an entry by the enum's number, so kColourMaps must keep the order of the
  // enum's values.
  for (ColourMap map : kColourMaps) maps_->addItem(ColourMapName(map));
  side->addWidget(maps_);
  auto* save = new QPushButton(tr("Save Picture…"), this);
  side->addWidget(save);
  // The references let the loop assign the members themselves, not copies of the pointers.
  for (QLabel*& note : {std::ref(note_), std::ref(points_note_)}) {
    note = new QLabel(this);
    note->setWordWrap(true);
    note->setMaximumWidth(260);
    side->addWidget(note);
  }
  side->addStretch(1);

  // Maps the slider's step linearly onto the volume's values: with low -100 and high 100, step 250
  // gives a threshold of -50.
  connect(threshold_slider_, &QSlider::valueChanged, this, [this](int step) {
    SetThreshold(volume_.low + (volume_.high - volume_.low) * step / double(kThresholdSteps));
  });
  connect(planes_only_, &QCheckBox::toggled, this, [this](bool on) { ShowPlanesOnly(on); });
  connect(maps_, &QComboBox::currentIndexChanged, this,
          [this](int index) { SetColourMap(kColourMaps[std::clamp(index, 0, 2)]); });
  connect(save, &QPushButton::clicked, this, [this] { SavePictureChosen(); });
  resize(1000, 640);
}

// Reads into a local set first, so a failed read leaves the shown volume and controls as they
// were. The colour map and the planes-only choice carry over to the new set.
QString VolumeView::Open(const QString& infName) {
  SliceSet read;
  const SliceSetStatus status = ReadSliceSet(infName.toStdString(), read);
  if (status != kSliceSetRead) return QString::fromUtf8(ReadSliceSetMessage(status));
  set_ = std::move(read);
  volume_ = MakeViewVolume(VolumeGrid(set_));
  setWindowTitle(tr("3-D View - %1").arg(QFileInfo(infName).fileName()));
  if (graph_) graph_->axisY()->setTitle(volume_.zInDepth ? tr("Depth (m)") : tr(kAxisTitles[2]));
  note_->setText(QString::fromStdString(volume_.note));
  // Must come before SetThreshold, which redraws the points at once and would otherwise use plane
  // indices of the previous volume.
  planes_ = {-1, -1, -1};
  SetThreshold(volume_.low + kStartThresholdShare * (volume_.high - volume_.low));
  for (int axis = 0; axis < 3; ++axis) {
    // Changing the range or value would call SetPlane and redraw for each axis. As the signals are
    // blocked, the label has to be reset by hand below.
    const QSignalBlocker block(plane_sliders_[axis]);
    plane_sliders_[axis]->setRange(-1, volume_.axes[axis].count - 1);
    plane_sliders_[axis]->setValue(-1);
    plane_labels_[axis]->setText(tr("none"));
  }
  // Without a graph the set still counts as opened: the volume, notes and controls are already
  // filled in.
  if (!graph_) return {};

  for (int axis = 0; axis < 3; ++axis) {
    const auto [from, to] = Span(volume_.axes[axis]);
    GraphAxis(*graph_, axis)->setRange(from, to);
  }
  // The survey's own proportions across; time as tall as half the longer side.
  const double x = volume_.axes[0].count * volume_.axes[0].spacing, y = volume_.axes[1].count * volume_.axes[1].spacing;
  // A set 20 m by 10 m gives 2; the test avoids dividing by a zero extent.
  graph_->setHorizontalAspectRatio(y > 0 ? x / y : 1);
  graph_->setAspectRatio(2);
  UpdateColours();
  UpdatePoints();
  return {};
}

// Recolours whole series by their bin, so a change of colour map needs no new points.
void VolumeView::UpdateColours() {
  if (!graph_) return;
  for (int bin = 0; bin < kColourBins; ++bin) {
    const Rgb c = BinColour(map_, bin);
    series_[bin]->setBaseColor(QColor(c[0], c[1], c[2]));
  }
}

void VolumeView::UpdatePoints() {
  // The setters may run before a set is opened, when there is nothing to draw.
  if (volume_.values.empty()) return;
  const ViewPoints points = MakeViewPoints(volume_, threshold_, planes_, planesOnly_);
  points_note_->setText(QString::fromStdString(ViewPointsNote(points)));
  if (!graph_) return;
  for (int bin = 0; bin < kColourBins; ++bin) {
    const std::vector<ViewPoint>& drawn = points.bins[static_cast<size_t>(bin)];
    // Bins without points get an empty array too, which clears what the series showed before.
    auto* array = new QScatterDataArray(static_cast<qsizetype>(drawn.size()));
    // The graph's Y is upward: time goes there and the survey's Y on its Z.
    for (size_t i = 0; i < drawn.size(); ++i)
      (*array)[static_cast<qsizetype>(i)].setPosition(QVector3D(drawn[i].x, drawn[i].z, drawn[i].y));
    // The proxy takes ownership of the array and frees the one it replaces.
    series_[bin]->dataProxy()->resetArray(array);
  }
}

void VolumeView::SetThreshold(double threshold) {
  threshold_ = threshold;
  threshold_label_->setText(Number(threshold));
  {
    // Unblocked, the slider would send its rounded step back as the threshold. For values 0 to 10,
    // a threshold of 3.333 sets step 333, which would return as 3.33. A volume of one single value
    // has no span to divide by and rests at step 0.
    const QSignalBlocker block(threshold_slider_);
    const double span = volume_.high - volume_.low;
    threshold_slider_->setValue(span > 0 ? static_cast<int>(std::lround((threshold - volume_.low) / span * kThresholdSteps))
                                         : 0);
  }
  UpdatePoints();
}

void VolumeView::SetColourMap(ColourMap map) {
  map_ = map;
  {
    const QSignalBlocker block(maps_);
    maps_->setCurrentIndex(static_cast<int>(map));
  }
  UpdateColours();
}

void VolumeView::ShowPlanesOnly(bool planes) {
  planesOnly_ = planes;
  {
    const QSignalBlocker block(planes_only_);
    planes_only_->setChecked(planes);
  }
  UpdatePoints();
}

// `axis` must be 0 to 2, as it indexes the arrays unchecked. `index` is brought into range: with
// 40 cells, 45 becomes 39, while a negative index or an empty axis gives -1, no plane.
void VolumeView::SetPlane(int axis, int index) {
  const int count = volume_.axes[static_cast<size_t>(axis)].count;
  index = index < 0 || count == 0 ? -1 : std::min(index, count - 1);
  planes_[static_cast<size_t>(axis)] = index;
  {
    const QSignalBlocker block(plane_sliders_[axis]);
    plane_sliders_[axis]->setValue(index);
  }
  plane_labels_[axis]->setText(index < 0 ? tr("none") : QString::fromStdString(PlaneLabel(volume_, axis, index)));
  UpdatePoints();
}

QImage VolumeView::ScenePicture() const {
  if (!graph_) return {};
  // The size is in device pixels: a 480 by 400 container at a ratio of 2 gives a picture of 960 by
  // 800. The 0 asks for no multisampling.
  return graph_->renderToImage(0, container_->size() * container_->devicePixelRatioF());
}

// Runs a nested event loop, so other events are handled while this waits, for up to
// kSceneWaitMilliseconds.
QImage VolumeView::WindowPicture() {
  QImage window = grab().toImage();
  if (!graph_) return window;
  // The scene is drawn by OpenGL in a window of its own, which grabbing the
  // widgets leaves blank. It is taken from the window system once the graph
  // has drawn frames for a while (it reports its rate each second), not by
  // rendering it again offscreen: on Mesa's software renderer that leaves
  // its framebuffer behind.
  QEventLoop drawn;
  // Whichever comes first ends the wait, the timeout or the first reported frame rate. Both are
  // bound to `drawn`, so the later one does nothing once the loop is gone.
  QTimer::singleShot(kSceneWaitMilliseconds, &drawn, &QEventLoop::quit);
  connect(graph_, &QAbstract3DGraph::currentFpsChanged, &drawn, &QEventLoop::quit);
  // Measuring makes the graph render continuously instead of on demand, so it is turned off again
  // after the wait.
  graph_->setMeasureFps(true);
  drawn.exec();
  graph_->setMeasureFps(false);
  const QImage scene = graph_->screen()->grabWindow(graph_->winId()).toImage();
  QPainter painter(&window);
  // The scene is scaled into the container's rectangle, in the dialog's coordinates, over the part
  // left blank.
  painter.drawImage(QRect(container_->mapTo(this, QPoint(0, 0)), container_->size()), scene);
  return window;
}

// QSaveFile replaces `path` only on commit, so a failed encoding or write leaves an existing file
// untouched. Without a graph the picture is null and no file is opened.
bool VolumeView::SavePicture(const QString& path) const {
  const QImage picture = ScenePicture();
  if (picture.isNull()) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!picture.save(&file, "PNG")) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

void VolumeView::SavePictureChosen() {
  if (!graph_) return;
  const QString name =
      QFileDialog::getSaveFileName(this, tr("Save Picture"), PickerFolder({}), tr("PNG pictures (*.png)"));
  // An empty name means the dialog was cancelled, which is no failure and gets no message.
  if (name.isEmpty()) return;
  RememberFolder(name);
  if (!SavePicture(name)) QMessageBox::warning(this, windowTitle(), tr("Unable to write %1.").arg(name));
}

void VolumeView::OpenChosen() {
  const QString name = PickOneFile(this, tr("Open Slice Set"), kSliceSetFilters);
  if (name.isEmpty()) return;
  const QString failure = Open(name);
  if (!failure.isEmpty()) QMessageBox::warning(this, windowTitle(), failure);
}

// Blocks until the dialog closes. A set that cannot be read is reported first, and the view then
// opens empty, where File, Open can choose another.
void OpenVolumeView(QWidget* parent, const QString& infName) {
  VolumeView view(parent);
  if (!infName.isEmpty()) {
    const QString failure = view.Open(infName);
    if (!failure.isEmpty()) QMessageBox::warning(parent, view.windowTitle(), failure);
  }
  view.exec();
}

void OpenVolumeView(QWidget* parent, const AppState& state, const QString& infName) {
  QString name = infName;
  // A given name wins over the job's file. If neither is there the name stays empty and the view
  // opens without a set.
  if (name.isEmpty() && state.submittedJob && PathExists(state.submittedJob->inf_outfilename))
    name = QString::fromStdString(state.submittedJob->inf_outfilename);
  OpenVolumeView(parent, name);
}

}  // namespace karvel
