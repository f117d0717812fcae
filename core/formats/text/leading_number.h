// Numbers at the start of a text, as the readers of the program's text
// files take them: leading white space skipped, then an optional sign and
// digits; reading stops at the first other character, so "50.5 ns" gives
// the integer 50 and the real 50.5.
//
// Reals are read in decimal notation only (digits with an optional decimal
// point, an optional exponent) and must be finite: "inf", "nan" and
// hexadecimal texts hold no number, nor does a value beyond a double's range.
#pragma once

#include <optional>
#include <string_view>

namespace karvel {

// Empty when the text does not start with a number. Values beyond the range
// of long long are clamped to it.
std::optional<long long> LeadingInteger(std::string_view text);
std::optional<double> LeadingDouble(std::string_view text);
// The same, telling how many characters of `text` the number took (blanks
// in front included), for texts that hold several numbers.
std::optional<double> LeadingDouble(std::string_view text, size_t& used);

// The same with 0 for a text that starts with no number, the integer held
// to the 32-bit range (as the navigation files' readers take them).
int ParseLeadingInt(const char* text);
double ParseLeadingReal(const char* text);

}  // namespace karvel
