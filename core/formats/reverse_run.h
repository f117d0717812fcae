// What the format steps of one trace reversal share: the names, the
// reporting of outcomes, stream opening, block sizing and the texts that
// name the reversal.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/file_stream.h"
#include "core/formats/reverse_copy.h"
#include "core/formats/reverse_trace_order.h"
#include "platform/atomic_output.h"

namespace karvel {

class TraceFlipRun {
 public:
  TraceFlipRun(const char* in_path, const char* out_path, int* error_flag, Reporter& reporter,
               std::FILE* console)
      : in_path_(in_path), out_path_(out_path), error_flag_(error_flag), reporter_(reporter), console_(console) {}

  const char* in_path() const { return in_path_; }
  const char* out_path() const { return out_path_; }
  std::FILE* console() const { return console_; }

  // A box titled "TraceFlip Error" with an OK button, and a console text.
  void Box(const std::string& text) { reporter_.Message(text, kTraceFlipTitle); }
  void Print(const std::string& text) {
    std::fputs(text.c_str(), console_);
    std::fflush(console_);
  }

  // A failure shown in a box or on the console; sets the error flag.
  TraceFlipResult FailInBox(TraceFlipStatus status, const std::string& text);
  TraceFlipResult FailOnConsole(TraceFlipStatus status, const std::string& text);
  TraceFlipResult Succeed(const std::string& text) { return {kTraceFlipDone, text}; }

 private:
  TraceFlipResult Failure(TraceFlipStatus status, const std::string& text);

  const char* in_path_;
  const char* out_path_;
  int* error_flag_;
  Reporter& reporter_;
  std::FILE* console_;
};

// Opens a data file with a fully buffered stream of kTraceFlipBlockLimit bytes.
UniqueFile OpenTraceFlipStream(const char* name, const char* mode);

// The output of a reversal: written under a temporary name beside out_path
// and renamed into place only when complete, so a refused or failed
// reversal leaves an existing file of that name untouched and no half file.
using TraceFlipOutput = std::unique_ptr<AtomicOutput>;

// Opens the input for reading through OpenTraceFlipStream, and the output
// with `out_mode` and the same stream buffer; or the failure to report in a
// box with `status`, naming the file that could not be opened as a `kind`
// ("DZT", "DT1", "SGY") file. The input is closed again when the output
// cannot be opened.
std::optional<TraceFlipResult> OpenTraceFlipStreams(TraceFlipRun& run, const char* kind, TraceFlipStatus status,
                                                    const char* out_mode, UniqueFile& in, TraceFlipOutput& out);

// How a format words and shows the end of its reversal; each format keeps
// the texts and the channel (box or console) its users know.
struct TraceFlipEndTexts {
  const char* io_warning;     // follows "... I/O error reported at chunk %d, trace %ld\n"
  bool io_error_in_box;
  const char* size_mismatch;  // the whole text
  bool size_mismatch_in_box;
  const char* units;          // "traces" in "%ld traces transferred to %s"
  bool report_in_box;
};

// The last step of every reversal, after the traces were copied: closes the
// input and gives back the copy block, finishes the output (flushed,
// compared in size with the input, renamed into place after `companion`, a
// file that belongs with it such as the DT1 info file; on any failure the
// temporary files are removed) and reports the I/O error (kTraceFlipNoFile),
// the size difference (kTraceFlipSizeMismatch) or the number of units
// transferred.
TraceFlipResult EndTraceFlip(TraceFlipRun& run, UniqueFile& in, CopyBlock& block, TraceFlipOutput& out,
                             const ReverseCopyResult& copy, const TraceFlipEndTexts& texts,
                             AtomicOutput* companion = nullptr);

// Size of the open stream, leaving its position at the start; -1 when it
// cannot be told.
long long TraceFlipStreamSize(std::FILE* file);

// The copy block for `layout`, or the failure to report in a box: trace data
// that are not a whole number of units (a truncated last trace would shift
// every unit read from the end) are refused with kTraceFlipSizeMismatch
// before anything is copied; no trace data at all (a file of headers only)
// and no block of at least one unit give kTraceFlipBadHeader.
std::optional<TraceFlipResult> PrepareCopyBlock(TraceFlipRun& run, const TraceLayout& layout, CopyBlock& block);

// "\nTRACEFLIP: traces in %s reversed\n" filled with `in_path`, at most
// kReversalLineLimit characters: a longer path keeps its last characters,
// which name the file.
inline constexpr size_t kReversalLineLimit = 239;
std::string ReversalLine(std::string_view in_path);

// The steps of each storage format, after the input has been identified.
TraceFlipResult ReverseDzt(TraceFlipRun& run);
TraceFlipResult ReverseDt1(TraceFlipRun& run);
TraceFlipResult ReverseSegy(TraceFlipRun& run);

}  // namespace karvel
