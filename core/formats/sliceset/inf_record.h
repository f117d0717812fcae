// What a slice set's INF file says about its run: the job's names and
// values, the volume's extents, the results and the cells it lists. The run
// fills it; the cell lists are asked for cell by cell, so the volume is
// never copied.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace karvel {

// Whether the cell at column, row and layer (from 0) is listed.
using InfListedCell = std::function<bool(int column, int row, int layer)>;

struct InfRecord {
  double version = 0;  // of the slice engine, printed "%4.2f"
  std::string buildDate;
  std::string buildTime;
  int numFiles = 0;
  std::vector<std::string> inputFiles;
  // The output names as printed; an empty one has no line.
  std::string infName;
  std::string txtTemplate;
  std::string pcxTemplate;
  bool overwriteProtect = false;

  // X, Y and Z in that order.
  double first[3] = {};
  double last[3] = {};
  int counts[3] = {};
  double cell[3] = {};
  double box[3] = {};

  int ampMethod = 0;  // 0 as they are, 1 absolute value, 2 square, 3 inst. amplitude, 4 inst. power
  double startTime = 0;
  bool envelope = false;
  int sliceDir = 2;  // the slice axis: 0 X, 1 Y, 2 Z; no windows otherwise

  double minAmp = 0;
  double maxAmp = 0;
  bool expanded = false;

  int emptyCells = 0;  // listed by `empty` when above 0
  InfListedCell empty;
  // Cells filled between lines: the algorithm, the count per slice (no list
  // when empty) and the cells themselves (no list when unset).
  std::string interpolation;
  std::vector<int64_t> filledPerSlice;
  InfListedCell filled;

  // Lines after everything else, without their line ends.
  std::vector<std::string> extraLines;
};

}  // namespace karvel
