#include "core/formats/text/printed_line.h"

#include <cstdlib>
#include <cstring>

namespace karvel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t SkipBlanks(std::string_view text, size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

// Reads the number at `at` as strtod or strtoll would; false when there is none.
// Only the first word is copied for them: no number they read holds a space.
bool ReadNumber(std::string_view line, size_t& at, bool integer, double& value) {
  std::string_view rest = line.substr(at);
  const size_t word = rest.find_first_not_of(" \t\n\v\f\r");
  if (word != std::string_view::npos) rest = rest.substr(0, rest.find_first_of(" \t\n\v\f\r", word));
  const std::string number(rest);
  char* end = nullptr;
  value = integer ? static_cast<double>(std::strtoll(number.c_str(), &end, 10)) : std::strtod(number.c_str(), &end);
  if (end == number.c_str()) return false;
  at += static_cast<size_t>(end - number.c_str());
  return true;
}

}  // namespace

bool ScanPrintedLine(std::string_view line, std::string_view format, std::span<double> values) {
  size_t at = 0;
  size_t stored = 0;
  for (size_t f = 0; f < format.size(); ++f) {
    const char c = format[f];
    if (IsBlank(c) || c == '\n') {
      at = SkipBlanks(line, at);
      continue;
    }
    if (c != '%' || (f + 1 < format.size() && format[f + 1] == '%')) {
      if (c == '%') ++f;
      if (at >= line.size() || line[at] != c) return false;
      ++at;
      continue;
    }
    // Flags, width, precision and length say how the value was printed,
    // not how it reads back.
    f = format.find_first_not_of("-+ #0123456789.lhzjt", f + 1);
    if (stored == values.size()) return true;  // conversions beyond the values are not read
    if (f == std::string_view::npos || !std::strchr("difge", format[f])) return false;
    at = SkipBlanks(line, at);
    if (!ReadNumber(line, at, format[f] == 'd' || format[f] == 'i', values[stored++])) return false;
  }
  return stored == values.size();
}

std::string PrintedLineHead(std::string_view format) {
  std::string_view head = format.substr(0, format.find('%'));
  const size_t first = head.find_first_not_of(" \t\n");
  if (first == std::string_view::npos) return "";
  head = head.substr(first, head.find_last_not_of(" \t\n") - first + 1);
  return std::string(head);
}

}  // namespace karvel
