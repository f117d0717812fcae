/*
 * Joins base, padded number and extension without separators; 7 becomes "07" while 123 keeps all
 * three digits.
 */
#include "core/formats/sliceset/slice_file_name.h"

#include <cstdio>

namespace karvel {

std::string SliceFileName(std::string_view base, int number, std::string_view extension) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", number);
  std::string name(base);
  name += digits;
  name += extension;
  return name;
}

}  // namespace karvel
