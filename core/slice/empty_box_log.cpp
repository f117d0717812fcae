/*
 * Turns the bounds of each column and row into text once, then joins those pieces for each empty
 * box in a buffer that goes to the log in large blocks.
 */
#include "core/slice/empty_box_log.h"

#include "core/slice/stacking.h"

namespace karvel {
namespace {

std::string AxisText(const char* axis, double centre, double low, double high) {
  // %g yields at most 13 characters here, as in -1.79769e+308, so three values fit with short axis
  // names.
  char text[160];
  std::snprintf(text, sizeof text, ", %s = %g, %s1 = %g, %s2 = %g", axis, centre, axis, low, axis, high);
  return text;
}

}  // namespace

EmptyBoxLog::EmptyBoxLog(const AxisBoxes& xs, const AxisBoxes& ys) {
  for (std::size_t c = 0; c < xs.centre.size(); ++c) xText_.push_back(AxisText("x", xs.centre[c], xs.low[c], xs.high[c]));
  for (std::size_t r = 0; r < ys.centre.size(); ++r) yText_.push_back(AxisText("y", ys.centre[r], ys.low[r], ys.high[r]));
}

void EmptyBoxLog::Write(const std::vector<uint8_t>& empty, std::FILE* log) const {
  constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
  std::string buffer;
  // The size is checked after each box, so the spare 512 bytes take the last box's lines without
  // regrowth.
  buffer.reserve(kFlushBytes + 512);
  const std::size_t rows = yText_.size();
  for (std::size_t c = 0; c < xText_.size(); ++c) {
    const std::string column = "col = " + std::to_string(c) + ", row = ";
    for (std::size_t r = 0; r < rows; ++r) {
      // With 3 rows, column 2, row 1 is box 7; boxes past the end of `empty` are skipped.
      if (c * rows + r >= empty.size() || !empty[c * rows + r]) continue;
      buffer += column;
      buffer += std::to_string(r);
      buffer += kTextLineEnd;
      buffer += "stack_count = 0";
      buffer += xText_[c];
      buffer += yText_[r];
      buffer += kTextLineEnd;
      if (buffer.size() >= kFlushBytes) {
        std::fwrite(buffer.data(), 1, buffer.size(), log);
        buffer.clear();
      }
    }
  }
  std::fwrite(buffer.data(), 1, buffer.size(), log);
}

}  // namespace karvel
