// A Ui for command-line tools: message boxes are printed as text on the
// standard error and confirmed at once; pickers and forms are not offered.
#pragma once

#include "ui/forms/ui.h"

namespace karvel::cli {

class ConsoleUi : public Ui {
 public:
  ConsoleUi() : Ui("karvel-cli") {}

  std::vector<std::string> PickFiles() override { return {}; }
  std::optional<std::string> PickFolder(const FolderRequest&) override { return std::nullopt; }
  int RunModal(Form&) override { return 0; }
  [[noreturn]] void ExitProcess(int status) override;
  // Shows "TITLE: file K of N: NAME" on the standard error, rewriting one
  // line, when that is a terminal; otherwise runs the work silently.
  void RunWithProgress(const std::string& title, bool cancellable,
                       const std::function<void(const ProgressFn&)>& work) override;

 protected:
  // Prints "TITLE: TEXT" (the text without its leading and trailing line
  // ends) and answers OK.
  MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageButtons buttons) override;
};

}  // namespace karvel::cli
