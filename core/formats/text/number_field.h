// Strict parsers of numbers typed into a field or written as a value:
// leading and trailing blanks allowed, nothing else.
#pragma once

#include <string>

namespace karvel {

// False when the text is not a decimal integer that fits an int.
bool ParseIntField(const std::string& text, int& value);
// False when the text is not a finite real in decimal notation.
bool ParseRealField(const std::string& text, double& value);
// As ParseRealField, and false when the value is beyond the float range.
bool ParseFloatField(const std::string& text, float& value);

}  // namespace karvel
