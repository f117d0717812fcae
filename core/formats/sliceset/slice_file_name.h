// Names of the files of a slice set: the set's base name, the slice number
// (from 1) with at least two digits, and an extension ("DEMO", 3, ".TXT"
// gives "DEMO03.TXT").
#pragma once

#include <string>
#include <string_view>

namespace karvel {

std::string SliceFileName(std::string_view base, int number, std::string_view extension);

}  // namespace karvel
