/*
 * Builds the closing text of a slice run as one string that grows step by step. Tie lines and the
 * clipping count come first and need no grid. One pass over the volume then tallies, for each
 * slice along the slice direction, the cells with data and those too small to show, and the
 * tallies sort slices into two lists that SliceList shortens to ranges.
 */
#include "core/slice/log/slice_summary.h"

#include <vector>

namespace karvel {
namespace {

// "3, 5-10" for slices 3, 5, 6, ..., 10 (numbered from 1).
std::string SliceList(const std::vector<int>& slices) {
  std::string text;
  for (std::size_t i = 0; i < slices.size();) {
    // Runs are found only in ascending input without repeats, which the caller's rising loop
    // gives; a pair such as 5, 6 becomes "5-6".
    std::size_t last = i;
    while (last + 1 < slices.size() && slices[last + 1] == slices[last] + 1) ++last;
    text += (text.empty() ? "" : ", ") + std::to_string(slices[i]);
    if (last > i) text += "-" + std::to_string(slices[last]);
    i = last + 1;
  }
  return text;
}

}  // namespace

std::string SliceRunWarnings(const SliceRun& run) {
  const SliceJob& job = run.job;
  std::string warnings;
  // The tie-levelling gains lead the summary: the user checks them first.
  for (const std::string& line : run.results.tie_summary) warnings += line + "\n";
  if (run.results.clipped_samples > 0) {
    warnings += "Tomogrid WARNING: " + std::to_string(run.results.clipped_samples) +
                " processed samples did not fit the 16-bit range and were clipped.\n";
  }
  const std::size_t cells = CellCount(job);
  // Both arrays are indexed by cell below, so a size mismatch ends here, keeping the lines
  // gathered so far.
  if (cells == 0 || run.volume.size() != cells || run.cell_info.size() != cells) return warnings;

  // A Y slice's TXT values are the volume value divided by 8 and truncated;
  // the others print it divided by 8, which is 0 only for 0.
  const uint16_t zeroBelow = job.slice_dir == 1 ? 8 : 1;
  const int counts[3] = {job.X_columns, job.Y_rows, job.Z_layers};
  // An out-of-range direction falls back to Z, keeping counts[axis] and at[axis] within bounds.
  const int axis = job.slice_dir >= 0 && job.slice_dir <= 2 ? job.slice_dir : 2;
  std::vector<long long> filled(static_cast<std::size_t>(counts[axis]), 0), zeros(filled.size(), 0);
  for (int c = 0; c < job.X_columns; ++c) {
    for (int r = 0; r < job.Y_rows; ++r) {
      for (int k = 0; k < job.Z_layers; ++k) {
        const std::size_t i = CellIndex(job, c, r, k);
        // Empty cells enter neither tally, so a slice without data lands in neither list.
        if (run.cell_info[i].count <= 0) continue;
        const int at[3] = {c, r, k};
        // With axis 1, cell (4, 2, 7) counts toward index 2, reported as slice 3.
        const auto slice = static_cast<std::size_t>(at[axis]);
        ++filled[slice];
        if (run.volume[i] < zeroBelow) ++zeros[slice];
      }
    }
  }
  std::vector<int> allZero, mostlyZero;
  for (std::size_t s = 0; s < filled.size(); ++s) {
    // Of 10 filled cells, 10 zeros means all, 6 means mostly, and exactly 5 gives no warning.
    if (filled[s] > 0 && zeros[s] == filled[s]) allZero.push_back(static_cast<int>(s) + 1);
    else if (2 * zeros[s] > filled[s]) mostlyZero.push_back(static_cast<int>(s) + 1);
  }
  if (allZero.empty() && mostlyZero.empty()) return warnings;
  const std::string of = " of " + std::to_string(filled.size());
  if (!allZero.empty()) {
    warnings += "Tomogrid WARNING: slice" + std::string(allZero.size() > 1 ? "s " : " ") + SliceList(allZero) + of +
                (allZero.size() > 1 ? " are" : " is") + " all zeros.\n";
  }
  if (!mostlyZero.empty()) {
    warnings += "Tomogrid WARNING: more than half of the cells of slice" + std::string(mostlyZero.size() > 1 ? "s " : " ") +
                SliceList(mostlyZero) + of + " round to 0.\n";
  }
  warnings += "The amplitudes are too weak for the slice files: add a gain before slicing (for example processing = "
              "gain:type=power,exponent=1 or gain:type=agc,window=20), or expand the values.\n";
  return warnings;
}

}  // namespace karvel
