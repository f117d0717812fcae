// Stack and place for the file in progress: for every (column, row) of the
// volume, the used traces whose position lies in the box's horizontal search
// box are averaged, turned into an amplitude measure (and optionally its
// envelope), and every sample is added into the layers whose time box holds
// it. A (column, row) whose box holds no trace gets two lines in the
// diagnostic log instead.
//
// The engine finds each box's traces through a sorted index of the box bounds
// instead of testing every trace against every box, applies the same box test
// to the candidates, sums a box's traces from running sums when boxes are
// wide, and spreads the (column, row) pairs over every core. Each cell still
// receives its additions in sample order, and every stacked sum is an exact
// integer, so the single-precision cell sums, the log and every output byte
// are those of the plain loop over all boxes and all traces.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "core/slice/job/generate_slices_status.h"
#include "core/slice/job/slice_job.h"
#include "core/slice/log/slice_log.h"

namespace karvel {

// A stacking step: returns GenerateSlicesStatus::kDone, GenerateSlicesStatus::kNoTraceStorage
// or GenerateSlicesStatus::kEnvelopeFailed. Its log lines go to `log`, written at
// once or queued.
using StackFileFn = std::function<GenerateSlicesStatus(SliceRun& run, SliceLog& log)>;

// Pieces of other work done by the stacking threads: task(i) for every i
// below count, each once.
struct SideWork {
  std::size_t count = 0;
  std::function<void(std::size_t)> task;
};

struct StackOptions {
  unsigned threads = 0;  // 0: ParallelThreads(), the CPUs the process may use
};

// The engine's stacking step for the files of one run. It keeps its work
// storage (box index, running sums, log texts) from one file to the next, so
// use one stacker per run.
class SliceStacker {
 public:
  explicit SliceStacker(StackOptions options = {});
  ~SliceStacker();
  SliceStacker(const SliceStacker&) = delete;
  SliceStacker& operator=(const SliceStacker&) = delete;

  // Reads the job's geometry and options, the file's grid and trace positions; adds into
  // cell_info; queues the file's log lines on `log`. The stacking threads
  // take the tasks of `side` (when given) before boxes, handed out in their
  // order (the caller does those left when there are no boxes; a step that
  // fails before stacking leaves them undone); they must not touch the run.
  GenerateSlicesStatus operator()(SliceRun& run, SliceLog& log, const SideWork& side = {});

  // Indexes the boxes of the file in progress from its trace positions
  // alone, on the calling thread, so that it can be done while the file's
  // grid is read; the next stacking step then uses that index instead of
  // building one. Without memory for it, the stacking step builds it (and
  // reports the lack).
  void IndexBoxes(const SliceRun& run) noexcept;

  // The same for the file after the one in progress (`next` holds its trace
  // positions), while the present one is stacked: kept aside until
  // TakeIndexAhead makes it the index of the next stacking step. Returns
  // false without memory for it.
  bool IndexBoxesAhead(const SliceRun& next) noexcept;
  void TakeIndexAhead();

  // Removes the background of the file in progress (see RemoveBackground)
  // for the next stacking step, which sums values exactly: rows that stay
  // within 0..65535 once shifted are left as read, and the stacking step
  // takes their shift off its sums instead of the grid taking it off every
  // value; the other rows are shifted in the grid.
  void RemoveBackground(SliceRun& run);

 private:
  struct Workspace;
  StackOptions options_;
  std::unique_ptr<Workspace> workspace_;
};

// Line end of the program's text files (slice files, INF file, log).
inline constexpr const char* kTextLineEnd = "\r\n";

}  // namespace karvel
