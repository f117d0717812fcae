// The desktop's user-interface services: Qt message boxes, file and folder
// dialogs, a FormView per modal form, and long work off the user-interface
// thread behind a progress dialog.
#pragma once

#include "ui/forms/app_state.h"
#include "ui/forms/ui.h"
#include "ui/qt/form_view.h"

namespace karvel {

class QtUi : public Ui {
 public:
  QtUi(std::string displayName, AppState& state) : Ui(std::move(displayName)), state_(state) {}

  // The menus of the main window (the form whose layout makes it one).
  void SetMainMenus(MenuBuilder menus) { mainMenus_ = std::move(menus); }

  std::vector<std::string> PickFiles() override;
  std::optional<std::string> PickFolder(const FolderRequest& request) override;
  int RunModal(Form& form) override;
  [[noreturn]] void ExitProcess(int status) override;
  void RunEmptyLoop() override;
  void OfferSlices(const std::string& infName) override;
  void RunWithProgress(const std::string& title, bool cancellable,
                       const std::function<void(const ProgressFn&)>& work) override;

 protected:
  // Safe to call from the worker of RunWithProgress: the box is shown by the
  // user-interface thread while the worker waits.
  MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                            MessageButtons buttons) override;

 private:
  AppState& state_;
  MenuBuilder mainMenus_;
};

}  // namespace karvel
