/*
 * Parses a whole typed field as an int, a double or a float. Each parser stores into `value` only
 * on success, so the caller's number survives a false result. ParseFloatField goes through
 * ParseRealField and then narrows what it got.
 */
#include "core/formats/text/number_field.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <optional>
#include <string_view>

#include "core/formats/text/text_fields.h"

namespace karvel {
namespace {

bool IsFieldBlank(char c) { return c == ' ' || c == '\t'; }

// The field without the spaces and tabs around it; none when other white
// space remains at either end, which a typed number never has.
std::optional<std::string_view> FieldText(const std::string& text) {
  std::string_view field = text;
  while (!field.empty() && IsFieldBlank(field.front())) field.remove_prefix(1);
  while (!field.empty() && IsFieldBlank(field.back())) field.remove_suffix(1);
  if (TrimmedText(field).size() != field.size()) return std::nullopt;
  return field;
}

}  // namespace

bool ParseIntField(const std::string& text, int& value) {
  const std::optional<std::string_view> field = FieldText(text);
  const std::optional<long long> parsed = field ? FieldInteger(*field) : std::nullopt;
  // The field is parsed as long long first, so 2147483648 is refused here instead of wrapping in
  // the cast.
  if (!parsed || *parsed < INT_MIN || *parsed > INT_MAX) return false;
  value = static_cast<int>(*parsed);
  return true;
}

bool ParseRealField(const std::string& text, double& value) {
  const std::optional<std::string_view> field = FieldText(text);
  const std::optional<double> parsed = field ? FieldDouble(*field) : std::nullopt;
  if (!parsed) return false;
  value = *parsed;
  return true;
}

bool ParseFloatField(const std::string& text, float& value) {
  double parsed = 0;
  // 1e39 fits a double but no float, and must be refused before the cast, whose result would be
  // undefined.
  if (!ParseRealField(text, parsed) || std::fabs(parsed) > FLT_MAX) return false;
  value = static_cast<float>(parsed);
  return true;
}

}  // namespace karvel
