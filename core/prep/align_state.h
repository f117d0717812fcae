// The state of Align Profiles that lives for the whole program run, outside
// the form, shared by every opening of it.
#pragma once

#include <array>

namespace karvel {

// File numbers that range mode can handle: 0 to 999.
inline constexpr int kCopyTableSize = 1000;

struct AlignState {
  // Lowest and highest file number of the latest selection (the lowest
  // starts at 10000 once a selection starts).
  int lowest_number = 0;
  int highest_number = 0;
  // lowest_number of the selection made in the first cycle.
  int first_cycle_lowest = 0;
  // Files handled by Run since the form was opened or reset.
  int files_processed = 0;
  // True when Run writes into the output folder, false when it overwrites
  // the input files.
  bool to_output_folder = false;
  // Range mode, by file number: 1 to copy the file unchanged, 0 to reverse it.
  std::array<int, kCopyTableSize> copy_unchanged = {};
};

// Whether the file numbers first to last all have an entry in
// copy_unchanged; an empty range (first > last) needs none.
inline bool InCopyTable(int first, int last) {
  return first > last || (first >= 0 && last < kCopyTableSize);
}

}  // namespace karvel
