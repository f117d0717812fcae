/*
 * Turns a text field into a number only if the whole field, less its outer blanks, is one. Each
 * parser returns false and leaves `value` untouched on failure, so a caller's default survives.
 */
#include "core/formats/number_field.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace karvel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text with leading and trailing blanks removed.
std::string StripBlanks(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

bool ParseIntField(const std::string& text, int& value) {
  const std::string digits = StripBlanks(text);
  if (digits.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(digits.c_str(), &end, 10);
  // Refuses text without digits, leftovers as in "12a" or "12 3", and values beyond long.
  if (end == digits.c_str() || *end != '\0' || errno == ERANGE) return false;
  // Where long has 64 bits, 3000000000 passes strtol and is stopped here.
  if (parsed < INT_MIN || parsed > INT_MAX) return false;
  value = static_cast<int>(parsed);
  return true;
}

bool ParseRealField(const std::string& text, double& value) {
  const std::string number = StripBlanks(text);
  if (number.empty()) return false;
  // Decimal notation only: no hexadecimal, infinity or NaN spellings.
  for (char c : number) {
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == 'e' ||
          c == 'E'))
      return false;
  }
  char* end = nullptr;
  const double parsed = std::strtod(number.c_str(), &end);
  // An overflow such as "1e999" comes back infinite and is refused, and "1e" leaves its "e"
  // unread.
  if (end == number.c_str() || *end != '\0' || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseFloatField(const std::string& text, float& value) {
  double parsed = 0;
  // The range is checked before the cast, since converting a double beyond float's range is
  // undefined.
  if (!ParseRealField(text, parsed) || std::fabs(parsed) > FLT_MAX) return false;
  value = static_cast<float>(parsed);
  return true;
}

}  // namespace karvel
