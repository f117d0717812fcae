/*
 * Prints to standard error and hands the status back, so a command can report and return in one
 * statement. The %.*s lengths are needed because a string_view need not end in a null.
 */
#include "tools/outcome_text.h"

#include <cstdio>

namespace karvel::cli {

int Tell(std::string_view command, std::string_view text, int status) {
  std::fprintf(stderr, "karvel-cli %.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
               static_cast<int>(text.size()), text.data());
  return status;
}

int UsageError(std::string_view command, std::string_view problem, std::string_view usage) {
  Tell(command, problem, kExitUsage);
  std::fprintf(stderr, "%.*s", static_cast<int>(usage.size()), usage.data());
  return kExitUsage;
}

}  // namespace karvel::cli
