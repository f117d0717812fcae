// Cutting the file number off a file's root name: \FILE12 gives \FILE and
// \LINE007 gives \LINE.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace karvel {

// `text` without its last k characters, for the first k (0, 1, 2, ... up to
// its length - 1) at which the last k + 1 characters are none of "0", "00"
// or "000" and their leading decimal integer is 0, as a standard decimal
// conversion reads it (leading blanks skipped, an optional sign, then
// digits; 0 when no digit follows). Nothing when no k qualifies, as for an
// empty text or one of digits only.
std::optional<std::string> RemoveTrailingDigits(std::string_view text);

}  // namespace karvel
