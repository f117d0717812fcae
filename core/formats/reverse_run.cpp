#include "core/formats/reverse_run.h"

#include <utility>

#include "core/formats/text/string_printf.h"
#include "platform/files.h"

namespace karvel {

TraceFlipResult TraceFlipRun::Failure(TraceFlipStatus status, const std::string& text) {
  if (error_flag_) *error_flag_ = 1;
  return {status, text};
}

TraceFlipResult TraceFlipRun::FailInBox(TraceFlipStatus status, const std::string& text) {
  Box(text);
  return Failure(status, text);
}

TraceFlipResult TraceFlipRun::FailOnConsole(TraceFlipStatus status, const std::string& text) {
  Print(text);
  return Failure(status, text);
}

UniqueFile OpenTraceFlipStream(const char* name, const char* mode) {
  UniqueFile file = OpenUniqueFile(name, mode);
  if (file) std::setvbuf(file.get(), nullptr, _IOFBF, static_cast<size_t>(kTraceFlipBlockLimit));
  return file;
}

std::optional<TraceFlipResult> OpenTraceFlipStreams(TraceFlipRun& run, const char* kind, TraceFlipStatus status,
                                                    const char* out_mode, UniqueFile& in, TraceFlipOutput& out) {
  in = OpenTraceFlipStream(run.in_path(), "rb");
  if (!in)
    return run.FailInBox(status,
                         StringPrintf("\nTRACEFLIP: ERROR - Unable to open input %s file %s\n", kind, run.in_path()));
  out = std::make_unique<AtomicOutput>(run.out_path(), out_mode);
  if (out->is_open()) {
    std::setvbuf(out->file(), nullptr, _IOFBF, static_cast<size_t>(kTraceFlipBlockLimit));
  } else {
    out.reset();
    in.reset();
    return run.FailInBox(status,
                         StringPrintf("\nTRACEFLIP: ERROR - Unable to open output %s file %s\n", kind, run.out_path()));
  }
  return std::nullopt;
}

long long TraceFlipStreamSize(std::FILE* file) {
  const long long size = StreamSize(file);
  return SeekTo(file, 0) ? size : -1;
}

std::optional<TraceFlipResult> PrepareCopyBlock(TraceFlipRun& run, const TraceLayout& layout, CopyBlock& block) {
  // Headers with no trace behind them: nothing to reverse, which is not a
  // shortage of memory.
  if (layout.unit > 0 && layout.data == 0) {
    return run.FailInBox(kTraceFlipBadHeader,
                         StringPrintf("\nTRACEFLIP: ERROR - %s holds no traces to reverse.\n", run.in_path()));
  }
  if (!layout.WholeUnits()) {
    return run.FailInBox(kTraceFlipSizeMismatch,
                         StringPrintf("\nTRACEFLIP: ERROR - The trace data of %s are not a whole number of "
                                      "traces (the last trace is incomplete). No traces were reversed.\n",
                                      run.in_path()));
  }
  block = AllocateCopyBlock(layout);
  if (block.size == 0)
    return run.FailInBox(kTraceFlipBadHeader, "\nTRACEFLIP: ERROR - Unable to allocate temporary storage.");
  return std::nullopt;
}

namespace {

// How the output ended after the copy.
enum class TraceFlipEnd {
  kInPlace,       // complete, of the input's size, and renamed into place
  kIoError,       // a write, the flush or the rename failed (a full disk)
  kSizeMismatch,  // complete but not of the input's size
};

// Flushes the output, compares its size with the input's and renames it
// into place, after `companion` (a file that belongs with it, such as the
// DT1 info file; may be null). On any failure the temporary files are
// removed. `out` is released either way.
TraceFlipEnd FinishTraceFlipOutput(const TraceFlipRun& run, TraceFlipOutput& out, AtomicOutput* companion) {
  const TraceFlipOutput finished = std::move(out);
  std::FILE* file = finished->file();
  // Buffered bytes reach the disk here at the latest; a full disk is an I/O
  // error, not a size difference.
  if (std::fflush(file) != 0 || std::ferror(file)) return TraceFlipEnd::kIoError;
  const long long in_size = FileSize(run.in_path());
  if (in_size < 0 || StreamSize(file) != in_size) return TraceFlipEnd::kSizeMismatch;
  if (companion && !companion->Commit()) return TraceFlipEnd::kIoError;
  return finished->Commit() ? TraceFlipEnd::kInPlace : TraceFlipEnd::kIoError;
}

}  // namespace

TraceFlipResult EndTraceFlip(TraceFlipRun& run, UniqueFile& in, CopyBlock& block, TraceFlipOutput& out,
                             const ReverseCopyResult& copy, const TraceFlipEndTexts& texts, AtomicOutput* companion) {
  in.reset();
  block = {};
  const TraceFlipEnd end = copy.io_error ? TraceFlipEnd::kIoError : FinishTraceFlipOutput(run, out, companion);
  out.reset();
  if (end == TraceFlipEnd::kIoError) {
    const std::string text =
        StringPrintf("\nTRACEFLIP - ERROR: I/O error reported at chunk %d, trace %ld\n", copy.chunk, copy.units) +
        texts.io_warning;
    return texts.io_error_in_box ? run.FailInBox(kTraceFlipNoFile, text) : run.FailOnConsole(kTraceFlipNoFile, text);
  }
  if (end == TraceFlipEnd::kSizeMismatch) {
    return texts.size_mismatch_in_box ? run.FailInBox(kTraceFlipSizeMismatch, texts.size_mismatch)
                                      : run.FailOnConsole(kTraceFlipSizeMismatch, texts.size_mismatch);
  }
  const std::string report =
      StringPrintf("\nTRACEFLIP: %ld %s transferred to %s\n", copy.units, texts.units, run.out_path());
  if (texts.report_in_box) run.Box(report);
  else run.Print(report);
  return run.Succeed(report);
}

std::string ReversalLine(std::string_view in_path) {
  static constexpr std::string_view kFront = "\nTRACEFLIP: traces in ";
  static constexpr std::string_view kBack = " reversed\n";
  constexpr size_t kPathLimit = kReversalLineLimit - kFront.size() - kBack.size();
  if (in_path.size() > kPathLimit) in_path.remove_prefix(in_path.size() - kPathLimit);
  return std::string(kFront) + std::string(in_path) + std::string(kBack);
}

}  // namespace karvel
