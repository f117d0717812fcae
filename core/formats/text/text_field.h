// Copying a text into a fixed-size character field of a record.
#pragma once

#include <algorithm>
#include <cstring>
#include <string_view>

namespace karvel {

// Stores at most `max_chars` characters of `text` (and never more than the
// field holds) followed by a zero.
template <size_t N>
void SetTextField(char (&field)[N], std::string_view text, size_t max_chars = N - 1) {
  const size_t count = std::min({text.size(), max_chars, N - 1});
  std::memcpy(field, text.data(), count);
  field[count] = '\0';
}

}  // namespace karvel
