#include "core/prep/trailing_digits.h"

#include <cctype>

namespace karvel {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the leading decimal integer of `text` is 0. Only whether a digit
// other than 0 comes before the first non-digit matters, so any length of
// digits is read without overflow.
bool LeadingIntegerIsZero(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    if (text[i] != '0') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> RemoveTrailingDigits(std::string_view text) {
  for (size_t k = 0; k < text.size(); ++k) {
    const std::string_view tail = text.substr(text.size() - k - 1);
    if (tail == "0" || tail == "00" || tail == "000") continue;
    if (LeadingIntegerIsZero(tail)) return std::string(text.substr(0, text.size() - k));
  }
  return std::nullopt;
}

}  // namespace karvel
