// The desktop's user-interface services: Qt message boxes, file and folder
// dialogs, and a FormView per modal form.
#pragma once

#include "platform/ui.h"

namespace karvel {

class QtUi : public Ui {
 public:
  using Ui::Ui;

  std::vector<std::string> PickFiles() override;
  std::optional<std::string> PickFolder(const FolderRequest& request) override;
  int RunModal(Form& form) override;
  [[noreturn]] void ExitProcess(int status) override;
  void RunEmptyLoop() override;

 protected:
  MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                            MessageButtons buttons) override;
};

}  // namespace karvel
