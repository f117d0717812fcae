#include "core/formats/line_reader.h"

namespace karvel {

bool LineReader::Next(std::string& piece) {
  piece.clear();
  piece.reserve(kMaxPiece);
  // The file is read by this reader alone: no lock per character.
  int c = 0;
  while (piece.size() < kMaxPiece && (c = getc_unlocked(file_)) != EOF) {
    if (c == '\r') {
      const int next = getc_unlocked(file_);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, file_);
      }
    }
    piece += static_cast<char>(c);
    if (c == '\n') break;
  }
  if (piece.empty()) return false;
  if (const size_t zero = piece.find('\0'); zero != std::string::npos) piece.resize(zero);
  return true;
}

}  // namespace karvel
