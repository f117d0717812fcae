#include "core/formats/text/line_reader.h"

#include <algorithm>
#include <cstring>

namespace karvel {

LineReader::LineReader(std::FILE* file, size_t maxPiece)
    : file_(file), maxPiece_(std::clamp<size_t>(maxPiece, 1, kLongestPiece)) {}

bool LineReader::Next(std::string& piece) {
  // The file is read by this reader alone: no lock per character, and the
  // piece is gathered on the stack and copied out once.
  char text[kLongestPiece];
  size_t size = 0;
  int c = 0;
  while (size < maxPiece_ && (c = getc_unlocked(file_)) != EOF) {
    if (c == '\r') {
      const int next = getc_unlocked(file_);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, file_);
      }
    }
    text[size++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  if (size == 0) {
    piece.clear();
    return false;
  }
  if (const void* zero = std::memchr(text, '\0', size)) size = static_cast<size_t>(static_cast<const char*>(zero) - text);
  piece.assign(text, size);
  return true;
}

}  // namespace karvel
