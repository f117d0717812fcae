// The diagnostic log's lines for (column, row) boxes that hold no trace of
// the file in progress: "col = %d, row = %d" and "stack_count = %d, x = %g,
// x1 = %g, x2 = %g, y = %g, y1 = %g, y2 = %g", each ended by CR LF.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/slice/box_index.h"

namespace karvel {

class EmptyBoxLog {
 public:
  // The bounds of a column and of a row are the same in every line, so their
  // text is made once here.
  EmptyBoxLog(const AxisBoxes& xs, const AxisBoxes& ys);

  // Writes the two lines of every box b (column * rows + row) whose empty[b]
  // is set, columns outermost, then rows.
  void Write(const std::vector<uint8_t>& empty, std::FILE* log) const;

 private:
  std::vector<std::string> xText_;
  std::vector<std::string> yText_;
};

}  // namespace karvel
