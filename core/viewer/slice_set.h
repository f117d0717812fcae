// A set of slice files as a slice run leaves them: the INF file and one TXT
// file per slice. Read back for viewing, drawing and exporting.
//
// ReadSliceSet returns kSliceSetRead on success and otherwise another
// SliceSetStatus; the set is left untouched on failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/formats/sliceset/slice_grid.h"

namespace karvel {

struct SliceSet {
  int direction = 2;              // the slice axis: 0 X, 1 Y, 2 Z
  std::string name;               // base name of the slice files ("DEMO" for DEMO01.TXT)
  std::vector<SliceGrid> slices;  // all of the grid the INF file gives
  std::vector<double> from;       // each slice's extent along the slice axis
  std::vector<double> to;
  double low = 0;  // over every slice
  double high = 0;
  // Centre of cell (0, 0) and the distance between cell centres along the
  // slices' column and row coordinates (metres; ns along time), from the
  // INF file.
  double originAcross = 0;
  double originAlong = 0;
  double cellAcross = 0;
  double cellAlong = 0;
  // How the run turned stacked traces into cell values, as the INF file
  // words it ("SQUARE", "(as they are)"); empty when it does not say.
  std::string amplitudeMethod;
  bool expanded = false;  // the values were stretched to 0..65535 before the division by 8
  // The velocity model the slices are read in depth by (m/ns, as the job
  // gave it), and each horizontal slice's depth window (m below time zero);
  // empty for a set read in time only.
  std::string velocity;
  std::vector<double> depthFrom;
  std::vector<double> depthTo;

  int SliceCount() const { return static_cast<int>(slices.size()); }
  int Columns() const { return slices.empty() ? 0 : slices[0].columns; }
  int Rows() const { return slices.empty() ? 0 : slices[0].rows; }

  // Names of the slice axis and of the slices' column and row coordinates
  // ("X", "Y" or "Z").
  const char* AxisName() const;
  const char* AcrossName() const;
  const char* AlongName() const;
};

enum SliceSetStatus : int {
  kSliceSetRead = 0,
  kSliceSetNoInf = 1,       // the INF file cannot be read
  kSliceSetNotInf = 2,      // it lacks or garbles what a slice run writes
  kSliceSetNoSlice = 3,     // a TXT file of the set cannot be read
  kSliceSetBadSlice = 4,    // a TXT file is not a full grid
  kSliceSetMixedGrids = 5,  // a TXT file holds more or fewer cells than the INF gives
  kSliceSetBadExtent = 6,   // a TXT file's coordinates are not the INF's extent
  kSliceSetMixedRuns = 7,   // the INF's record names other TXT files than those present
};

// Reads the INF file `infName` (a program file name) and every TXT file it
// lists, with the empty cells the INF file lists flagged. The TXT files are
// looked for beside the INF file under the last component of its template,
// so a set copied elsewhere is read whole and a name in the INF file cannot
// send reads to another folder. An INF file that records its run (its size
// and checksum of each TXT file) is read only with the very files its run
// wrote. On failure `reason`, when given, says what is
// missing or inconsistent ("GRID03.TXT is missing").
SliceSetStatus ReadSliceSet(const std::string& infName, SliceSet& set, std::string* reason = nullptr);
const char* ReadSliceSetMessage(int status);

// Reads one TXT slice file (a program file name) whose lines hold two
// coordinates and a value; `firstVariesFastest` tells which coordinate
// changes from line to line. False when it cannot be read or is not a full
// grid; `grid` is then unchanged. No cell is flagged empty.
bool ReadSliceGrid(const std::string& name, SliceGrid& grid, bool firstVariesFastest = true);

}  // namespace karvel
