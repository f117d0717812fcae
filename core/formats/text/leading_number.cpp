#include "core/formats/text/leading_number.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

namespace karvel {

std::optional<long long> LeadingInteger(std::string_view text) {
  // As strtoll reads base 10, without copying the text to end it.
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  const bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && text[i] == '+') ++i;
  const size_t digits = negative ? i + 1 : i;
  if (digits >= text.size() || !std::isdigit(static_cast<unsigned char>(text[digits]))) return std::nullopt;
  long long value = 0;
  const auto result = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) return negative ? LLONG_MIN : LLONG_MAX;
  return value;
}

std::optional<double> LeadingDouble(std::string_view text) {
  size_t used = 0;
  return LeadingDouble(text, used);
}

std::optional<double> LeadingDouble(std::string_view text, size_t& used) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  // from_chars takes no leading "+"; its other sign is handled by itself.
  const bool plus = i < text.size() && text[i] == '+';
  if (plus) ++i;
  const size_t start = i;
  if (!plus && i < text.size() && text[i] == '-') ++i;
  // A digit or a decimal point must come first, which keeps out "inf" and
  // "nan"; "0x1p4" reads as the 0 in front of its "x".
  if (i == text.size() || (!std::isdigit(static_cast<unsigned char>(text[i])) && text[i] != '.')) return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value, std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  used = static_cast<size_t>(result.ptr - text.data());
  return value;
}

int ParseLeadingInt(const char* text) {
  return static_cast<int>(std::clamp<long long>(LeadingInteger(text).value_or(0), INT_MIN, INT_MAX));
}

double ParseLeadingReal(const char* text) { return LeadingDouble(text).value_or(0.0); }

}  // namespace karvel
