// The diagnostic log's lines for (column, row) boxes that hold no trace of
// the file in progress: "col = %d, row = %d" and "stack_count = %d, x = %g,
// x1 = %g, x2 = %g, y = %g, y1 = %g, y2 = %g", each ended by CR LF.
//
// The lines of a box are the same for every file, so a column's lines are
// rendered once per run and each file's empty boxes are written as runs of
// that text, gathered into few large writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/slice/stacking/box_index.h"
#include "core/slice/log/slice_log.h"

namespace karvel {

// The boxes of one file that hold traces, as runs of rows per column: the
// runs of column firstColumn + i are runs[columnRuns[i]] .. runs[columnRuns[i + 1] - 1],
// each [first row, end row). Every other box is empty.
struct OccupiedBoxes {
  std::size_t firstColumn = 0;
  std::vector<uint32_t> columnRuns;
  std::vector<std::pair<uint32_t, uint32_t>> runs;

  explicit OccupiedBoxes(const BoxTraces& boxes);
  std::size_t Bytes() const { return columnRuns.size() * sizeof(uint32_t) + runs.size() * sizeof(runs[0]); }
  std::size_t Boxes() const;  // boxes that hold traces
};

// The summary log's line for a file: "NAME: EMPTY of BOXES search boxes
// without traces", ended by CR LF.
std::string EmptyBoxSummaryLine(const std::string& file, std::size_t empty, std::size_t boxes);

inline constexpr std::size_t kEmptyBoxLogKeptBytes = std::size_t{64} << 20;

class EmptyBoxLog {
 public:
  // The bounds of a column and of a row are the same in every line, so their
  // text is made once here.
  // Column texts are kept for later files up to `keptBytes` in all; the
  // others are rendered again for every file.
  EmptyBoxLog(const AxisBoxes& xs, const AxisBoxes& ys, std::size_t keptBytes = kEmptyBoxLogKeptBytes);

  // Writes the two lines of every box not in `occupied`, columns outermost,
  // then rows. Called on one thread at a time (it keeps rendered columns).
  void Write(const OccupiedBoxes& occupied, LogOutput& out);

 private:
  // The lines of every row of column c, rendered into `text`.
  void Render(std::size_t c, std::string& text) const;
  // Offset of row r's lines in the text of column c.
  std::size_t Offset(std::size_t c, std::size_t r) const { return r * columnBytes_[c] + rowOffset_[r]; }
  // The text of column c: kept from an earlier file, or rendered now (into
  // the scratch text once the kept texts reach their limit).
  const std::string& Column(std::size_t c);

  std::vector<std::string> columnHead_;  // "col = C, row = "
  std::vector<std::string> xText_;       // ", x = .., x1 = .., x2 = .."
  std::vector<std::string> rowHead_;     // "R\r\nstack_count = 0"
  std::vector<std::string> yText_;       // ", y = .., y1 = .., y2 = ..\r\n"
  std::vector<std::size_t> columnBytes_;  // bytes of the column's parts of a line pair
  std::vector<std::size_t> rowOffset_;    // running sum of the rows' parts, rows + 1 entries
  std::vector<std::unique_ptr<std::string>> kept_;
  std::size_t keptLimit_;
  std::size_t keptBytes_ = 0;
  std::string scratch_;
};

}  // namespace karvel
