// The headless driver: serves every form, message box and picker from a
// script and prints a transcript of what the program showed.
#pragma once

#include <cstdio>
#include <deque>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "app/script.h"
#include "ui/forms/app_state.h"
#include "ui/forms/ui.h"

namespace karvel {

// Thrown when the program ends the process from inside; the driver prints
// the EXIT line and returns the status.
struct ScriptProcessExit {
  int status;
};

class ScriptUi : public Ui {
 public:
  ScriptUi(std::string displayName, std::istream& script, std::FILE* transcript, AppState& state);

  std::vector<std::string> PickFiles() override;
  std::optional<std::string> PickFolder(const FolderRequest& request) override;
  int RunModal(Form& form) override;
  [[noreturn]] void ExitProcess(int status) override;
  void RunEmptyLoop() override;

  // Called when the program has ended: a command left over, or a queued
  // picker answer or reply never used, is a script error.
  void Finish();
  // Prints the final line of the transcript.
  void PrintExit(int status);

 protected:
  MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                            MessageButtons buttons) override;

 private:
  template <typename T>
  struct Queued {
    int line;
    T answer;
  };

  void Execute(const ScriptCommand& command, Form& top);
  void Dump(const Form& form);
  // The control `idText` of `top`, checked to be reachable by a user.
  int ReachableControl(const ScriptCommand& command, const std::string& idText, const Form& top);
  void Print(const std::string& line);

  ScriptReader reader_;
  std::FILE* out_;
  AppState& state_;
  int lastLine_ = 0;
  std::deque<Queued<std::vector<std::string>>> files_;
  std::deque<Queued<std::optional<std::string>>> folders_;
  std::deque<Queued<MessageAnswer>> replies_;
};

}  // namespace karvel
