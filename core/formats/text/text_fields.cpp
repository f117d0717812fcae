/*
 * Cuts text held in memory into lines, fields and words, and turns a field into a number. The
 * pieces are views into the caller's text, so that text must outlive them. The number readers trim
 * the field, let from_chars parse it, and accept it only when the parse ends exactly at the
 * field's end.
 */
#include "core/formats/text/text_fields.h"

#include <charconv>
#include <cctype>
#include <cmath>

namespace karvel {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

template <typename T>
std::optional<T> WholeNumber(std::string_view field) {
  field = TrimmedText(field);
  // from_chars takes no leading "+"; a "+" before a digit or a point is
  // still a number, before another sign it is not.
  if (field.size() > 1 && field.front() == '+' && (std::isdigit(static_cast<unsigned char>(field[1])) || field[1] == '.'))
    field.remove_prefix(1);
  T value{};
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value);
  // from_chars stops at the first character it cannot use: "12x" yields 12 but leaves stop short
  // of end, so it is refused.
  if (field.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::string_view TrimmedText(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string_view> TextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    // A line feed at the very end adds no empty line: "a\nb\n" gives two lines, but "a\n\nb" gives
    // three.
    const size_t end = text.find('\n');
    lines.push_back(TrimmedText(text.substr(0, end)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  for (;;) {
    // An empty line still gives one empty field, and "a," split at the comma gives two.
    const size_t end = line.find(separator);
    fields.push_back(line.substr(0, end));
    if (end == std::string_view::npos) return fields;
    line.remove_prefix(end + 1);
  }
}

std::optional<double> FieldDouble(std::string_view field) {
  const std::optional<double> value = WholeNumber<double>(field);
  // from_chars reads "inf" and "nan" without an error, so they are turned away here.
  if (value && !std::isfinite(*value)) return std::nullopt;
  return value;
}
std::optional<long long> FieldInteger(std::string_view field) { return WholeNumber<long long>(field); }

std::optional<std::uint64_t> FieldUnsigned(std::string_view field, int base) {
  field = TrimmedText(field);
  std::uint64_t value = 0;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value, base);
  // On overflow stop still moves past all the digits, so stray characters are tested before the
  // range: 2^64 in digits gives UINT64_MAX, the same digits followed by "x" give nothing.
  if (field.empty() || stop != end) return std::nullopt;
  if (error == std::errc::result_out_of_range) return UINT64_MAX;
  if (error != std::errc()) return std::nullopt;
  return value;
}

std::string_view TakeWord(std::string_view& text) {
  size_t start = 0;
  auto separates = [](char c) { return IsBlank(c) || c == '\n'; };
  while (start < text.size() && separates(text[start])) ++start;
  size_t end = start;
  while (end < text.size() && !separates(text[end])) ++end;
  const std::string_view word = text.substr(start, end - start);
  // The separator after the word stays in front for the next call to skip; when only separators
  // were left, both the word and the text end up empty.
  text.remove_prefix(end);
  return word;
}

}  // namespace karvel
