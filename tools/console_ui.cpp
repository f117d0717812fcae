/*
 * Sends progress and messages to the standard error and answers each message at once, so nothing
 * here waits for input.
 */
#include "tools/console_ui.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace karvel::cli {

void ConsoleUi::ExitProcess(int status) {
  std::fflush(nullptr);
  std::exit(status);
}

void ConsoleUi::RunWithProgress(const std::string& title, bool,
                                const std::function<void(const ProgressFn&)>& work) {
  if (!isatty(STDERR_FILENO)) return work({});
  // The index counts from 0, so index 0 of 5 shows "file 1 of 5", and a call with index equal to
  // count wipes the line. Erasing before each print keeps a short name from showing the tail of a
  // longer one.
  work([&title](int index, int count, const std::string& file) {
    if (index < count) std::fprintf(stderr, "\r\033[K%s: file %d of %d: %s", title.c_str(), index + 1, count, file.c_str());
    else std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    return true;
  });
}

MessageAnswer ConsoleUi::ShowMessage(const std::string& text, const std::string& title, MessageButtons) {
  const size_t first = text.find_first_not_of('\n');
  const std::string body =
      first == std::string::npos ? "" : text.substr(first, text.find_last_not_of('\n') - first + 1);
  std::fflush(stdout);  // keep the order of the two streams on a shared terminal
  std::fprintf(stderr, "%s: %s\n", title.c_str(), body.c_str());
  return MessageAnswer::kOk;
}

}  // namespace karvel::cli
