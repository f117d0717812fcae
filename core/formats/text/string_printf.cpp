#include "core/formats/text/string_printf.h"

#include <cstdarg>
#include <cstdio>

namespace karvel {

std::string StringPrintf(const char* format, ...) {
  // Most texts are short: they are formatted once into a stack buffer, and
  // only a longer one is formatted a second time at its full length.
  char small[256];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  std::string text;
  if (length >= 0 && static_cast<size_t>(length) < sizeof small) {
    text.assign(small, static_cast<size_t>(length));
  } else if (length >= 0) {
    text.resize(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<size_t>(length));
  }
  va_end(again);
  return text;
}

}  // namespace karvel
