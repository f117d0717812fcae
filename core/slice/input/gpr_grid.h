// Loads the used traces of one data file into the run as a grid of unsigned
// 16-bit samples (32768 is zero amplitude), and releases it again.
#pragma once

#include <functional>

#include "core/slice/job/slice_job.h"

namespace karvel {

enum GridMode { kGridLoad = 0, kGridRelease = 1 };

// Outcomes of GetGprDataAsGridU16; the numbers are the message table's rows.
enum GprGridStatus : int {
  kGprGridDone = 0,
  kGprGridNotLoaded = 1,          // released before it was loaded
  kGprGridAlreadyLoaded = 2,      // loaded again without a release
  kGprGridBadElementType = 3,     // samples of no type the grid takes
  kGprGridUnknownFileType = 4,    // a data file of no type the grid reads
  kGprGridNoStorage = 5,          // no storage for the grid
  kGprGridTraceHeaderMisfit = 6,  // trace header not a whole number of samples
  kGprGridNoTraceStorage = 7,     // no storage for one trace
  kGprGridCannotOpen = 8,         // the data file cannot be opened (or is not in the list)
  kGprGridReadError = 9,
  kGprGridEndOfFile = 10,         // the file ends before the last trace
  kGprGridFloatingPoint = 11,     // floating-point samples
  kGprGridTooFewTraces = 12,      // (fewer traces than grid columns; found before the load)
};

// Mode kGridLoad reads traces first_trace .. first_trace + grid_cols - 1 of
// run.job.data_infilenames[fileIndex] into run.file.grid; kGridRelease frees
// the grid.
// Returns a GprGridStatus. A failed load leaves no grid.
//
// `alongside`, when given, is work that needs nothing the load writes: it is
// run once, on one of the threads reading the file, while the rest read. It
// is not run when the load fails before reading or the grid is empty.
GprGridStatus GetGprDataAsGridU16(int mode, int fileIndex, SliceRun& run,
                                  const std::function<void()>& alongside = nullptr);

const char* GetGprDataAsGridU16Message(int status);

// Bytes of one sample of an element type, 0 for types the loader refuses.
int GridElementSize(int inputDatatype);

}  // namespace karvel
