// Trimming of the texts read from HD files, SEG-Y cards and XYZ files.
#pragma once

#include <string>

namespace karvel {

// Removes, in place, every byte from the end and then from the start whose
// value as a signed 8-bit number is below 33 or above 126 (blanks, tabs, line
// ends, other controls and every byte of 128 or more). Interior characters
// are kept. Returns `text`; a null pointer is returned as it is.
char* TrimStr(char* text);

// The same trim on a copy.
std::string TrimStr(std::string text);

}  // namespace karvel
