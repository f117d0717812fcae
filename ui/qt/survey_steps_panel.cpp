/*
 * Lists the survey's steps as lines in one label, built afresh at construction and at each
 * activation of the watched window.
 */
#include "ui/qt/survey_steps_panel.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/survey/survey_steps.h"

namespace karvel {

// The panel keeps a reference to `state`, which must therefore outlive it.
SurveyStepsPanel::SurveyStepsPanel(const AppState& state, QWidget* window)
    : QGroupBox(tr("Survey steps"), window), state_(state), lines_(new QLabel(this)) {
  setObjectName("SurveySteps");
  lines_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lines_);
  window->installEventFilter(this);
  Refresh();
}

void SurveyStepsPanel::Refresh() {
  QStringList lines;
  for (const SurveyStep& step : SurveySteps(state_.survey)) lines << QString::fromStdString(SurveyStepLine(step));
  lines_->setText(lines.join('\n'));
}

// The event is only observed; passing it on lets the window handle it too.
bool SurveyStepsPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::WindowActivate) Refresh();
  return QGroupBox::eventFilter(watched, event);
}

}  // namespace karvel
