// Loads the used traces of one data file into the run as a grid of unsigned
// 16-bit samples (32768 is zero amplitude), and releases it again.
#pragma once

#include <functional>

#include "core/slice/job/slice_job.h"

namespace karvel {

enum class GridMode { kLoad, kRelease };

// Outcomes of GetGprDataAsGridU16.
enum class GprGridStatus {
  kDone,
  kNotLoaded,          // released before it was loaded
  kAlreadyLoaded,      // loaded again without a release
  kBadElementType,     // samples of no type the grid takes
  kUnknownFileType,    // a data file of no type the grid reads
  kNoStorage,          // no storage for the grid
  kTraceHeaderMisfit,  // trace header not a whole number of samples
  kNoTraceStorage,     // no storage for one trace
  kCannotOpen,         // the data file cannot be opened (or is not in the list)
  kReadError,
  kEndOfFile,      // the file ends before the last trace
  kFloatingPoint,  // floating-point samples
  kTooFewTraces,   // (fewer traces than grid columns; found before the load)
};

// kLoad reads traces first_trace .. first_trace + grid_cols - 1 of
// run.job.data_infilenames[fileIndex] into run.file.grid; kRelease frees the
// grid. A failed load leaves no grid.
//
// `alongside`, when given, is work that needs nothing the load writes: it is
// run once, on one of the threads reading the file, while the rest read. It
// is not run when the load fails before reading or the grid is empty.
GprGridStatus GetGprDataAsGridU16(GridMode mode, int fileIndex, SliceRun& run,
                                  const std::function<void()>& alongside = nullptr);

const char* Message(GprGridStatus status);

// Bytes of one sample of an element type, 0 for types the loader refuses.
int GridElementSize(int inputDatatype);

}  // namespace karvel
