/*
 * Builds the text of every column as if all its boxes were empty, then writes for each file only
 * the stretches of it that belong to empty rows. OccupiedBoxes boils a file's box index down to
 * runs of occupied rows, and Write turns the gaps between those runs into pieces that point
 * straight into the column text. That text must therefore stay unchanged until the pieces are
 * flushed.
 */
#include "core/slice/stacking/empty_box_log.h"

#include <sys/uio.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/slice/stacking/stacking.h"

namespace karvel {
namespace {

std::string AxisText(const char* axis, double centre, double low, double high) {
  // With a one-letter axis the longest result is 59 characters (20 fixed, plus three numbers of at
  // most 13 such as -1.79769e+308), so nothing is cut off.
  char text[160];
  std::snprintf(text, sizeof text, ", %s = %g, %s1 = %g, %s2 = %g", axis, centre, axis, low, axis, high);
  return text;
}

}  // namespace

OccupiedBoxes::OccupiedBoxes(const BoxTraces& boxes) : firstColumn(boxes.firstColumn) {
  columnRuns.push_back(0);
  for (std::size_t c = boxes.firstColumn; c < boxes.endColumn; ++c) {
    const std::size_t i = c - boxes.firstColumn;
    for (std::size_t r = boxes.rowBegin[i]; r < boxes.rowEnd[i]; ++r) {
      if (boxes.Count(boxes.Slot(c, r)) == 0) continue;
      const auto row = static_cast<uint32_t>(r);
      // The size test keeps a run from growing across columns: columnRuns.back() is the number of
      // runs before this column. Occupied rows 0, 1 and 4 give the runs [0, 2) and [4, 5).
      if (runs.size() > columnRuns.back() && runs.back().second == row) ++runs.back().second;
      else runs.emplace_back(row, row + 1);
    }
    columnRuns.push_back(static_cast<uint32_t>(runs.size()));
  }
}

std::size_t OccupiedBoxes::Boxes() const {
  std::size_t boxes = 0;
  for (const auto& [first, end] : runs) boxes += end - first;
  return boxes;
}

std::string EmptyBoxSummaryLine(const std::string& file, std::size_t empty, std::size_t boxes) {
  return file + ": " + std::to_string(empty) + " of " + std::to_string(boxes) + " search boxes without traces\r\n";
}

EmptyBoxLog::EmptyBoxLog(const AxisBoxes& xs, const AxisBoxes& ys, std::size_t keptBytes)
    : kept_(xs.centre.size()), keptLimit_(keptBytes) {
  for (std::size_t c = 0; c < xs.centre.size(); ++c) {
    columnHead_.push_back("col = " + std::to_string(c) + ", row = ");
    xText_.push_back(AxisText("x", xs.centre[c], xs.low[c], xs.high[c]));
    columnBytes_.push_back(columnHead_.back().size() + xText_.back().size());
  }
  rowOffset_.push_back(0);
  for (std::size_t r = 0; r < ys.centre.size(); ++r) {
    rowHead_.push_back(std::to_string(r) + kTextLineEnd + "stack_count = 0");
    yText_.push_back(AxisText("y", ys.centre[r], ys.low[r], ys.high[r]) + kTextLineEnd);
    rowOffset_.push_back(rowOffset_.back() + rowHead_.back().size() + yText_.back().size());
  }
}

void EmptyBoxLog::Render(std::size_t c, std::string& text) const {
  const std::size_t rows = rowHead_.size();
  // The copies below are unchecked, so Offset must count exactly the four parts put for each row.
  text.resize(Offset(c, rows));
  char* at = text.data();
  auto put = [&at](const std::string& part) {
    std::memcpy(at, part.data(), part.size());
    at += part.size();
  };
  for (std::size_t r = 0; r < rows; ++r) {
    put(columnHead_[c]);
    put(rowHead_[r]);
    put(xText_[c]);
    put(yText_[r]);
  }
}

const std::string& EmptyBoxLog::Column(std::size_t c) {
  if (kept_[c]) return *kept_[c];
  const std::size_t bytes = Offset(c, rowHead_.size());
  // A column over the limit is not counted, so a shorter one later may still be kept. The scratch
  // text lasts only until the next column that is not kept.
  if (keptBytes_ + bytes > keptLimit_) {
    Render(c, scratch_);
    return scratch_;
  }
  auto text = std::make_unique<std::string>();
  Render(c, *text);
  keptBytes_ += bytes;
  kept_[c] = std::move(text);
  return *kept_[c];
}

void EmptyBoxLog::Write(const OccupiedBoxes& occupied, LogOutput& out) {
  const std::size_t rows = rowHead_.size();
  // The constructor always pushes a leading 0, so this cannot wrap below zero.
  const std::size_t reached = occupied.columnRuns.size() - 1;
  std::vector<iovec> pieces;
  pieces.reserve(IOV_MAX);
  auto flush = [&] {
    out.Write(pieces.data(), pieces.size());
    pieces.clear();
  };
  for (std::size_t c = 0; c < columnHead_.size() && !out.Failed(); ++c) {
    const std::string& text = Column(c);
    // The empty rows lie between the column's runs of occupied rows.
    std::size_t from = 0;
    auto emptyUpTo = [&](std::size_t to) {
      if (to > from) {
        // With 10 rows and the runs [2, 4) and [7, 8), the pieces cover rows 0 to 1, 4 to 6 and 8
        // to 9.
        pieces.push_back({const_cast<char*>(text.data()) + Offset(c, from), Offset(c, to) - Offset(c, from)});
        if (pieces.size() == IOV_MAX) flush();
      }
    };
    if (c >= occupied.firstColumn && c - occupied.firstColumn < reached) {
      const std::size_t i = c - occupied.firstColumn;
      for (uint32_t run = occupied.columnRuns[i]; run < occupied.columnRuns[i + 1]; ++run) {
        emptyUpTo(occupied.runs[run].first);
        from = occupied.runs[run].second;
      }
    }
    // Writes the rows after the last run, or the whole column when it has no runs.
    emptyUpTo(rows);
    // The scratch text is rendered afresh for the next column.
    if (&text == &scratch_) flush();
  }
  flush();
}

}  // namespace karvel
