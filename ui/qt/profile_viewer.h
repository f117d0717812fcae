// The radargram viewer: one profile as a variable-density picture (grey or a
// colour map) and, zoomed in, as wiggles; distance along the line in metres
// from its marks (trace numbers without them), two-way time in ns with the
// depth at a typed velocity beside it; marks along the top; zoom (wheel) and
// pan (drag); a display gain; a processing chain applied live with a
// before/after switch; a slice's time window as a band; and a hyperbola for
// the typed velocity drawn from the apex the user clicks. Reading the
// profile and the axes' arithmetic are done by core/profileview.
#pragma once

#include <QDialog>
#include <QImage>

#include "core/profileview/profile_view.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSlider;

namespace karvel {

class RadargramCanvas;

class ProfileViewer : public QDialog {
  Q_OBJECT

 public:
  explicit ProfileViewer(QWidget* parent = nullptr);

  // Reads the profile `name` (a program file name) and shows it; on failure
  // the reader's message, else empty.
  QString Open(const QString& name);
  // Marks the slice window [fromNs, toNs] as a band; an empty window none.
  void SetWindow(double fromNs, double toNs);
  // The processing chain shown after the switch; "" or the chain's fault.
  QString SetChain(const QString& chain);
  void ShowProcessed(bool processed);
  // Puts the hyperbola's apex at trace `trace`, time `ns`.
  void SetApex(int trace, double ns);
  // Draws a line down trace `trace` (the one a slice map's click found).
  void SetTraceCursor(int trace);
  int Traces() const { return view_.profile.traces; }
  double Nanoseconds() const { return view_.profile.samples * view_.profile.ns_per_sample; }

 private:
  void OpenChosen();
  void Redraw();

  ViewProfile view_;
  Profile processed_;
  bool haveProcessed_ = false;
  RadargramCanvas* canvas_ = nullptr;
  QSlider* gain_ = nullptr;
  QComboBox* maps_ = nullptr;
  QLineEdit* chain_ = nullptr;
  QCheckBox* after_ = nullptr;
  QDoubleSpinBox* velocity_ = nullptr;
  QDoubleSpinBox* markSpacing_ = nullptr;
  QLabel* status_ = nullptr;
};

// Opens the viewer modally over `parent`, on `name` when given.
void OpenProfileViewer(QWidget* parent, const QString& name = {});

}  // namespace karvel
