/*
 * Passes the shared survey record to MakeMrkFiles within a cancellable run. Nothing typed in the
 * form takes part; the error box only receives file numbers through the callback.
 */
#include "ui/forms/make_mrk_dlg.h"

#include <string>

#include "core/survey/mark_file_runs.h"
#include "ui/forms/cancellable_run.h"
#include "ui/forms/help_dlg.h"

namespace karvel {

CMakeMrkDlg::CMakeMrkDlg(Ui& ui, AppState& state)
    : Form(ui, kClassName, "Make MRK Files"), state_(state) {
  AddStatic("ERROR REPORT BOX");
  // Written by the program only; what the user types there is never read.
  AddEdit(kErrorFile, "Error in file number:", "0");
  AddButton(kRun, "Run", [this] { Run(); }).isDefault = true;
  AddButton(kIdCancel, "Return");
  AddButton(kHelp, "Help ", [this] { OpenHelp(this->ui(), HelpPage::kMakeMrk); });
}

void CMakeMrkDlg::Run() {
  const bool ran = RunCancellable(ui(), "Make MRK Files", [this](const ProgressFn& progress) {
    // Each reported number overwrites the last, so the box ends up showing the latest one.
    MakeMrkFiles(
        state_.survey, ui(), [this](long long fileNumber) { Get(kErrorFile).text = std::to_string(fileNumber); },
        progress);
  });
  // Only a cancelled run is announced here.
  if (!ran) ui().Message(CancelledMessage("Make MRK Files"), kMakeMrkMessageTitle);
}

}  // namespace karvel
