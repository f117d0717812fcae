/*
 * Splits a driver transcript into lines and picks lines out by their leading keyword, so that
 * tests can compare plain string vectors. The event and message filters start from the whole text
 * and share the splitter, while the form filter takes lines that are already split. The quoting
 * functions work the other way and build the line a test expects to find.
 */
#include "support/transcript.h"

#include <cstdio>

namespace karvel::test {

std::vector<std::string> TranscriptLines(const std::string& transcript) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = transcript.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(transcript.substr(start, end - start));
  }
  // Text after the last newline still counts as a line, but a final newline adds no empty one:
  // "a\nb" and "a\nb\n" both give two lines.
  if (start < transcript.size()) lines.push_back(transcript.substr(start));
  return lines;
}

std::vector<std::string> TranscriptEvents(const std::string& transcript) {
  std::vector<std::string> events;
  for (const std::string& line : TranscriptLines(transcript)) {
    for (const char* kind : {"OPEN ", "CLOSE ", "MESSAGE ", "FILES ", "FOLDER ", "EXIT "}) {
      if (line.starts_with(kind)) {
        events.push_back(line);
        break;
      }
    }
  }
  return events;
}

std::vector<std::string> TranscriptMessages(const std::string& transcript) {
  std::vector<std::string> messages;
  for (const std::string& line : TranscriptLines(transcript)) {
    if (line.starts_with("MESSAGE ")) messages.push_back(line);
  }
  return messages;
}

std::vector<std::string> FormLines(const std::vector<std::string>& lines, const std::string& form) {
  const std::string open = "OPEN " + form, close = "CLOSE " + form;
  std::vector<std::string> inside_lines;
  bool inside = false;
  for (const std::string& line : lines) {
    // The OPEN check comes before the push and the CLOSE check after it, so both bracketing lines
    // are kept.
    if (line.starts_with(open)) inside = true;
    if (inside) inside_lines.push_back(line);
    if (line.starts_with(close)) inside = false;
  }
  return inside_lines;
}

std::string TranscriptQuote(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    quoted += c;
  }
  return quoted + '"';
}

std::string MessageEvent(const std::string& title, const std::string& text) {
  return "MESSAGE " + TranscriptQuote(title) + " " + TranscriptQuote(text) + " OK -> OK";
}

}  // namespace karvel::test
