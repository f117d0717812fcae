// The headless driver's script: one command per line; blank lines and lines
// starting with '#' are ignored. A VALUE is the rest of the line, or a
// double-quoted string with C escapes (\n \t \\ \" \xHH).
#pragma once

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace karvel {

// A fault in the script itself; the driver reports it and exits with 2.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(int line, const std::string& reason) : std::runtime_error(reason), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// The commands a script may give; ScriptReader's table names them.
enum class ScriptVerb { kClick, kSet, kFiles, kFolder, kReply, kSysCommand, kOpen, kClose, kDump };

struct ScriptCommand {
  int line = 0;
  ScriptVerb kind = ScriptVerb::kDump;
  std::string verb;                 // the command's name as written: click, set, ...
  std::vector<std::string> values;  // its arguments, escapes decoded
};

class ScriptReader {
 public:
  explicit ScriptReader(std::istream& in) : in_(in) {}

  // The next command, or nothing at the end of the script. Throws
  // ScriptError for a line that is not a valid command.
  std::optional<ScriptCommand> Next();

 private:
  std::istream& in_;
  int lineNumber_ = 0;
};

// `text` double-quoted with C escapes, control bytes as \xHH.
std::string QuoteForTranscript(const std::string& text);
// The same, appended to `line`.
void AppendQuoted(std::string& line, std::string_view text);

}  // namespace karvel
