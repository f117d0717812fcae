/*
 * Trims both ends of a text, in the caller's buffer or as a string, with one shared test for the
 * bytes that stay.
 */
#include "core/formats/text/trim_str.h"

#include <cstring>

namespace karvel {
namespace {

bool IsKept(char c) {
  // As signed char, bytes from 128 up turn negative and fail the lower bound, even where plain
  // char is unsigned.
  const signed char value = static_cast<signed char>(c);
  return value >= 33 && value <= 126;
}

}  // namespace

char* TrimStr(char* text) {
  if (!text) return text;
  size_t end = std::strlen(text);
  while (end > 0 && !IsKept(text[end - 1])) --end;
  text[end] = '\0';
  size_t start = 0;
  while (start < end && !IsKept(text[start])) ++start;
  // The extra byte moves the terminating zero along.
  if (start > 0) std::memmove(text, text + start, end - start + 1);
  return text;
}

std::string TrimStr(std::string text) {
  size_t end = text.size();
  while (end > 0 && !IsKept(text[end - 1])) --end;
  size_t start = 0;
  while (start < end && !IsKept(text[start])) ++start;
  return text.substr(start, end - start);
}

}  // namespace karvel
