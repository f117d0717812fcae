// Numbers at the start of a text, read as the C conversions do: leading
// white space skipped, then an optional sign and digits (or a floating-point
// number); conversion stops at the first other character, so "50.5 ns" gives
// the integer 50 and the real 50.5.
#pragma once

#include <optional>
#include <string_view>

namespace karvel {

// Empty when the text does not start with a number. Values beyond the range
// of long long are clamped to it.
std::optional<long long> LeadingInteger(std::string_view text);
std::optional<double> LeadingDouble(std::string_view text);

}  // namespace karvel
