// The main window's list of the survey's steps, each ticked when its files
// are present, with the folder they are in. Looked at again whenever the
// main window becomes active, which it does each time a form closes.
#pragma once

#include <QGroupBox>

#include "ui/forms/app_state.h"

class QLabel;

namespace karvel {

class SurveyStepsPanel : public QGroupBox {
  Q_OBJECT

 public:
  // Shows the steps of `state`'s survey; watches `window` for activation.
  SurveyStepsPanel(const AppState& state, QWidget* window);

  // Reads the folders again and shows what they hold.
  void Refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  const AppState& state_;
  QLabel* lines_;
};

}  // namespace karvel
