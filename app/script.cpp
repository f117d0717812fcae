/*
 * Parses script lines into ScriptCommand values and quotes program text for the transcript.
 * ScriptReader::Next takes one line at a time, looks its first word up in kVerbs, and lets that
 * entry's Arguments value decide how the rest is read. The Skip and Read helpers advance a shared
 * cursor passed by reference, so they must be called in the order of the text. A line that breaks
 * the syntax ends in a ScriptError carrying its line number.
 */
#include "app/script.h"

#include <cctype>
#include <cstdio>

namespace karvel {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

void SkipSpaces(const std::string& text, size_t& pos) {
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The inner cast keeps bytes above 0x7F, negative where char is signed, within the range tolower
  // accepts.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

// Reads a double-quoted string starting at text[pos] == '"'.
std::string ReadQuoted(const std::string& text, size_t& pos, int line) {
  std::string value;
  for (++pos; pos < text.size(); ++pos) {
    char c = text[pos];
    if (c == '"') {
      // Leaves the cursor just past the closing quote; what may follow is for the caller to
      // decide.
      ++pos;
      return value;
    }
    if (c != '\\') {
      value += c;
      continue;
    }
    // A backslash as the last character leaves the loop and is reported as an unterminated string.
    if (++pos >= text.size()) break;
    switch (text[pos]) {
      case 'n': value += '\n'; break;
      case 't': value += '\t'; break;
      case 'r': value += '\r'; break;
      case '\\': value += '\\'; break;
      case '"': value += '"'; break;
      case 'x': {
        // Exactly two digits are read: \x41 gives high 4 and low 1, so 4 * 16 + 1 = 65, 'A'. A
        // missing digit counts as a bad one.
        const int high = pos + 1 < text.size() ? HexDigit(text[pos + 1]) : -1;
        const int low = pos + 2 < text.size() ? HexDigit(text[pos + 2]) : -1;
        if (high < 0 || low < 0) throw ScriptError(line, "bad \\x escape");
        value += static_cast<char>(high * 16 + low);
        pos += 2;
        break;
      }
      default: throw ScriptError(line, std::string("unknown escape \\") + text[pos]);
    }
  }
  throw ScriptError(line, "unterminated string");
}

// A VALUE: a quoted string, or the rest of the line as it stands.
std::string ReadValue(const std::string& text, size_t& pos, int line) {
  SkipSpaces(text, pos);
  if (pos < text.size() && text[pos] == '"') {
    std::string value = ReadQuoted(text, pos, line);
    SkipSpaces(text, pos);
    if (pos != text.size()) throw ScriptError(line, "text after the closing quote");
    return value;
  }
  // Unquoted text has lost its leading blanks but keeps trailing ones, and may be empty.
  std::string value = text.substr(pos);
  pos = text.size();
  return value;
}

// A word: a quoted string or a run of non-blank characters.
std::string ReadWord(const std::string& text, size_t& pos, int line) {
  SkipSpaces(text, pos);
  if (pos < text.size() && text[pos] == '"') return ReadQuoted(text, pos, line);
  size_t start = pos;
  while (pos < text.size() && !IsSpace(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

// The cursor is a copy, so this only looks ahead and the caller's position stays put.
bool AtEnd(const std::string& text, size_t pos) {
  SkipSpaces(text, pos);
  return pos == text.size();
}

// What follows a command's name.
enum class Arguments {
  kNone,
  kWord,           // one word, required
  kWordAndValue,   // a word, then a VALUE
  kOptionalValue,  // a VALUE or nothing
  kWords,          // any number of words
};

struct VerbSyntax {
  const char* name;
  ScriptVerb kind;
  Arguments arguments;
  const char* firstArgument;  // named when it is missing
};

// Every command of the script language.
constexpr VerbSyntax kVerbs[] = {
    {"click", ScriptVerb::kClick, Arguments::kWord, "number"},
    {"set", ScriptVerb::kSet, Arguments::kWordAndValue, "control ID"},
    {"files", ScriptVerb::kFiles, Arguments::kWords, ""},
    {"folder", ScriptVerb::kFolder, Arguments::kOptionalValue, ""},
    {"reply", ScriptVerb::kReply, Arguments::kWord, "answer"},
    {"syscommand", ScriptVerb::kSysCommand, Arguments::kWord, "number"},
    {"open", ScriptVerb::kOpen, Arguments::kWord, "class"},
    {"close", ScriptVerb::kClose, Arguments::kNone, ""},
    {"dump", ScriptVerb::kDump, Arguments::kNone, ""},
};

// The match is case-sensitive. The result points into the constant table, so it stays valid; null
// means an unknown command.
const VerbSyntax* FindVerb(const std::string& name) {
  for (const VerbSyntax& verb : kVerbs) {
    if (name == verb.name) return &verb;
  }
  return nullptr;
}

}  // namespace

std::optional<ScriptCommand> ScriptReader::Next() {
  std::string text;
  while (std::getline(in_, text)) {
    // Counted before blank lines and comments are skipped, so reported numbers match the script as
    // an editor shows it.
    ++lineNumber_;
    // getline removes only the '\n', so a script with CRLF line ends would otherwise carry '\r'
    // into its last value.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    size_t pos = 0;
    SkipSpaces(text, pos);
    if (pos == text.size() || text[pos] == '#') continue;

    ScriptCommand command;
    command.line = lineNumber_;
    command.verb = ReadWord(text, pos, lineNumber_);
    const std::string& verb = command.verb;
    const VerbSyntax* syntax = FindVerb(verb);
    if (!syntax) throw ScriptError(lineNumber_, "unknown command \"" + verb + "\"");
    command.kind = syntax->kind;
    auto requireWord = [&] {
      if (AtEnd(text, pos)) throw ScriptError(lineNumber_, verb + ": missing " + syntax->firstArgument);
      command.values.push_back(ReadWord(text, pos, lineNumber_));
    };
    switch (syntax->arguments) {
      case Arguments::kNone: break;
      case Arguments::kWord: requireWord(); break;
      case Arguments::kWordAndValue:
        requireWord();
        // Pushed even when nothing follows, so "set 12" yields an empty text and Execute can rely
        // on values[1].
        command.values.push_back(ReadValue(text, pos, lineNumber_));
        break;
      case Arguments::kOptionalValue:
        // A bare "folder" leaves the values empty, while an explicit pair of quotes gives one
        // empty value; Execute tells the two apart.
        if (!AtEnd(text, pos)) command.values.push_back(ReadValue(text, pos, lineNumber_));
        break;
      case Arguments::kWords:
        while (!AtEnd(text, pos)) command.values.push_back(ReadWord(text, pos, lineNumber_));
        break;
    }
    // Catches extra words, as in "click 5 6", and also a '#' comment placed after a command.
    if (!AtEnd(text, pos)) throw ScriptError(lineNumber_, verb + ": unexpected text at the end of the line");
    return command;
  }
  return std::nullopt;
}

void AppendQuoted(std::string& line, std::string_view text) {
  line.reserve(line.size() + text.size() + 2);
  line += '"';
  std::size_t plain = 0;  // start of the characters not yet appended
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const char* escape = nullptr;
    char hex[8];
    switch (byte) {
      case '\n': escape = "\\n"; break;
      case '\t': escape = "\\t"; break;
      case '\\': escape = "\\\\"; break;
      case '"': escape = "\\\""; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          // Two digits are what ReadQuoted expects, so a following character such as 'A' is not
          // taken into the escape. Bytes from 0x80 up pass unchanged, which leaves UTF-8 text
          // intact.
          std::snprintf(hex, sizeof hex, "\\x%02X", byte);
          escape = hex;
        }
    }
    if (!escape) continue;
    // Copies the run before the escape in one piece. For a, b, newline, c the newline is at 2:
    // "ab" is appended, then the escape, and plain becomes 3, leaving "c" for the append after the
    // loop.
    line.append(text, plain, i - plain);
    line += escape;
    plain = i + 1;
  }
  line.append(text, plain);
  line += '"';
}

std::string QuoteForTranscript(const std::string& text) {
  std::string quoted;
  AppendQuoted(quoted, text);
  return quoted;
}

}  // namespace karvel
