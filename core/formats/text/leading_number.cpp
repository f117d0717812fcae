#include "core/formats/text/leading_number.h"

#include <cstdlib>
#include <string>

namespace karvel {

std::optional<long long> LeadingInteger(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const long long value = std::strtoll(copy.c_str(), &end, 10);
  if (end == copy.c_str()) return std::nullopt;
  return value;
}

std::optional<double> LeadingDouble(std::string_view text) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (end == copy.c_str()) return std::nullopt;
  return value;
}

}  // namespace karvel
