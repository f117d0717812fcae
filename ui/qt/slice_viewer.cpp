#include "ui/qt/slice_viewer.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/files.h"
#include "platform/path.h"
#include "ui/qt/pickers.h"
#include "ui/qt/volume_view.h"

namespace karvel {

namespace {

// Pixels a cell side in exported pictures.
constexpr int kExportPixelsPerCell = 4;
constexpr double kZoomStep = 1.25;

QString Number(double value) { return QString::number(value, 'g', 6); }

}  // namespace

// The slice picture, scaled to fit and then by the user's zoom, moved by
// dragging; reports the cell under the cursor.
class SliceCanvas : public QWidget {
 public:
  std::function<void(int column, int row)> onHover;  // (-1, -1) outside the slice

  explicit SliceCanvas(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setMinimumSize(360, 300);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

  void SetImage(const QImage& image) {
    if (image.size() != image_.size()) {
      zoom_ = 1;
      offset_ = {};
    }
    image_ = image;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!image_.isNull()) painter.drawImage(Target(), image_);
  }

  void wheelEvent(QWheelEvent* event) override {
    if (image_.isNull()) return;
    const QPointF at = event->position();
    const QRectF before = Target();
    zoom_ *= event->angleDelta().y() > 0 ? kZoomStep : 1 / kZoomStep;
    zoom_ = std::clamp(zoom_, 0.25, 64.0);
    // The point under the cursor stays under it.
    const QRectF after = Target();
    const double share = after.width() / before.width();
    offset_ += (at - before.topLeft()) - (at - before.topLeft()) * share + (before.topLeft() - after.topLeft());
    update();
  }

  void mousePressEvent(QMouseEvent* event) override { dragFrom_ = event->position(); }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() & Qt::LeftButton) {
      offset_ += event->position() - dragFrom_;
      dragFrom_ = event->position();
      update();
    }
    const QRectF target = Target();
    if (!onHover || image_.isNull() || !target.contains(event->position())) {
      if (onHover) onHover(-1, -1);
      return;
    }
    const int x = static_cast<int>((event->position().x() - target.left()) * image_.width() / target.width());
    const int y = static_cast<int>((event->position().y() - target.top()) * image_.height() / target.height());
    onHover(std::clamp(x, 0, image_.width() - 1), std::clamp(y, 0, image_.height() - 1));
  }

  void mouseDoubleClickEvent(QMouseEvent*) override {
    zoom_ = 1;
    offset_ = {};
    update();
  }

 private:
  QRectF Target() const {
    const double fit = std::min(width() / double(image_.width()), height() / double(image_.height()));
    const QSizeF size(image_.width() * fit * zoom_, image_.height() * fit * zoom_);
    return {QPointF((width() - size.width()) / 2, (height() - size.height()) / 2) + offset_, size};
  }

  QImage image_;
  double zoom_ = 1;
  QPointF offset_;
  QPointF dragFrom_;
};

// The colour scale with its lowest, middle and highest value.
class ColourBar : public QWidget {
 public:
  explicit ColourBar(QWidget* parent) : QWidget(parent) { setMinimumWidth(90); }

  void Set(ColourMap map, double low, double high) {
    map_ = map;
    low_ = low;
    high_ = high;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const int margin = fontMetrics().height();
    const QRect strip(0, margin, 20, height() - 2 * margin);
    for (int y = 0; y < strip.height(); ++y) {
      const Rgb c = MapColour(map_, 1 - y / double(std::max(1, strip.height() - 1)));
      painter.setPen(QColor(c[0], c[1], c[2]));
      painter.drawLine(strip.left(), strip.top() + y, strip.right(), strip.top() + y);
    }
    painter.setPen(palette().windowText().color());
    const int text = strip.right() + 6;
    painter.drawText(QPoint(text, strip.top() + fontMetrics().ascent() / 2), Number(high_));
    painter.drawText(QPoint(text, strip.center().y() + fontMetrics().ascent() / 2), Number((low_ + high_) / 2));
    painter.drawText(QPoint(text, strip.bottom() + fontMetrics().ascent() / 2), Number(low_));
  }

 private:
  ColourMap map_ = ColourMap::kViridis;
  double low_ = 0;
  double high_ = 0;
};

SliceViewer::SliceViewer(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Slice Viewer"));
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu(tr("&File"));
  file->addAction(tr("&Open…"), this, [this] { OpenChosen(); });
  file->addAction(tr("Export &Current Slice as PNG…"), this, [this] { ExportCurrentChosen(); });
  file->addAction(tr("Export &All Slices as PNG…"), this, [this] { ExportAllChosen(); });
  file->addAction(tr("&3-D View…"), this, [this] { OpenVolumeView(this, infName_); });
  file->addSeparator();
  file->addAction(tr("&Close"), this, &QDialog::accept);
  outer->setMenuBar(bar);

  auto* row = new QHBoxLayout;
  outer->addLayout(row, 1);
  canvas_ = new SliceCanvas(this);
  canvas_->onHover = [this](int column, int y) { ShowHover(column, y); };
  row->addWidget(canvas_, 1);
  bar_ = new ColourBar(this);
  row->addWidget(bar_);

  auto* side = new QVBoxLayout;
  row->addLayout(side);
  side->addWidget(new QLabel(tr("Slices and their windows:"), this));
  list_ = new QListWidget(this);
  list_->setMinimumWidth(list_->fontMetrics().averageCharWidth() * 34);
  side->addWidget(list_, 1);
  slider_ = new QSlider(Qt::Horizontal, this);
  side->addWidget(slider_);
  side->addWidget(new QLabel(tr("Colour map:"), this));
  maps_ = new QComboBox(this);
  for (ColourMap map : kColourMaps) maps_->addItem(ColourMapName(map));
  side->addWidget(maps_);
  side->addWidget(new QLabel(tr("Value range:"), this));
  ranges_ = new QComboBox(this);
  ranges_->addItems({tr("Common to all slices"), tr("Per slice")});
  side->addWidget(ranges_);
  readout_ = new QLabel(this);
  readout_->setMinimumWidth(readout_->fontMetrics().averageCharWidth() * 34);
  side->addWidget(readout_);

  connect(list_, &QListWidget::currentRowChanged, this, [this](int index) { ShowSlice(index); });
  connect(slider_, &QSlider::valueChanged, this, [this](int index) { ShowSlice(index); });
  connect(maps_, &QComboBox::currentIndexChanged, this,
          [this](int index) { SetColourMap(kColourMaps[std::clamp(index, 0, 2)]); });
  connect(ranges_, &QComboBox::currentIndexChanged, this, [this](int index) { SetCommonRange(index == 0); });
  resize(1000, 640);
}

QString SliceViewer::Open(const QString& infName) {
  SliceSet read;
  const SliceSetStatus status = ReadSliceSet(infName.toStdString(), read);
  if (status != kSliceSetRead) return QString::fromUtf8(ReadSliceSetMessage(status));
  set_ = std::move(read);
  infName_ = infName;
  setWindowTitle(tr("Slice Viewer - %1").arg(QFileInfo(infName).fileName()));
  current_ = -1;
  const QSignalBlocker blockList(list_), blockSlider(slider_);
  list_->clear();
  for (size_t k = 0; k < set_.slices.size(); ++k)
    list_->addItem(QString("%1  %2").arg(k + 1, 2, 10, QChar('0')).arg(QString::fromStdString(SliceWindowText(set_, k))));
  slider_->setRange(0, static_cast<int>(set_.slices.size()) - 1);
  ShowSlice(0);
  return {};
}

std::pair<double, double> SliceViewer::Range(int index) const {
  if (commonRange_) return {set_.low, set_.high};
  const SliceGrid& slice = set_.slices[static_cast<size_t>(index)];
  return {slice.low, slice.high};
}

QImage SliceViewer::SliceImage(int index) const {
  if (index < 0 || index >= static_cast<int>(set_.slices.size())) return {};
  const SliceGrid& slice = set_.slices[static_cast<size_t>(index)];
  const auto [low, high] = Range(index);
  const std::vector<uint32_t> pixels = SlicePixels(slice, map_, low, high, set_.direction == 2);
  QImage image(slice.columns, slice.rows, QImage::Format_RGB32);
  for (int y = 0; y < slice.rows; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * slice.columns, slice.columns, line);
  }
  return image;
}

void SliceViewer::ShowSlice(int index) {
  if (index < 0 || index >= static_cast<int>(set_.slices.size())) return;
  current_ = index;
  {
    const QSignalBlocker blockList(list_), blockSlider(slider_);
    list_->setCurrentRow(index);
    slider_->setValue(index);
  }
  canvas_->SetImage(SliceImage(index));
  const auto [low, high] = Range(index);
  bar_->Set(map_, low, high);
}

void SliceViewer::SetColourMap(ColourMap map) {
  map_ = map;
  ShowSlice(current_);
}

void SliceViewer::SetCommonRange(bool common) {
  commonRange_ = common;
  ShowSlice(current_);
}

void SliceViewer::ShowHover(int column, int y) {
  if (column < 0 || current_ < 0) {
    readout_->clear();
    return;
  }
  const SliceGrid& slice = set_.slices[static_cast<size_t>(current_)];
  const int row = set_.direction == 2 ? slice.rows - 1 - y : y;
  readout_->setText(QString("%1 = %2   %3 = %4\nvalue = %5")
                        .arg(set_.AcrossName())
                        .arg(Number(slice.across[static_cast<size_t>(column)]))
                        .arg(set_.AlongName())
                        .arg(Number(slice.along[static_cast<size_t>(row)]))
                        .arg(Number(slice.At(column, row))));
}

bool SliceViewer::ExportSlice(int index, const QString& path, int pixelsPerCell) const {
  const QImage image = SliceImage(index);
  if (image.isNull()) return false;
  // QSaveFile replaces an older picture only once the new one is whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!image.scaled(image.size() * pixelsPerCell, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(&file, "PNG")) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

QString SliceViewer::PictureName(const QString& folder, int index) const {
  const QString stem = QFileInfo(QString::fromStdString(ResolvePath(infName_.toStdString()))).completeBaseName();
  return QDir(folder).filePath(QString("%1_%2.png").arg(stem).arg(index + 1, 2, 10, QChar('0')));
}

bool SliceViewer::ExportAll(const QString& folder, int pixelsPerCell) const {
  for (int k = 0; k < static_cast<int>(set_.slices.size()); ++k) {
    if (!ExportSlice(k, PictureName(folder, k), pixelsPerCell)) return false;
  }
  return true;
}

void SliceViewer::OpenChosen() {
  const QString name = PickOneFile(this, tr("Open Slice Set"), kSliceSetFilters);
  if (name.isEmpty()) return;
  const QString failure = Open(name);
  if (!failure.isEmpty()) QMessageBox::warning(this, windowTitle(), failure);
}

void SliceViewer::ExportCurrentChosen() {
  if (current_ < 0) return;
  const QString folder = PickFolderIn(this, tr("Export Current Slice to Folder"), {});
  if (folder.isEmpty()) return;
  const QString name = PictureName(folder, current_);
  if (!ExportSlice(current_, name, kExportPixelsPerCell))
    QMessageBox::warning(this, windowTitle(), tr("Unable to write %1.").arg(name));
}

void SliceViewer::ExportAllChosen() {
  if (set_.slices.empty()) return;
  const QString folder = PickFolderIn(this, tr("Export All Slices to Folder"), {});
  if (!folder.isEmpty() && !ExportAll(folder, kExportPixelsPerCell))
    QMessageBox::warning(this, windowTitle(), tr("Unable to write the pictures into %1.").arg(folder));
}

void OpenSliceViewer(QWidget* parent, const AppState& state, const QString& infName) {
  SliceViewer viewer(parent);
  QString name = infName;
  if (name.isEmpty() && state.submittedJob && PathExists(state.submittedJob->inf_outfilename))
    name = QString::fromStdString(state.submittedJob->inf_outfilename);
  if (!name.isEmpty()) {
    const QString failure = viewer.Open(name);
    if (!failure.isEmpty()) QMessageBox::warning(parent, viewer.windowTitle(), failure);
  }
  viewer.exec();
}

}  // namespace karvel
