/*
 * Plays the user's part without a screen: each request is logged or answered from queues the test
 * fills beforehand, front first. An empty queue never blocks; pickers then act as cancelled and
 * messages as answered OK.
 */
#include "support/fake_ui.h"

namespace karvel::test {

std::vector<std::string> FakeUi::MessageTexts() const {
  std::vector<std::string> texts;
  for (const ShownMessage& message : messages) texts.push_back(message.text);
  return texts;
}

std::vector<std::string> FakeUi::PickFiles() {
  if (fileAnswers.empty()) return {};
  std::vector<std::string> answer = fileAnswers.front();
  fileAnswers.pop_front();
  return answer;
}

std::optional<std::string> FakeUi::PickFolder(const FolderRequest&) {
  if (folderAnswers.empty()) return std::nullopt;
  std::optional<std::string> answer = folderAnswers.front();
  folderAnswers.pop_front();
  return answer;
}

void FakeUi::RunWithProgress(const std::string&, bool, const std::function<void(const ProgressFn&)>& work) {
  if (!progress) return work({});
  work([this](int index, int count, const std::string& file) {
    // Logged before the test's function runs, so a call that throws or asks to stop is still
    // recorded, as in "2/5 A".
    progressCalls.push_back(std::to_string(index) + "/" + std::to_string(count) + " " + file);
    return progress(index, count, file);
  });
}

int FakeUi::RunModal(Form& form) {
  opened.push_back(form.ClassName());
  form.Open();
  // A form that closed itself while opening skips the action; one left open is cancelled below, so
  // the call returns.
  if (auto action = onOpen.find(form.ClassName()); action != onOpen.end() && !form.Closed()) {
    action->second(form);
  }
  if (!form.Closed()) form.Cancel();
  return form.Result();
}

MessageAnswer FakeUi::ShowMessage(const std::string& text, const std::string& title,
                                  MessageButtons buttons) {
  messages.push_back({title, text, buttons});
  // Plain OK messages leave the queue alone, so replies line up with the other boxes only.
  if (buttons == MessageButtons::kOk || replies.empty()) return MessageAnswer::kOk;
  MessageAnswer answer = replies.front();
  replies.pop_front();
  return answer;
}

}  // namespace karvel::test
