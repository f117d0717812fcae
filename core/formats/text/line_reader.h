// Reads a text file in line pieces, as the HD parsers and the navigation
// files' readers count lines: a piece ends after a line end or when the
// longest piece is taken (a longer line thus gives several pieces, each
// counted as a line). A CR directly before an LF is dropped, so CR LF and LF
// files read alike; a piece ends at a zero byte as a C text would.
#pragma once

#include <cstdio>
#include <string>

namespace karvel {

class LineReader {
 public:
  // The HD files' pieces.
  static constexpr size_t kMaxPiece = 79;
  // No reader takes longer pieces.
  static constexpr size_t kLongestPiece = 256;

  // `maxPiece` is held to 1 .. kLongestPiece.
  explicit LineReader(std::FILE* file, size_t maxPiece = kMaxPiece);

  // The next piece, line end included when it has one; false at the end.
  bool Next(std::string& piece);

 private:
  std::FILE* file_;
  size_t maxPiece_;
};

}  // namespace karvel
