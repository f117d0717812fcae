// How core routines tell the user what happened, and ask before a step that
// cannot be undone. Core never presents anything itself: the caller hands in
// a Reporter (the program's user interface, or a console or test double), and
// the messages and questions reach it in the order the routine reaches them,
// between its file writes.
#pragma once

#include <string>

namespace karvel {

enum class MessageButtons { kOk, kOkCancel };
enum class MessageAnswer { kOk, kCancel };

class Reporter {
 public:
  virtual ~Reporter() = default;

  // Tells the user `text` under `title`; an empty title stands for the
  // program's name.
  void Message(const std::string& text, const std::string& title = {}) {
    Show(text, title, MessageButtons::kOk);
  }

  // Asks the user whether to go on, with OK and Cancel; returns the answer.
  MessageAnswer Ask(const std::string& text, const std::string& title) {
    return Show(text, title, MessageButtons::kOkCancel);
  }

 protected:
  // Presents one message with its buttons and waits for the answer.
  virtual MessageAnswer Show(const std::string& text, const std::string& title, MessageButtons buttons) = 0;
};

}  // namespace karvel
