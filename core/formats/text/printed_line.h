// Reading back a line that a printf format wrote, by that same format, so a
// reader and its writer share one constant. The format's literal text must
// be there, a blank or line end in it standing for any run of blanks (none
// included); text after the format's end is not looked at. Each numeric conversion (d, i, f, g,
// e with any flags, width, precision and length) is read as the C
// conversions read numbers, blanks in front skipped; whether a value is
// finite or whole is the caller's check.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace karvel {

// Stores the values of the format's first values.size() conversions in
// order; false when the line breaks off or differs before the format's end
// or a further conversion, or one of those read is not numeric.
bool ScanPrintedLine(std::string_view line, std::string_view format, std::span<double> values);

// The format's text before its first conversion, blanks and line ends
// trimmed: what the printed line starts with.
std::string PrintedLineHead(std::string_view format);

}  // namespace karvel
