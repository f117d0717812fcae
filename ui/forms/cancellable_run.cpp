/*
 * Runs a job under the progress dialog and commits the files it held back only if the user did not
 * cancel.
 */
#include "ui/forms/cancellable_run.h"

#include <atomic>
#include <optional>

#include "platform/atomic_output.h"

namespace karvel {

bool RunCancellable(Ui& ui, const std::string& title, const std::function<void(const ProgressFn&)>& work,
                    bool holdFiles) {
  std::atomic<bool> cancelled = false;
  ui.RunWithProgress(title, true, [&](const ProgressFn& progress) {
    ProgressFn watched;
    if (progress) {
      watched = [&](int index, int count, const std::string& file) {
        // Cancellation latches: after one false answer each later call also returns false, even if
        // the interface answers true again.
        if (!progress(index, count, file)) cancelled = true;
        return !cancelled;
      };
    }
    // Opened and closed on the worker, around the work alone.
    std::optional<OutputSet> files;
    // Has to exist before the work starts, so that it covers the first file written.
    if (holdFiles) files.emplace();
    work(watched);
    if (files && !cancelled && !files->Commit())
      ui.Message("Some files of " + title + " could not be moved into place; their older versions stay.", title);
  });
  return !cancelled;
}

std::string CancelledMessage(const std::string& title) { return title + " was cancelled; no file was changed."; }

}  // namespace karvel
