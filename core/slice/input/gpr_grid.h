// Loads the used traces of one data file into the run as a grid of unsigned
// 16-bit samples (32768 is zero amplitude), and releases it again.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "core/formats/file_stream.h"
#include "core/slice/input/row_statistics.h"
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

// GetGprDataAsGridU16's load taken apart, so that its pieces can be read by
// whichever threads are free beside other work: Start, then Read each of
// Pieces() once (distinct pieces at the same time, from any threads), then
// Finish, which tells the load's outcome and leaves no grid when it failed.
class GridLoad {
 public:
  explicit GridLoad(SliceRun& run);
  ~GridLoad();
  GridLoad(const GridLoad&) = delete;
  GridLoad& operator=(const GridLoad&) = delete;

  // Checks the file's figures, sizes the grid and opens the file; a failure
  // is the load's outcome (nothing to read, no Finish needed).
  GprGridStatus Start(int fileIndex);
  std::size_t Pieces() const { return pieces_; }
  void Read(std::size_t piece);
  GprGridStatus Finish();

 private:
  GprGridStatus ReadTraces(std::size_t piece);

  SliceRun& run_;
  UniqueFile file_;
  bool direct_ = false;  // the file's bytes are the grid's
  std::size_t rows_ = 0;
  int64_t start_ = 0;  // the first trace's byte
  int64_t traceBytes_ = 0;
  int64_t groupBytes_ = 0;
  std::size_t bytes_ = 0;  // of the grid, read directly
  std::size_t piece_ = 0;  // bytes of a piece read directly, else traces
  std::size_t pieces_ = 0;
  std::vector<GprGridStatus> status_;  // of each piece
  RowStatistics* figures_ = nullptr;   // gathered while reading, when asked for
  std::mutex merge_;
  std::atomic<bool> figuresLost_{false};
};

// Bytes of one sample of an element type, 0 for types the loader refuses.
int GridElementSize(int inputDatatype);

}  // namespace karvel
