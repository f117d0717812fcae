// Long work the user can cancel, the same for every form: the progress
// dialog with Cancel while the work runs off the user-interface thread, and
// the files the work writes held back until it has ended, so that a
// cancelled run leaves every file it would have replaced as it was.
#pragma once

#include <functional>
#include <string>

#include "ui/forms/ui.h"

namespace karvel {

// Runs `work` under Ui::RunWithProgress titled `title`, with Cancel. `work`
// calls its progress function before each file (an empty function when the
// interface shows no progress) and stops when it answers false. The files
// written through AtomicOutput meanwhile replace their destinations when the
// work ends uncancelled (a failure keeps what was written before it, as
// without Cancel); after Cancel none does. Without `holdFiles` files go into
// place as they are written: for work that hands them to another program,
// which keeps its own, or that stages them in a folder it moves into place
// itself. False when cancelled.
bool RunCancellable(Ui& ui, const std::string& title, const std::function<void(const ProgressFn&)>& work,
                    bool holdFiles = true);

// "TITLE was cancelled; no file was changed.", for the forms to show.
std::string CancelledMessage(const std::string& title);

}  // namespace karvel
