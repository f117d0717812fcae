#include "tools/console_ui.h"

#include <cstdio>
#include <cstdlib>

namespace karvel::cli {

void ConsoleUi::ExitProcess(int status) {
  std::fflush(nullptr);
  std::exit(status);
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
