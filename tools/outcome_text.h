// How karvel-cli tells the outcome of a command: its exit status (commands.h)
// and, for a refusal or a failure, one line "karvel-cli COMMAND: TEXT" on
// standard error, TEXT being the Message of the core outcome or the refusal a
// core routine returned. Commands print that line only through these, so the
// line and the status always go together.
#pragma once

#include <string_view>

#include "tools/commands.h"

namespace karvel::cli {

// Prints "karvel-cli COMMAND: TEXT" and a line end; returns `status`.
int Tell(std::string_view command, std::string_view text, int status);

inline int Refused(std::string_view command, std::string_view text) { return Tell(command, text, kExitRefused); }
inline int Failed(std::string_view command, std::string_view text) { return Tell(command, text, kExitFailed); }

// The problem's line followed by the command's usage text; returns kExitUsage.
int UsageError(std::string_view command, std::string_view problem, std::string_view usage);

}  // namespace karvel::cli
