// A picture inside axes that the wheel zooms about the cursor, a drag with
// the left button moves and a double click puts back; a press released
// where it began is a click. The slice and profile viewers' canvases.
#pragma once

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace karvel {

class ZoomedCanvas : public QWidget {
 public:
  ZoomedCanvas(QWidget* parent, double lowestZoom, double highestZoom)
      : QWidget(parent), lowest_(lowestZoom), highest_(highestZoom) {}

 protected:
  // The picture's rectangle at the current zoom and offset.
  virtual QRectF Target() const = 0;
  virtual bool HasPicture() const = 0;

  double Zoom() const { return zoom_; }
  QPointF Offset() const { return offset_; }
  void ResetView() {
    zoom_ = 1;
    offset_ = {};
  }
  // Moves the picture while the left button is held; whether it did.
  bool Drag(const QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return false;
    offset_ += event->position() - dragFrom_;
    dragFrom_ = event->position();
    update();
    return true;
  }
  bool IsClick(const QMouseEvent* event) const { return (event->position() - pressedAt_).manhattanLength() <= 3; }

  void wheelEvent(QWheelEvent* event) override {
    if (!HasPicture()) return;
    const QPointF at = event->position();
    const QRectF before = Target();
    zoom_ = std::clamp(zoom_ * (event->angleDelta().y() > 0 ? kZoomStep : 1 / kZoomStep), lowest_, highest_);
    // The point under the cursor stays under it.
    const QRectF after = Target();
    const double shareX = after.width() / before.width(), shareY = after.height() / before.height();
    const QPointF from = at - before.topLeft();
    offset_ += QPointF(from.x() - from.x() * shareX, from.y() - from.y() * shareY) + (before.topLeft() - after.topLeft());
    update();
  }
  void mousePressEvent(QMouseEvent* event) override { dragFrom_ = pressedAt_ = event->position(); }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    ResetView();
    update();
  }

 private:
  static constexpr double kZoomStep = 1.25;
  double lowest_, highest_;
  double zoom_ = 1;
  QPointF offset_, dragFrom_, pressedAt_;
};

}  // namespace karvel
