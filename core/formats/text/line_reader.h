// Reads a text file the way the HD parsers count lines: in pieces of at most
// 79 characters, each piece ending after a line end or when 79 characters
// are taken (a longer line thus gives several pieces, each counted as a
// line). A CR directly before an LF is dropped, so CR LF and LF files read
// alike; a piece ends at a zero byte as a C text would.
#pragma once

#include <cstdio>
#include <string>

namespace karvel {

class LineReader {
 public:
  static constexpr size_t kMaxPiece = 79;

  explicit LineReader(std::FILE* file) : file_(file) {}

  // The next piece, line end included when it has one; false at the end.
  bool Next(std::string& piece);

 private:
  std::FILE* file_;
};

}  // namespace karvel
