/*
 * Builds the callback that fills the main window's menu bar and puts the panel of survey steps
 * under its controls. FormView::Build runs it once the control grid is in the layout, so the panel
 * lands below that grid. The actions hold ui and state by reference, so both must outlive the
 * view.
 */
#include "ui/qt/main_menus.h"

#include <QMenu>
#include <QLayout>
#include <QMenuBar>

#include "ui/forms/form_registry.h"
#include "ui/forms/import_dlg.h"
#include "ui/forms/open_survey.h"
#include "ui/qt/pickers.h"
#include "ui/qt/profile_viewer.h"
#include "ui/qt/slice_viewer.h"
#include "ui/qt/survey_steps_panel.h"
#include "ui/qt/volume_view.h"

namespace karvel {

MenuBuilder MainMenus(Ui& ui, AppState& state) {
  return [&ui, &state](QMenuBar& bar, FormView& view) {
    QMenu* file = bar.addMenu(QObject::tr("&File"));
    file->addAction(QObject::tr("&Open Survey Parameters…"), &view, [&ui, &state, &view] {
      const QString name = PickOneFile(&view, QObject::tr("Open Survey Parameters"), kParameterFileFilters);
      if (!name.isEmpty()) ui.Message(OpenSurvey(name.toStdString(), state), kOpenSurveyTitle);
    });
    file->addAction(QObject::tr("&Import Field Folder…"), &view,
                    [&ui, &state] { OpenForm<CImportDlg>(ui, state); });
    file->addSeparator();
    // Quit goes the way of a press on the cancel control: typed texts reach the model first, and
    // the dialog closes only if the form then reports itself closed.
    file->addAction(QObject::tr("&Quit"), &view, [&view] { view.Press(kIdCancel); });

    QMenu* show = bar.addMenu(QObject::tr("&View"));
    show->addAction(QObject::tr("&Slice Viewer…"), &view, [&view, &state] { OpenSliceViewer(&view, state); });
    show->addAction(QObject::tr("&Profile Viewer…"), &view, [&view] { OpenProfileViewer(&view); });
    show->addAction(QObject::tr("&3-D View…"), &view, [&view, &state] { OpenVolumeView(&view, state); });

    view.layout()->addWidget(new SurveyStepsPanel(state, &view));
  };
}

}  // namespace karvel
