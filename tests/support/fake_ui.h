// A Ui for headless form tests: records every message, answers pickers and
// OK/Cancel boxes from queues, and lets a test act on each form opened.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/forms/form.h"
#include "ui/forms/ui.h"

namespace karvel::test {

struct ShownMessage {
  std::string title;
  std::string text;
  MessageButtons buttons;
};

// Thrown by FakeUi::ExitProcess so a test can see the status.
struct ProcessExited {
  int status;
};

class FakeUi : public Ui {
 public:
  FakeUi() : Ui("karvel") {}

  std::vector<ShownMessage> messages;
  std::deque<MessageAnswer> replies;                       // for OK/Cancel boxes
  std::deque<std::vector<std::string>> fileAnswers;        // empty vector = cancel
  std::deque<std::optional<std::string>> folderAnswers;    // nullopt = cancel
  std::vector<std::string> opened;                         // class names, in order
  // Called with each form of that class after it opened; a form still open
  // afterwards is closed as by Esc.
  std::map<std::string, std::function<void(Form&)>> onOpen;

  // Handed to long work as its progress function; each call is recorded in
  // `progressCalls` as "index/count file".
  ProgressFn progress;
  std::vector<std::string> progressCalls;
  std::vector<std::string> slicesOffered;  // INF names, in order

  // Texts of the messages shown, in order.
  std::vector<std::string> MessageTexts() const;

  std::vector<std::string> PickFiles() override;
  std::optional<std::string> PickFolder(const FolderRequest& request) override;
  int RunModal(Form& form) override;
  [[noreturn]] void ExitProcess(int status) override { throw ProcessExited{status}; }
  void RunWithProgress(const std::string& title, bool cancellable,
                       const std::function<void(const ProgressFn&)>& work) override;
  void OfferSlices(const std::string& infName) override { slicesOffered.push_back(infName); }

 protected:
  MessageAnswer ShowMessage(const std::string& text, const std::string& title,
                            MessageButtons buttons) override;
};

}  // namespace karvel::test
