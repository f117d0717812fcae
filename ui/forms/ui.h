// The user-interface services the forms call: message boxes, the file and
// folder pickers, modal forms, and ending the process. The desktop realises
// them with Qt windows; the headless driver serves them from a script.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/report/progress.h"
#include "core/report/reporter.h"

namespace karvel {

class Form;
class SettingsFile;

// What the folder picker is asked for; every text empty means browsing from
// the desktop with no preselection under the title "Open".
struct FolderRequest {
  std::string root;
  std::string initial;
  std::string title;
};

class Ui : public Reporter {
 public:
  explicit Ui(std::string displayName) : displayName_(std::move(displayName)) {}
  virtual ~Ui() = default;
  Ui(const Ui&) = delete;
  Ui& operator=(const Ui&) = delete;

  // The program's name, the title of messages that have none of their own.
  const std::string& DisplayName() const { return displayName_; }

  // Multi-file open picker: the full paths chosen, in delivery order; empty
  // when cancelled.
  virtual std::vector<std::string> PickFiles() = 0;

  // Folder picker: the chosen folder, or nothing when cancelled.
  virtual std::optional<std::string> PickFolder(const FolderRequest& request) = 0;

  // Runs `form` modally until it closes; returns its result (see Form).
  virtual int RunModal(Form& form) = 0;

  // Where the forms keep the values the user changed, from one opening and
  // one program run to the next (see Form::Open); with none, every form
  // opens with its own starting values.
  void KeepFormValuesIn(SettingsFile* store) { formValues_ = store; }
  SettingsFile* FormValues() const { return formValues_; }

  // Ends the process at once with `status`.
  [[noreturn]] virtual void ExitProcess(int status) = 0;

  // Keeps the program running with no form open (started for embedding).
  virtual void RunEmptyLoop() {}

  // After a slice run that wrote the INF file `infName`: the desktop offers
  // to show its slices.
  virtual void OfferSlices(const std::string& infName) { (void)infName; }

  // Runs long work, handing it the progress function to call per file. The
  // desktop shows a progress dialog (with Cancel when `cancellable`) and
  // keeps its windows painted while the work runs off the user-interface
  // thread; by default the work runs as it is, reporting nothing.
  virtual void RunWithProgress(const std::string& title, bool cancellable,
                               const std::function<void(const ProgressFn&)>& work) {
    (void)title;
    (void)cancellable;
    work({});
  }

 protected:
  // Message boxes, titled: an empty title stands for the program's name.
  MessageAnswer Show(const std::string& text, const std::string& title, MessageButtons buttons) final {
    return ShowMessage(text, title.empty() ? displayName_ : title, buttons);
  }
  // Shows a message box with its title and buttons, and waits for the answer.
  virtual MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                                    MessageButtons buttons) = 0;

 private:
  std::string displayName_;
  SettingsFile* formValues_ = nullptr;
};

}  // namespace karvel
