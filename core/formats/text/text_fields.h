// Small helpers for line-oriented text files read whole: lines of a text,
// fields of a line, numbers of a field (read with the C locale, whole field
// only).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karvel {

// `text` without blanks (space, tab, CR, VT, FF) at either end.
std::string_view TrimmedText(std::string_view text);

// The lines of `text`, split at LF, each without its line end (a CR before
// the LF is dropped) and without blanks at either end.
std::vector<std::string_view> TextLines(std::string_view text);

// The fields of `line` split at every `separator` (empty fields kept).
std::vector<std::string_view> SplitFields(std::string_view line, char separator);

// The whole field as a number: blanks around it allowed, nothing else; a
// real must be finite ("inf" and "nan" are refused).
std::optional<double> FieldDouble(std::string_view field);
std::optional<long long> FieldInteger(std::string_view field);
// The whole field as an unsigned number in `base` (10 or 16), blanks around
// it allowed, digits only (no sign, no "0x"); a value beyond 64 bits is
// held to the largest, as the leading integers are.
std::optional<std::uint64_t> FieldUnsigned(std::string_view field, int base = 10);

// The first word of `text`, words ending at blanks and line ends, those in
// front skipped; `text` keeps what follows the word.
std::string_view TakeWord(std::string_view& text);

}  // namespace karvel
