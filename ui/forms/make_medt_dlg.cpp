/*
 * Runs MakeMedtFiles on the shared survey record under a cancellable progress display. The form
 * has no values of its own to exchange, so Run starts without reading the controls.
 */
#include "ui/forms/make_medt_dlg.h"

#include <string>

#include "core/survey/mark_file_runs.h"
#include "ui/forms/cancellable_run.h"
#include "ui/forms/help_dlg.h"

namespace karvel {

CMakeMedtDlg::CMakeMedtDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Make MRK Files for Edit"), state_(state) {
  AddStatic("ERROR REPORT BOX");
  // Written by the program only; what the user types there is never read.
  AddEdit(kErrorFile, "Error in file number:", "0");
  AddButton(kRun, "Run", [this] { Run(); }).isDefault = true;
  AddButton(kIdCancel, "Return");
  AddButton(kHelp, "Help", [this] { OpenHelp(this->ui(), HelpPage::kMakeMedt); });
}

void CMakeMedtDlg::Run() {
  const bool ran = RunCancellable(ui(), "Make MRK Files for Edit", [this](const ProgressFn& progress) {
    // The callback writes the reported file number straight into the error box's text, replacing
    // the number shown before.
    MakeMedtFiles(
        state_.survey, ui(), [this](long long fileNumber) { Get(kErrorFile).text = std::to_string(fileNumber); },
        progress);
  });
  // RunCancellable returns false for a cancelled run.
  if (!ran) ui().Message(CancelledMessage("Make MRK Files for Edit"), kMakeMedtMessageTitle);
}

}  // namespace karvel
