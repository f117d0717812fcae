#include "core/formats/text/text_lines.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>

namespace karvel {

bool ReadLinePiece(std::FILE* file, std::string& piece, std::size_t maxChars) {
  piece.clear();
  while (piece.size() < maxChars) {
    int c = std::fgetc(file);
    if (c == EOF) break;
    if (c == '\r') {
      const int next = std::fgetc(file);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, file);
      }
    }
    piece.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  return !piece.empty();
}

int ParseLeadingInt(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*text - '0');
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double ParseLeadingReal(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  // from_chars takes no leading "+"; its other sign is handled by itself.
  const bool plus = *text == '+';
  const char* start = plus ? text + 1 : text;
  const char* first = !plus && *start == '-' ? start + 1 : start;
  // Decimal notation only: a digit or a decimal point must come first, which
  // keeps out "inf" and "nan".
  if (!std::isdigit(static_cast<unsigned char>(*first)) && *first != '.') return 0;
  double value = 0;
  const auto result = std::from_chars(start, text + std::strlen(text), value, std::chars_format::general);
  // A number beyond the range of a double reads as 0.
  return result.ec == std::errc() ? value : 0;
}

}  // namespace karvel
