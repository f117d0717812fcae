/*
 * Shows one radar profile as an image or as wiggle traces inside time, depth and distance axes,
 * with an optional processed version and a hyperbola drawn for the chosen velocity. The dialog
 * holds the profiles and the controls; the canvas holds the last rendered image and a Scene of
 * what to lay over it. A changed control, a click on the canvas or a newly opened profile leads to
 * Redraw, which renders the image, completes the Scene and hands both over. Window, apex and
 * cursor live only in the canvas's Scene, so Redraw carries them across.
 */
#include "ui/qt/profile_viewer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>

#include "core/processing/processing_chain.h"
#include "core/radargram/radargram.h"
#include "core/viewer/map_axes.h"
#include "ui/qt/pickers.h"
#include "ui/qt/zoomed_canvas.h"

namespace karvel {
namespace {

// The gain slider runs over powers of two in steps of a quarter.
constexpr int kGainSteps = 4;
// With kGainSteps this gives slider positions 0 to 24 and display gains from 1 to 2^6 = 64.
constexpr int kMaxGainExponent = 6;
constexpr const char* kProfileFilters =
    "Radar profiles (*.dzt *.DZT *.dt1 *.DT1 *.sgy *.SGY *.segy *.SEGY);;All files (*)";

}  // namespace

// The radargram inside its axes; zoom, pan, and a click for the hyperbola's apex.
class RadargramCanvas : public ZoomedCanvas {
 public:
  // Receives the zero-based trace and the time from the top of the profile; while it is empty,
  // clicks are ignored.
  std::function<void(int trace, double ns)> onApex;

  // What painting needs beside the image. Redraw refills profile, distance, marks, gain and
  // velocity whenever it renders; window, apex and cursor stay until the viewer changes them.
  struct Scene {
    // Not owned: it points at the viewer's view_.profile or processed_, so a change to either must
    // be followed by Redraw to keep the image and distances in step.
    const Profile* profile = nullptr;
    std::vector<double> distance;  // m a trace; empty: trace numbers
    std::vector<int> marks;
    double gain = 1;
    double velocity = 0.1;  // m/ns
    std::optional<std::pair<double, double>> window;  // ns
    std::optional<std::pair<int, double>> apex;       // trace, ns
    std::optional<int> cursor;                        // a trace to point at
  };

  explicit RadargramCanvas(QWidget* parent) : ZoomedCanvas(parent, 1.0, 256.0) {
    setMinimumSize(520, 360);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  }

  void Set(const QImage& image, Scene scene) {
    // Zoom and pan survive a new gain, colour map or overlay; only a picture of another size
    // resets them.
    if (image.size() != image_.size()) ResetView();
    image_ = image;
    scene_ = std::move(scene);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRectF plot = Plot();
    painter.fillRect(plot, Qt::white);
    // Past this point the image width is a divisor and the profile is dereferenced, so neither may
    // be missing.
    if (image_.isNull() || scene_.profile == nullptr) return;
    const QRectF target = Target();
    // The clip holds a zoomed image and its overlays inside the plot. It must be lifted before the
    // axes are drawn, because their ticks and labels stand outside the plot.
    painter.save();
    painter.setClipRect(plot);
    // Screen pixels per image column choose the drawing: 500 columns stretched over 4000 pixels
    // give 8, which is compared with the threshold.
    if (target.width() / image_.width() >= kWigglePixelsPerTrace) {
      DrawWiggles(painter, plot, target);
    } else {
      painter.drawImage(target, image_);
    }
    DrawWindow(painter, target);
    if (scene_.cursor) {
      painter.setPen(QPen(QColor(0, 170, 255), 2));
      const double x = TraceX(*scene_.cursor, target);
      painter.drawLine(QPointF(x, target.top()), QPointF(x, target.bottom()));
    }
    DrawHyperbola(painter, plot, target);
    painter.restore();
    painter.setPen(palette().windowText().color());
    painter.drawRect(plot);
    DrawAxes(painter, plot, target);
  }

  void mouseMoveEvent(QMouseEvent* event) override { Drag(event); }

  void mouseReleaseEvent(QMouseEvent* event) override {
    // A click, not a drag: the apex of the hyperbola.
    if (!IsClick(event) || !onApex || scene_.profile == nullptr) return;
    const QRectF target = Target();
    if (!target.contains(event->position())) return;
    const Profile& p = *scene_.profile;
    // With 100 traces over 1000 pixels, a click 257 pixels from the left gives 25.7 and so trace
    // 25. The clamp matters on the right edge, which contains() accepts and where the quotient
    // equals p.traces.
    const int trace = std::clamp(static_cast<int>((event->position().x() - target.left()) / target.width() * p.traces), 0,
                                 p.traces - 1);
    onApex(trace, (event->position().y() - target.top()) / target.height() * p.samples * p.ns_per_sample);
  }

 private:
  bool HasPicture() const override { return !image_.isNull(); }
  // Leaves equal margins at the sides for time and depth labels, 2.2 text heights above for
  // captions and marks, and 3 below (5.2 - 2.2) for tick labels and the foot caption.
  QRectF Plot() const {
    const QFontMetrics metrics = fontMetrics();
    const double side = metrics.horizontalAdvance(QStringLiteral("0000.0")) + 14;
    return QRectF(side, 2.2 * metrics.height(), width() - 2 * side, height() - 5.2 * metrics.height());
  }
  // Where the whole image lies at the current zoom and pan, equal to Plot() at zoom 1 without
  // offset. Drawing and clicks both convert through this rectangle, so they agree on positions.
  QRectF Target() const override {
    const QRectF plot = Plot();
    return {plot.topLeft() + Offset(), plot.size() * Zoom()};
  }

  double Nanoseconds() const { return scene_.profile->samples * scene_.profile->ns_per_sample; }
  // A trace stands at the middle of its column: with 100 traces over 1000 pixels, trace 0 is at 5
  // and trace 99 at 995. Fractional traces are accepted, which the distance ticks rely on.
  double TraceX(double trace, const QRectF& target) const {
    return target.left() + (trace + 0.5) / scene_.profile->traces * target.width();
  }
  // Time 0 is the top edge of the target and the full record its bottom edge. A profile of no
  // duration maps to the top instead of dividing by zero.
  double TimeY(double ns, const QRectF& target) const {
    return Nanoseconds() > 0 ? target.top() + ns / Nanoseconds() * target.height() : target.top();
  }
  // Fractional trace at distance `d`, the distances rising along the line.
  std::optional<double> TraceAt(double d) const {
    const std::vector<double>& x = scene_.distance;
    // Finds the first distance above d, so x[k - 1] <= d < x[k] and repeated distances never
    // become the span. For distances 0, 1, 1, 2 and d = 1.5, k is 3 and the result 2 + 0.5 = 2.5.
    const auto upper = std::upper_bound(x.begin(), x.end(), d);
    if (upper == x.begin() || upper == x.end()) return std::nullopt;
    const std::size_t k = static_cast<std::size_t>(upper - x.begin());
    const double span = x[k] - x[k - 1];
    return span > 0 ? static_cast<double>(k - 1) + (d - x[k - 1]) / span : static_cast<double>(k - 1);
  }
  // Equal neighbours are allowed, but the line as a whole must advance. Otherwise the foot axis
  // falls back to trace numbers and the hyperbola is left out.
  bool DistancesRise() const {
    return scene_.distance.size() >= 2 && std::is_sorted(scene_.distance.begin(), scene_.distance.end()) &&
           scene_.distance.back() > scene_.distance.front();
  }

  void DrawWiggles(QPainter& painter, const QRectF& plot, const QRectF& target) {
    const Profile& p = *scene_.profile;
    float largest = 0;
    // The maximum is taken over the whole profile, not the visible traces, so wiggles keep their
    // size while the view is panned.
    for (float v : p.values) largest = std::max(largest, std::fabs(v));
    if (!(largest > 0)) largest = 1;
    const double perTrace = target.width() / p.traces;
    // At gain 1 the largest amplitude swings 0.9 of a trace width, 9 pixels when a trace has 10.
    // At gain 4 it would swing 36, which the clamp below cuts to 10.
    const double scale = perTrace * 0.9 * scene_.gain / largest;
    painter.setPen(QPen(Qt::black, 1));
    // One more trace is taken on each side, because a trace just outside the plot can swing up to
    // its full width into it.
    const int first = std::max(0, static_cast<int>((plot.left() - target.left()) / perTrace) - 1);
    const int last = std::min(p.traces - 1, static_cast<int>((plot.right() - target.left()) / perTrace) + 1);
    for (int k = first; k <= last; ++k) {
      const std::span<const float> trace = p.Trace(k);
      const double centre = TraceX(k, target);
      QPainterPath path;
      for (int s = 0; s < p.samples; ++s) {
        const double x = centre + std::clamp(trace[static_cast<std::size_t>(s)] * scale, -perTrace, perTrace);
        const double y = target.top() + (s + 0.5) / p.samples * target.height();
        if (s == 0) path.moveTo(x, y);
        else path.lineTo(x, y);
      }
      painter.drawPath(path);
    }
  }

  void DrawWindow(QPainter& painter, const QRectF& target) {
    if (!scene_.window) return;
    // SetWindow stores only pairs whose second time is the later one, so the band is never upside
    // down.
    const double top = TimeY(scene_.window->first, target), bottom = TimeY(scene_.window->second, target);
    painter.fillRect(QRectF(target.left(), top, target.width(), bottom - top), QColor(255, 190, 0, 70));
    painter.setPen(QPen(QColor(230, 150, 0), 1, Qt::DashLine));
    painter.drawLine(QPointF(target.left(), top), QPointF(target.right(), top));
    painter.drawLine(QPointF(target.left(), bottom), QPointF(target.right(), bottom));
  }

  void DrawHyperbola(QPainter& painter, const QRectF& plot, const QRectF& target) {
    if (!scene_.apex || !DistancesRise()) return;
    const auto [apexTrace, apexNs] = *scene_.apex;
    // SetApex stores the trace as given, so it is clamped before it serves as an index.
    const double apexX = scene_.distance[static_cast<std::size_t>(std::clamp(apexTrace, 0, scene_.profile->traces - 1))];
    QPainterPath path;
    // The curve is computed from distances, so uneven trace spacing enters its shape. It runs over
    // the whole line, and the clip set in paintEvent removes what lies outside the plot.
    for (int k = 0; k < scene_.profile->traces; ++k) {
      const QPointF point(TraceX(k, target), TimeY(HyperbolaTime(scene_.distance[static_cast<std::size_t>(k)], apexX,
                                                                   apexNs, scene_.velocity),
                                                     target));
      if (k == 0) path.moveTo(point);
      else path.lineTo(point);
    }
    painter.setPen(QPen(QColor(220, 30, 30), 2));
    painter.drawPath(path);
    const QPointF apex(TraceX(apexTrace, target), TimeY(apexNs, target));
    const QString label = QObject::tr("v = %1 m/ns").arg(scene_.velocity, 0, 'f', 3);
    // Near the right edge the label shifts left to end 4 pixels inside the plot.
    painter.drawText(QPointF(std::min(apex.x() + 6, plot.right() - fontMetrics().horizontalAdvance(label) - 4),
                             apex.y() - 6),
                     label);
  }

  void DrawAxes(QPainter& painter, const QRectF& plot, const QRectF& target) {
    const Profile& p = *scene_.profile;
    const QFontMetrics metrics = fontMetrics();
    const double tick = 5;
    // Depending on align, x is the end, the middle or the start of the text; y is its baseline.
    const auto label = [&](const AxisTick& t, double x, double y, Qt::Alignment align) {
      const QString text = QString::fromStdString(t.label);
      const double w = metrics.horizontalAdvance(text);
      const double left = align & Qt::AlignRight ? x - w : align & Qt::AlignHCenter ? x - w / 2 : x;
      painter.drawText(QPointF(left, y), text);
    };
    // Along the foot: metres, or trace numbers.
    const double firstTrace = std::max(0.0, (plot.left() - target.left()) / target.width() * p.traces - 0.5);
    // Both limits undo TraceX at the plot's edges. With 100 traces in a target 2000 pixels wide
    // that starts 500 pixels left of a 1000-pixel plot, they are 24.5 and 74.5; unzoomed, they are
    // held to 0 and 99.
    const double lastTrace = std::min(p.traces - 1.0, (plot.right() - target.left()) / target.width() * p.traces - 0.5);
    const double spacing = metrics.horizontalAdvance(QStringLiteral("00000.0")) + 12;
    QString footCaption = QObject::tr("Trace");
    if (DistancesRise()) {
      footCaption = QObject::tr("Distance (m)");
      // Only traces whose centres are in view supply the ends: 24.5 to 74.5 becomes 25 to 74.
      const double from = scene_.distance[static_cast<std::size_t>(std::ceil(firstTrace))];
      const double to = scene_.distance[static_cast<std::size_t>(std::floor(lastTrace))];
      const double pixels = TraceX(std::floor(lastTrace), target) - TraceX(std::ceil(firstTrace), target);
      // Distances need not grow evenly from trace to trace, so each tick is placed through TraceAt
      // and its own pixel value is not used.
      for (const AxisTick& t : AxisTicks(from, to, 0, pixels, spacing)) {
        const std::optional<double> trace = TraceAt(t.value);
        if (!trace) continue;
        const double x = TraceX(*trace, target);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + tick));
        label(t, x, plot.bottom() + tick + metrics.ascent(), Qt::AlignHCenter);
      }
    } else {
      // Trace numbers are shown counting from 1, hence the + 1 on the values but not on the pixel
      // positions.
      for (const AxisTick& t : AxisTicks(firstTrace + 1, lastTrace + 1, TraceX(firstTrace, target),
                                         TraceX(lastTrace, target), spacing)) {
        painter.drawLine(QPointF(t.pixel, plot.bottom()), QPointF(t.pixel, plot.bottom() + tick));
        label(t, t.pixel, plot.bottom() + tick + metrics.ascent(), Qt::AlignHCenter);
      }
    }
    painter.drawText(QPointF(plot.center().x() - metrics.horizontalAdvance(footCaption) / 2.0,
                             plot.bottom() + tick + metrics.height() + metrics.ascent()),
                     footCaption);
    // Time down the left, depth at the velocity down the right.
    const double topNs = std::max(0.0, (plot.top() - target.top()) / target.height() * Nanoseconds());
    const double bottomNs = std::min(Nanoseconds(), (plot.bottom() - target.top()) / target.height() * Nanoseconds());
    for (const AxisTick& t :
         AxisTicks(topNs, bottomNs, TimeY(topNs, target), TimeY(bottomNs, target), 2.5 * metrics.height())) {
      painter.drawLine(QPointF(plot.left() - tick, t.pixel), QPointF(plot.left(), t.pixel));
      label(t, plot.left() - tick - 3, t.pixel + metrics.ascent() / 2.5, Qt::AlignRight);
    }
    painter.drawText(QPointF(4, plot.top() - metrics.descent() - 4), QObject::tr("Time (ns)"));
    if (scene_.velocity > 0) {
      // The depth scale runs between the same two pixel positions as the time scale, so its ends
      // stand level with the times they were converted from.
      const double topM = DepthOfTime(topNs, scene_.velocity), bottomM = DepthOfTime(bottomNs, scene_.velocity);
      for (const AxisTick& t : AxisTicks(topM, bottomM, TimeY(topNs, target), TimeY(bottomNs, target),
                                         2.5 * metrics.height())) {
        painter.drawLine(QPointF(plot.right(), t.pixel), QPointF(plot.right() + tick, t.pixel));
        label(t, plot.right() + tick + 3, t.pixel + metrics.ascent() / 2.5, Qt::AlignLeft);
      }
      const QString depth = QObject::tr("Depth (m)");
      painter.drawText(QPointF(width() - metrics.horizontalAdvance(depth) - 4, plot.top() - metrics.descent() - 4), depth);
    }
    // Marks: a small triangle above the plot at each.
    painter.setBrush(QColor(200, 40, 40));
    // This pen and brush stay set on the painter, so the marks come last; an outline drawn after
    // them would vanish.
    painter.setPen(Qt::NoPen);
    for (int mark : scene_.marks) {
      const double x = TraceX(mark, target);
      // The clip is already lifted here, so marks scrolled out of view have to be dropped by hand.
      if (x < plot.left() || x > plot.right()) continue;
      const QPointF tip(x, plot.top() - 1);
      painter.drawPolygon(QPolygonF({tip, tip + QPointF(-4, -7), tip + QPointF(4, -7)}));
    }
  }

  QImage image_;
  Scene scene_;
  // The viewer writes window, apex and cursor straight into scene_ and then calls Redraw.
  friend class ProfileViewer;
};

ProfileViewer::ProfileViewer(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Profile Viewer"));
  auto* outer = new QVBoxLayout(this);
  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu(tr("&File"));
  file->addAction(tr("&Open Profile…"), this, [this] { OpenChosen(); });
  file->addSeparator();
  file->addAction(tr("&Close"), this, &QDialog::accept);
  outer->setMenuBar(bar);

  auto* row = new QHBoxLayout;
  outer->addLayout(row, 1);
  canvas_ = new RadargramCanvas(this);
  // Routed through SetApex, so that a click also refreshes the status text in Redraw.
  canvas_->onApex = [this](int trace, double ns) { SetApex(trace, ns); };
  row->addWidget(canvas_, 1);

  auto* side = new QFormLayout;
  row->addLayout(side);
  maps_ = new QComboBox(this);
  // This order must match kMaps in Redraw, which turns the box's index back into a colour map.
  for (ColourMap map : {ColourMap::kGrey, ColourMap::kViridis, ColourMap::kDiverging}) maps_->addItem(ColourMapName(map));
  side->addRow(tr("Colours:"), maps_);
  gain_ = new QSlider(Qt::Horizontal, this);
  gain_->setRange(0, kMaxGainExponent * kGainSteps);
  side->addRow(tr("Display gain:"), gain_);
  chain_ = new QLineEdit(this);
  chain_->setPlaceholderText(QStringLiteral("dewow:window=10 gain:..."));
  side->addRow(tr("Processing:"), chain_);
  after_ = new QCheckBox(tr("Show processed"), this);
  side->addRow(QString(), after_);
  velocity_ = new QDoubleSpinBox(this);
  velocity_->setRange(0.01, 0.3);
  velocity_->setDecimals(3);
  velocity_->setSingleStep(0.005);
  velocity_->setValue(0.1);
  velocity_->setSuffix(QStringLiteral(" m/ns"));
  side->addRow(tr("Velocity:"), velocity_);
  markSpacing_ = new QDoubleSpinBox(this);
  markSpacing_->setRange(0, 1000);
  markSpacing_->setDecimals(2);
  markSpacing_->setValue(1);
  markSpacing_->setSuffix(QStringLiteral(" m"));
  side->addRow(tr("Mark spacing:"), markSpacing_);
  status_ = new QLabel(this);
  status_->setWordWrap(true);
  status_->setMinimumWidth(status_->fontMetrics().averageCharWidth() * 30);
  side->addRow(status_);

  // Connected only now that the widgets exist and hold their starting values: Redraw reads several
  // of them, and setting a value after connecting would call it on a half-built dialog.
  connect(maps_, &QComboBox::currentIndexChanged, this, [this] { Redraw(); });
  connect(gain_, &QSlider::valueChanged, this, [this] { Redraw(); });
  connect(velocity_, &QDoubleSpinBox::valueChanged, this, [this] { Redraw(); });
  connect(markSpacing_, &QDoubleSpinBox::valueChanged, this, [this] { Redraw(); });
  connect(after_, &QCheckBox::toggled, this, [this](bool on) { ShowProcessed(on); });
  connect(chain_, &QLineEdit::editingFinished, this, [this] {
    const QString failure = SetChain(chain_->text());
    status_->setText(failure.isEmpty() ? QString() : failure);
  });
  resize(1100, 680);
}

// Returns an empty string on success, else the reason. Reading into a local first means that a
// failed read leaves the profile on show untouched.
QString ProfileViewer::Open(const QString& name) {
  ViewProfile read;
  const std::string failure = ReadViewProfile(name.toStdString(), read);
  if (!failure.empty()) return QString::fromStdString(failure);
  view_ = std::move(read);
  // The processed data, apex and cursor belong to the previous profile. They must go before
  // setValue below, whose signal can already call Redraw.
  haveProcessed_ = false;
  canvas_->scene_.apex.reset();
  canvas_->scene_.cursor.reset();
  if (view_.metresPerMark > 0) markSpacing_->setValue(view_.metresPerMark);
  setWindowTitle(tr("Profile Viewer - %1 (%2)").arg(QFileInfo(name).fileName(), QString::fromStdString(view_.description)));
  // A chain typed earlier is applied again to the new profile.
  if (!chain_->text().trimmed().isEmpty()) SetChain(chain_->text());
  Redraw();
  return {};
}

// An interval that does not rise, such as 0 to 0, removes the band.
void ProfileViewer::SetWindow(double fromNs, double toNs) {
  if (toNs > fromNs) canvas_->scene_.window = std::pair{fromNs, toNs};
  else canvas_->scene_.window.reset();
  Redraw();
}

// Returns an empty string or the reason for failure. Setting the text from code does not emit
// editingFinished, so the handler that calls this is not entered again.
QString ProfileViewer::SetChain(const QString& text) {
  chain_->setText(text);
  ProcessingChain chain;
  std::string failure = ProcessingChain::Parse(text.toStdString(), chain);
  if (failure.empty()) failure = chain.Check(view_.profile);
  if (!failure.empty()) {
    haveProcessed_ = false;
    Redraw();
    return QString::fromStdString(failure);
  }
  // Each run starts from a fresh copy of the raw profile, so an edited chain replaces the earlier
  // result instead of adding to it. If Apply fails, Redraw falls back to the raw data.
  processed_ = view_.profile;
  haveProcessed_ = chain.Apply(processed_, RunInOrder);
  Redraw();
  return haveProcessed_ ? QString() : tr("Not enough memory to process the profile.");
}

void ProfileViewer::ShowProcessed(bool processed) {
  // Without the blocker, a call from code that changes the box would come back here through its
  // toggled signal and redraw twice.
  const QSignalBlocker block(after_);
  after_->setChecked(processed);
  Redraw();
}

void ProfileViewer::SetApex(int trace, double ns) {
  canvas_->scene_.apex = std::pair{trace, ns};
  Redraw();
}

void ProfileViewer::SetTraceCursor(int trace) {
  canvas_->scene_.cursor = trace;
  Redraw();
}

void ProfileViewer::Redraw() {
  // The raw profile is shown while the box is checked but no chain has succeeded.
  const Profile& shown = after_->isChecked() && haveProcessed_ ? processed_ : view_.profile;
  if (shown.traces < 1) return;
  RadargramStyle style;
  static constexpr ColourMap kMaps[] = {ColourMap::kGrey, ColourMap::kViridis, ColourMap::kDiverging};
  style.map = kMaps[std::clamp(maps_->currentIndex(), 0, 2)];
  // The slider counts quarter powers of two: position 6 gives 2^1.5, about 2.83.
  style.gain = std::exp2(static_cast<double>(gain_->value()) / kGainSteps);
  const RgbaPicture picture = RenderRadargram(shown.values, shown.traces, shown.samples, style);
  // This image only borrows the bytes of picture, which end with this function, so the canvas is
  // given a deep copy.
  QImage image(picture.rgba.data(), picture.width, picture.height, picture.width * 4, QImage::Format_RGBA8888);
  // Starting from the canvas's own scene keeps the window, apex and cursor.
  RadargramCanvas::Scene scene = canvas_->scene_;
  scene.profile = &shown;
  scene.distance = TraceDistances(shown.traces, view_.marks, markSpacing_->value(), view_.scansPerMetre);
  scene.marks = view_.marks;
  scene.gain = style.gain;
  scene.velocity = velocity_->value();
  canvas_->Set(image.copy(), std::move(scene));
  if (canvas_->scene_.apex && canvas_->scene_.distance.empty())
    status_->setText(tr("The hyperbola needs distances: the profile has no marks or trace spacing."));
}

void ProfileViewer::OpenChosen() {
  const QString name = PickOneFile(this, tr("Open Profile"), kProfileFilters);
  if (name.isEmpty()) return;
  const QString failure = Open(name);
  if (!failure.isEmpty()) QMessageBox::warning(this, windowTitle(), failure);
}

void OpenProfileViewer(QWidget* parent, const QString& name) {
  // The viewer lives on the stack until exec returns at its closing. If the named file cannot be
  // read, the warning comes first and the viewer then opens without a profile.
  ProfileViewer viewer(parent);
  if (!name.isEmpty()) {
    const QString failure = viewer.Open(name);
    if (!failure.isEmpty()) QMessageBox::warning(parent, viewer.windowTitle(), failure);
  }
  viewer.exec();
}

}  // namespace karvel
