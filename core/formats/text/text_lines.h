// Reading text files line by line as the slice job's readers do: a line
// longer than the buffer is delivered in pieces, each piece counting as a
// line, and a carriage return right before a line feed is dropped (text
// mode), so files with CR LF line ends read the same as with LF.
#pragma once

#include <cstdio>
#include <string>

namespace karvel {

// Reads the next piece of at most `maxChars` characters; the line feed that
// ends a line belongs to its piece. False when the file has no more characters.
bool ReadLinePiece(std::FILE* file, std::string& piece, std::size_t maxChars);

// Leading integer of a text: white space skipped, optional sign, decimal
// digits, stopping at the first other character; 0 when there are no digits.
// Values beyond the 32-bit range are clamped to it.
int ParseLeadingInt(const char* text);

// Leading real of a text in decimal notation (optional sign, digits with an
// optional decimal point, optional exponent), white space skipped first;
// 0 when the text does not start with a number.
double ParseLeadingReal(const char* text);

}  // namespace karvel
