/*
 * Shows one slice of a set at a time as a coloured map with axes, tracks and a colour bar, and
 * exports slices as figures. Opening a set fills the list and slider, and from then on a change of
 * slice, colour map or stretch goes through ShowSlice, which rebuilds the picture and the axes and
 * hands them to the canvas and the bar. The canvas knows nothing of the set: it turns mouse
 * positions into cells or survey coordinates and reports them through two callbacks. A click leads
 * to the nearest profile, opened with the current slice's window marked.
 */
#include "ui/qt/slice_viewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/profileview/profile_lines.h"
#include "core/viewer/map_axes.h"
#include "core/viewer/map_frame.h"
#include "platform/files.h"
#include "platform/path.h"
#include "ui/qt/pickers.h"
#include "ui/qt/profile_viewer.h"
#include "ui/qt/volume_view.h"
#include "ui/qt/zoomed_canvas.h"

namespace karvel {

namespace {

// Six significant digits without trailing zeros: 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
QString Number(double value) { return QString::number(value, 'g', 6); }

}  // namespace

// The slice picture inside axes in survey units, scaled to fit and then by
// the user's zoom, moved by dragging, with a scale bar; empty cells let a
// light background through. Reports the cell under the cursor.
class SliceCanvas : public ZoomedCanvas {
 public:
  std::function<void(int column, int row)> onHover;  // (-1, -1) outside the slice
  std::function<void(double across, double along)> onClick;  // survey coordinates of a click on the picture

  // What the axes show: the cell block's extent along the picture's columns
  // and rows, their titles and labels and the north arrow (the frame), and
  // whether the row axis rises upwards.
  struct Axes {
    // Outer edges of the outermost cells, not their centres, so that the image drawn between them
    // lines up with the ticks.
    double lowAcross = 0, highAcross = 1, lowAlong = 0, highAlong = 1;
    MapFrame frame;
    bool risingUp = true;
    bool metresAcross = true;  // a scale bar along the columns
  };

  explicit SliceCanvas(QWidget* parent) : ZoomedCanvas(parent, 0.25, 64.0) {
    // Without tracking, Qt sends move events only while a button is held, and the readout would
    // not follow a free cursor.
    setMouseTracking(true);
    setMinimumSize(420, 340);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

  // Lines drawn over the picture, in survey coordinates; none when empty.
  void SetTracks(std::vector<QPolygonF> tracks) {
    tracks_ = std::move(tracks);
    update();
  }

  void SetImage(const QImage& image, const Axes& axes) {
    // Zoom and position survive a change of slice, colour map or stretch as long as the grid size
    // is the same; a picture of another size starts from the fitted view.
    if (image.size() != image_.size()) ResetView();
    image_ = image;
    axes_ = axes;
    update();
  }

 protected:
  // The background goes down first so that transparent cells show it. Picture and tracks are
  // clipped to the plot, since a zoomed picture can be larger than the plot and would cover the
  // labels. The axes are drawn after the clip is lifted because their ticks and text lie outside
  // the plot.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRectF plot = Plot();
    painter.fillRect(plot, kNoDataBackground);
    if (image_.isNull()) return;
    const QRectF target = Target();
    painter.save();
    painter.setClipRect(plot);
    painter.drawImage(target, image_);
    DrawTracks(painter, target);
    painter.restore();
    painter.setPen(palette().windowText().color());
    painter.drawRect(plot);
    DrawAxes(painter, plot, target);
    DrawScaleBar(painter, plot, target);
    DrawNorthArrow(painter, plot);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    // A click, not a drag: the survey point under it.
    const QRectF target = Target();
    if (!IsClick(event) || !onClick || image_.isNull() ||
        !target.contains(event->position()))
      return;
    // The position is taken as a fraction of the picture's rectangle, so zoom and panning need no
    // separate handling. With columns spanning 0 to 40 m and a picture 800 pixels wide, a click
    // 200 pixels from its left edge gives 10 m.
    const double across = axes_.lowAcross + (event->position().x() - target.left()) / target.width() *
                                                (axes_.highAcross - axes_.lowAcross);
    const double down = (event->position().y() - target.top()) / target.height();
    // Pixels grow downwards. For rows spanning 0 to 20 and a click a quarter of the way down, a
    // rising axis gives 15 and a falling one gives 5.
    onClick(across, axes_.risingUp ? axes_.highAlong - down * (axes_.highAlong - axes_.lowAlong)
                                   : axes_.lowAlong + down * (axes_.highAlong - axes_.lowAlong));
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    Drag(event);
    const QRectF target = Target();
    // When zoomed, the picture can reach beyond the plot, so the cursor has to be inside both.
    // Anywhere else the listener gets (-1, -1) and can clear what it shows.
    if (!onHover || image_.isNull() || !target.contains(event->position()) || !Plot().contains(event->position())) {
      if (onHover) onHover(-1, -1);
      return;
    }
    // Cell under the cursor in image terms, with row 0 at the top: 50 columns over 500 pixels put
    // a cursor 123 pixels in at column 12.
    const int x = static_cast<int>((event->position().x() - target.left()) * image_.width() / target.width());
    const int y = static_cast<int>((event->position().y() - target.top()) * image_.height() / target.height());
    // QRectF counts its right and bottom edges as inside, where the division yields the full width
    // or height, one past the last cell.
    onHover(std::clamp(x, 0, image_.width() - 1), std::clamp(y, 0, image_.height() - 1));
  }

 private:
  bool HasPicture() const override { return !image_.isNull(); }

  static constexpr QColor kNoDataBackground{242, 242, 242};

  // The framed area the picture is drawn in, inside room for the labels.
  QRectF Plot() const {
    // The margins follow the font: the left one holds a label as wide as "-00000.0" plus the tick,
    // the bottom one a line of labels and the title under it, and the top one the title of the row
    // axis.
    const QFontMetrics metrics = fontMetrics();
    const double left = metrics.horizontalAdvance(QStringLiteral("-00000.0")) + 14;
    const double bottom = 2.6 * metrics.height() + 8;
    return QRectF(left, metrics.height() * 1.6, width() - left - 10, height() - bottom - metrics.height() * 1.6);
  }

  // The picture's rectangle: fitted into the plot with the cells' shape, zoomed and moved.
  QRectF Target() const override {
    const QRectF plot = Plot();
    const double spanAcross = axes_.highAcross - axes_.lowAcross, spanAlong = axes_.highAlong - axes_.lowAlong;
    // Horizontal slices keep metres square; vertical ones fill the plot.
    const double aspect = axes_.risingUp && spanAcross > 0 && spanAlong > 0 ? spanAlong / spanAcross
                                                                            : image_.height() / double(image_.width());
    // The largest width at which the height still fits. A plot of 600 by 300 pixels and an area of
    // 40 by 10 m give an aspect of 0.25, so the width is min(600, 1200) = 600 and the height 150.
    // For vertical slices the aspect is rows over columns, which draws the cells square.
    const double fit = std::min(plot.width(), plot.height() / aspect);
    const QSizeF size(fit * Zoom(), fit * aspect * Zoom());
    // Zoom scales about the plot's centre and the offset is added afterwards, in pixels.
    return {plot.center() - QPointF(size.width() / 2, size.height() / 2) + Offset(), size};
  }

  void DrawAxes(QPainter& painter, const QRectF& plot, const QRectF& target) {
    const QFontMetrics metrics = fontMetrics();
    const double tick = 5;
    // Only the part of the extent in view carries ticks.
    const auto visible = [](double low, double high, double from, double to, double viewFrom, double viewTo) {
      // Inverts the pixel mapping at both edges of the view, then limits the result to the extent.
      // Values 0 to 100 drawn from pixel 0 to 1000 and seen from 200 to 700 give 20 to 70. The min
      // and max let the pixel direction run either way.
      const double a = low + (viewFrom - from) / (to - from) * (high - low);
      const double b = low + (viewTo - from) / (to - from) * (high - low);
      return std::pair{std::max(low, std::min(a, b)), std::min(high, std::max(a, b))};
    };
    const auto [acrossFrom, acrossTo] =
        visible(axes_.lowAcross, axes_.highAcross, target.left(), target.right(), plot.left(), plot.right());
    const double acrossSpacing = metrics.horizontalAdvance(QStringLiteral("000000.0")) + 12;
    const double acrossOffset = axes_.frame.acrossOffset, alongOffset = axes_.frame.alongOffset;
    // The offsets are added to the values but not to the pixel positions: they change what the
    // labels read, while the ticks stay tied to the picture.
    for (const AxisTick& t : AxisTicks(acrossFrom + acrossOffset, acrossTo + acrossOffset,
                                       ToPixel(acrossFrom, axes_.lowAcross, axes_.highAcross,
                                                                      target.left(), target.right()),
                                       ToPixel(acrossTo, axes_.lowAcross, axes_.highAcross, target.left(),
                                               target.right()),
                                       acrossSpacing)) {
      painter.drawLine(QPointF(t.pixel, plot.bottom()), QPointF(t.pixel, plot.bottom() + tick));
      const QString label = QString::fromStdString(t.label);
      painter.drawText(QPointF(t.pixel - metrics.horizontalAdvance(label) / 2.0, plot.bottom() + tick + metrics.ascent()),
                       label);
    }
    QString acrossTitle = QString::fromStdString(axes_.frame.acrossTitle);
    if (!axes_.frame.crsNote.empty()) acrossTitle += QString("   %1").arg(QString::fromStdString(axes_.frame.crsNote));
    painter.drawText(QPointF(plot.center().x() - metrics.horizontalAdvance(acrossTitle) / 2.0,
                             plot.bottom() + tick + metrics.height() + metrics.ascent()),
                     acrossTitle);

    // Despite their names, these are the pixel rows of the highest and the lowest value. On a
    // falling axis they swap, so the lowest value sits at the picture's upper edge and the code
    // below serves both directions.
    const double alongTop = axes_.risingUp ? target.top() : target.bottom();
    const double alongBottom = axes_.risingUp ? target.bottom() : target.top();
    const auto [alongFrom, alongTo] = visible(axes_.lowAlong, axes_.highAlong, alongBottom, alongTop, plot.bottom(),
                                              plot.top());
    for (const AxisTick& t : AxisTicks(alongFrom + alongOffset, alongTo + alongOffset,
                                       ToPixel(alongFrom, axes_.lowAlong, axes_.highAlong, alongBottom, alongTop),
                                       ToPixel(alongTo, axes_.lowAlong, axes_.highAlong, alongBottom, alongTop),
                                       2.5 * metrics.height())) {
      painter.drawLine(QPointF(plot.left() - tick, t.pixel), QPointF(plot.left(), t.pixel));
      const QString label = QString::fromStdString(t.label);
      painter.drawText(QPointF(plot.left() - tick - 3 - metrics.horizontalAdvance(label), t.pixel + metrics.ascent() / 2.5),
                       label);
    }
    painter.drawText(QPointF(4, plot.top() - metrics.descent() - 4), QString::fromStdString(axes_.frame.alongTitle));
  }

  // In the plot's top right corner, on a light disc so it reads over any colour.
  void DrawNorthArrow(QPainter& painter, const QRectF& plot) {
    if (!axes_.frame.northArrow) return;
    const QFontMetrics metrics = fontMetrics();
    const double length = 2.2 * metrics.height();
    // One length in from both edges; the disc's radius of 0.9 lengths therefore stays inside the
    // corner.
    const QPointF centre(plot.right() - length, plot.top() + length);
    const NorthArrowShape arrow = NorthArrowAt(axes_.frame, centre.x(), centre.y(), length);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(centre, length * 0.9, length * 0.9);
    painter.setPen(QPen(palette().windowText().color(), 2));
    const QPointF tip(arrow.tipX, arrow.tipY);
    painter.drawLine(QPointF(arrow.tailX, arrow.tailY), tip);
    // The head: two strokes back from the tip, 30 degrees either side.
    const double back = length / 4, nx = axes_.frame.northX, ny = axes_.frame.northY;
    // Turns the arrow's direction by 30 degrees each way (0.866 is the cosine, 0.5 the sine) and
    // steps back from the tip. For an arrow pointing straight up, (0, -1) on the screen, the
    // strokes end below the tip, one to its left and one to its right.
    for (const double side : {-0.5, 0.5}) {
      painter.drawLine(tip, tip - QPointF(back * (nx * 0.866 - side * ny), back * (ny * 0.866 + side * nx)));
    }
    const QString north = QStringLiteral("N");
    painter.drawText(QPointF(arrow.labelX - metrics.horizontalAdvance(north) / 2.0, arrow.labelY + metrics.ascent() / 2.5),
                     north);
    painter.restore();
  }

  void DrawScaleBar(QPainter& painter, const QRectF& plot, const QRectF& target) {
    if (!axes_.metresAcross) return;
    // Uses the zoomed width, so the bar is chosen anew as the user zooms: 50 m over 500 pixels is
    // 0.1 m per pixel. The bar is asked to fit a quarter of the plot's width.
    const double unitsPerPixel = (axes_.highAcross - axes_.lowAcross) / target.width();
    const ScaleBar bar = ChooseScaleBar(unitsPerPixel, plot.width() / 4);
    if (bar.length <= 0) return;
    const QFontMetrics metrics = fontMetrics();
    const QString label = QString::fromStdString(bar.label);
    // The box holds the bar and the label with 6 pixels before, between and after them, and stands
    // 6 pixels off the plot's right and bottom edges.
    const QRectF box(plot.right() - bar.pixels - metrics.horizontalAdvance(label) - 24, plot.bottom() - metrics.height() - 14,
                     bar.pixels + metrics.horizontalAdvance(label) + 18, metrics.height() + 8);
    painter.fillRect(box, QColor(255, 255, 255, 200));
    const double y = box.center().y();
    painter.fillRect(QRectF(box.left() + 6, y - 2, bar.pixels, 4), palette().windowText());
    painter.drawText(QPointF(box.left() + 12 + bar.pixels, y + metrics.ascent() / 2.5), label);
  }

  void DrawTracks(QPainter& painter, const QRectF& target) {
    // Tracks are plan coordinates and have no place on a vertical slice, whose rows do not rise.
    if (tracks_.empty() || !axes_.risingUp) return;
    const double spanAcross = axes_.highAcross - axes_.lowAcross, spanAlong = axes_.highAlong - axes_.lowAlong;
    painter.setPen(QPen(QColor(255, 255, 255, 170), 1.2));
    for (const QPolygonF& track : tracks_) {
      QPolygonF line;
      for (const QPointF& point : track) {
        line << QPointF(target.left() + (point.x() - axes_.lowAcross) / spanAcross * target.width(),
                        target.bottom() - (point.y() - axes_.lowAlong) / spanAlong * target.height());
      }
      painter.drawPolyline(line);
    }
  }

  // Linear map of low..high onto from..to, where `to` may be the smaller pixel: 25 in 0..100 onto
  // 200..600 gives 300. An empty or reversed value range yields `from` instead of dividing by
  // zero.
  static double ToPixel(double value, double low, double high, double from, double to) {
    return high > low ? from + (value - low) / (high - low) * (to - from) : from;
  }

  QImage image_;
  Axes axes_;
  std::vector<QPolygonF> tracks_;
};

// The colour scale with round values where the stretch puts them, and the
// amplitude's name above it.
class ColourBar : public QWidget {
 public:
  explicit ColourBar(QWidget* parent) : QWidget(parent) { setMinimumWidth(130); }

  void Set(ColourMap map, const Stretch& stretch, const QString& caption) {
    map_ = map;
    stretch_ = stretch;
    caption_ = caption;
    setToolTip(caption);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // Room above the strip for a caption of up to three lines.
    const int margin = metrics.height() * 3 + 4;
    const QRect strip(4, margin, 20, height() - margin - metrics.height());
    for (int y = 0; y < strip.height(); ++y) {
      const Rgb c = MapColour(map_, 1 - y / double(std::max(1, strip.height() - 1)));
      painter.setPen(QColor(c[0], c[1], c[2]));
      painter.drawLine(strip.left(), strip.top() + y, strip.right(), strip.top() + y);
    }
    painter.setPen(palette().windowText().color());
    painter.drawRect(strip);
    // The ticks come from the same stretch as the picture's colours, so each label stands at the
    // height where the stretch puts its value.
    for (const AxisTick& t : ColourBarTicks(stretch_, strip.top(), strip.height(), 2 * metrics.height())) {
      painter.drawLine(QPointF(strip.right(), t.pixel), QPointF(strip.right() + 4, t.pixel));
      painter.drawText(QPointF(strip.right() + 7, t.pixel + metrics.ascent() / 2.5), QString::fromStdString(t.label));
    }
    painter.drawText(QRect(0, 0, width(), margin - 2), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, caption_);
  }

 private:
  ColourMap map_ = ColourMap::kViridis;
  Stretch stretch_;
  QString caption_;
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
  // The callbacks capture this viewer, which owns the canvas as its parent, so they cannot outlive
  // what they refer to.
  canvas_->onHover = [this](int column, int y) { ShowHover(column, y); };
  canvas_->onClick = [this](double across, double along) { OpenNearestProfile(across, along); };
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
  // Entries go in the order of kColourMaps, because the handler below uses the row number as an
  // index into it. The stretch list relies on kStretchKinds in the same way.
  for (ColourMap map : kColourMaps) maps_->addItem(ColourMapName(map));
  side->addWidget(maps_);
  side->addWidget(new QLabel(tr("Stretch:"), this));
  stretches_ = new QComboBox(this);
  for (StretchKind kind : kStretchKinds) stretches_->addItem(tr(StretchLabel(kind)));
  side->addWidget(stretches_);
  lines_ = new QCheckBox(tr("Profile lines"), this);
  lines_->setToolTip(tr("A click on the map opens the nearest profile at the nearest trace."));
  lines_->setChecked(true);
  side->addWidget(lines_);
  readout_ = new QLabel(this);
  readout_->setMinimumWidth(readout_->fontMetrics().averageCharWidth() * 34);
  side->addWidget(readout_);

  // Connected only after the lists are filled and the box is checked; filling a combo box changes
  // its current index and would otherwise run the handlers on a half-built window. List and slider
  // both lead to ShowSlice, which brings the other into step.
  connect(list_, &QListWidget::currentRowChanged, this, [this](int index) { ShowSlice(index); });
  connect(slider_, &QSlider::valueChanged, this, [this](int index) { ShowSlice(index); });
  connect(lines_, &QCheckBox::toggled, this, [this] { ShowTracks(); });
  connect(maps_, &QComboBox::currentIndexChanged, this,
          [this](int index) { SetColourMap(kColourMaps[std::clamp(index, 0, 2)]); });
  // Qt reports index -1 when nothing is selected; the clamp turns that into the first kind.
  connect(stretches_, &QComboBox::currentIndexChanged, this, [this](int index) {
    SetStretch(kStretchKinds[std::clamp(index, 0, static_cast<int>(std::size(kStretchKinds)) - 1)]);
  });
  resize(1000, 640);
}

// Returns an empty string on success, else the reader's message. The set is read into a local
// first, so a failed read leaves the set on display untouched.
QString SliceViewer::Open(const QString& infName) {
  SliceSet read;
  const SliceSetStatus status = ReadSliceSet(infName.toStdString(), read);
  if (status != kSliceSetRead) return QString::fromUtf8(ReadSliceSetMessage(status));
  set_ = std::move(read);
  infName_ = infName;
  placement_ = PlacementBeside(infName.toStdString());
  setWindowTitle(tr("Slice Viewer - %1").arg(QFileInfo(infName).fileName()));
  current_ = -1;
  // Clearing, filling and ranging the widgets can change their current row or value. Blocked until
  // the end of the method, they cannot call ShowSlice before the set is fully in place.
  const QSignalBlocker blockList(list_), blockSlider(slider_);
  list_->clear();
  for (size_t k = 0; k < set_.slices.size(); ++k)
    list_->addItem(QString("%1  %2").arg(k + 1, 2, 10, QChar('0')).arg(QString::fromStdString(SliceWindowLabel(set_, k))));
  slider_->setRange(0, static_cast<int>(set_.slices.size()) - 1);
  const std::string inf = infName.toStdString();
  const std::size_t separator = inf.find_last_of("\\/");
  // Profile lines are read from the folder of the set, and only for horizontal slices:
  // "data/a.inf" looks in "data", and a bare name in the current folder. With no lines found the
  // check box is disabled.
  tracks_ = set_.direction == 2 ? ReadProfileLines(separator == std::string::npos ? "." : inf.substr(0, separator))
                                : std::vector<ProfileLine>{};
  lines_->setEnabled(!tracks_.empty());
  ShowTracks();
  ShowSlice(0);
  return {};
}

// Takes the whole set as well as the index, since a stretch may need more than one slice. The
// index is not checked here; both callers check it first.
Stretch SliceViewer::CurrentStretch(int index) const {
  return SliceStretch(stretch_, set_.slices, static_cast<size_t>(index));
}

QImage SliceViewer::SliceImage(int index) const {
  if (index < 0 || index >= static_cast<int>(set_.slices.size())) return {};
  const SliceGrid& slice = set_.slices[static_cast<size_t>(index)];
  // For horizontal slices the rows are asked for flipped, so the last grid row is at the top of
  // the image. ShowHover undoes this when it looks up a cell, so the two must stay in step.
  const std::vector<uint32_t> pixels = StretchedPixels(slice, map_, CurrentStretch(index), set_.direction == 2);
  QImage image(slice.columns, slice.rows, QImage::Format_ARGB32);
  for (int y = 0; y < slice.rows; ++y) {
    auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * slice.columns, slice.columns, line);
  }
  return image;
}

// The one place where a slice reaches the screen. An index outside the set is ignored, which lets
// the colour map and stretch handlers call it before any set is open.
void SliceViewer::ShowSlice(int index) {
  if (index < 0 || index >= static_cast<int>(set_.slices.size())) return;
  current_ = index;
  {
    // Setting the row and the slider would signal back into this method; the blockers stop that
    // and are released before the picture is built.
    const QSignalBlocker blockList(list_), blockSlider(slider_);
    list_->setCurrentRow(index);
    slider_->setValue(index);
  }
  SliceCanvas::Axes axes;
  // A cell size of zero or less counts as 1, so the axes never get an empty span from it.
  const double cellAcross = set_.cellAcross > 0 ? set_.cellAcross : 1, cellAlong = set_.cellAlong > 0 ? set_.cellAlong : 1;
  // The origin is the centre of the first cell, so the edges lie half a cell outside. Origin 0,
  // cells of 0.5 and 20 columns give -0.25 to 9.75, which is 10 wide.
  axes.lowAcross = set_.originAcross - cellAcross / 2;
  axes.highAcross = set_.originAcross + (set_.Columns() - 0.5) * cellAcross;
  axes.lowAlong = set_.originAlong - cellAlong / 2;
  axes.highAlong = set_.originAlong + (set_.Rows() - 0.5) * cellAlong;
  axes.frame = FrameOfMap(set_, placement_);
  axes.risingUp = set_.direction == 2;
  canvas_->SetImage(SliceImage(index), axes);
  bar_->Set(map_, CurrentStretch(index), QString::fromStdString(AmplitudeLabel(set_)));
}

void SliceViewer::SetColourMap(ColourMap map) {
  map_ = map;
  ShowSlice(current_);
}

void SliceViewer::SetStretch(StretchKind kind) {
  stretch_ = kind;
  ShowSlice(current_);
}

// Sends an empty list when the box is unchecked, which removes the lines from the canvas. The
// tracks themselves are kept, so a click still finds a profile while the lines are hidden.
void SliceViewer::ShowTracks() {
  std::vector<QPolygonF> lines;
  if (lines_->isChecked()) {
    for (const ProfileLine& track : tracks_) {
      QPolygonF line;
      for (std::size_t m = 0; m < track.x.size(); ++m) line << QPointF(track.x[m], track.y[m]);
      lines.push_back(line);
    }
  }
  canvas_->SetTracks(std::move(lines));
}

void SliceViewer::OpenNearestProfile(double x, double y) {
  const NearestTrace nearest = FindNearestTrace(tracks_, x, y);
  // A negative track means none was found, and without a current slice there is no window to mark.
  if (nearest.track < 0 || current_ < 0) return;
  ProfileViewer profile(this);
  const QString name = QString::fromStdString(tracks_[static_cast<std::size_t>(nearest.track)].profile);
  if (const QString failure = profile.Open(name); !failure.isEmpty()) {
    QMessageBox::warning(this, windowTitle(), failure);
    return;
  }
  profile.SetWindow(set_.from[static_cast<std::size_t>(current_)], set_.to[static_cast<std::size_t>(current_)]);
  profile.SetTraceCursor(nearest.trace);
  // Runs modally on top of this dialog; the profile viewer is a local and is gone once the user
  // closes it.
  profile.exec();
}

void SliceViewer::ShowHover(int column, int y) {
  if (column < 0 || current_ < 0) {
    readout_->clear();
    return;
  }
  const SliceGrid& slice = set_.slices[static_cast<size_t>(current_)];
  // Image rows count from the top, but the grid's rows of a horizontal slice start at the bottom:
  // with 10 rows, y = 0 is row 9.
  const int row = set_.direction == 2 ? slice.rows - 1 - y : y;
  readout_->setText(QString("%1 = %2 m   %3 = %4 %5\n%6")
                        .arg(set_.AcrossName())
                        .arg(Number(slice.across[static_cast<size_t>(column)]))
                        .arg(set_.AlongName())
                        .arg(Number(slice.along[static_cast<size_t>(row)]))
                        .arg(set_.direction == 2 ? "m" : "ns")
                        .arg(slice.Empty(column, row) ? tr("no data (empty cell)")
                                                      : QString::fromStdString(AmplitudeLabel(set_)) + " = " +
                                                            Number(slice.At(column, row))));
}

// Exports use the stretch and colour map chosen on the screen, so a figure matches what the user
// sees.
DrawOptions SliceViewer::FigureOptions() const {
  DrawOptions options;
  options.stretch = stretch_;
  options.map = map_;
  return options;
}

// Returns the path of the written file, or an empty string when the index is outside the set or
// the file cannot be written.
QString SliceViewer::ExportFigure(int index, const QString& folder) const {
  if (index < 0 || index >= set_.SliceCount()) return {};
  return WriteFigure(static_cast<std::size_t>(index), folder, FigureNamesOf(set_), FigureOptions(), FigureText());
}

// Expects a valid index and names built from the current set, because both are indexed without a
// check.
QString SliceViewer::WriteFigure(std::size_t index, const QString& folder, const FigureNames& names,
                                 const DrawOptions& options, const FigureText& text) const {
  const std::string path =
      (std::filesystem::path(folder.toStdString()) / FigureFileName(names.stems[index], set_.slices[index])).string();
  if (!WritePng(path, SliceFigure(set_, index, names.titles[index], options, text), options.dpi)) return {};
  return QString::fromStdString(path);
}

bool SliceViewer::ExportAll(const QString& folder) const {
  if (set_.slices.empty()) return false;
  // Names, options and the loaded font serve every figure and the sheet.
  const FigureNames names = FigureNamesOf(set_);
  const DrawOptions options = FigureOptions();
  const FigureText text;
  // Stops at the first figure that cannot be written. The figures before it stay in the folder,
  // and the contact sheet is not attempted.
  for (std::size_t k = 0; k < set_.slices.size(); ++k) {
    if (WriteFigure(k, folder, names, options, text).isEmpty()) return false;
  }
  const std::string sheet = (std::filesystem::path(folder.toStdString()) / kContactSheetName).string();
  return WritePng(sheet, ContactSheet(set_, names.labels, options, text), options.dpi);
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
  // An empty folder means the user cancelled, which ends the export without a message.
  if (folder.isEmpty()) return;
  if (ExportFigure(current_, folder).isEmpty())
    QMessageBox::warning(this, windowTitle(), tr("Unable to write the picture into %1.").arg(folder));
}

void SliceViewer::ExportAllChosen() {
  if (set_.slices.empty()) return;
  const QString folder = PickFolderIn(this, tr("Export All Slices to Folder"), {});
  if (!folder.isEmpty() && !ExportAll(folder))
    QMessageBox::warning(this, windowTitle(), tr("Unable to write the pictures into %1.").arg(folder));
}

// Shows the viewer modally on the given set, or on the submitted job's output when no name is
// given and that file exists. With neither, or after a failed read, it opens empty and the user
// can pick a set from the File menu.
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
