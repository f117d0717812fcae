// Trace order reversal: a copy of a DZT, DT1 (with its HD info file) or
// SEG-Y data file whose traces stand in reverse order, with the headers
// that reversal changes brought up to date.
//
// ReverseTraceOrder never ends the program. Every outcome comes back to
// the caller: the message that was shown, the error flag (set on every
// failure, never cleared) and an exit status for callers that run it as a
// command (TraceFlipStatus). Messages appear in boxes titled "TraceFlip Error" (informational and
// success boxes included) and on `console`, as each format's steps say.
// The output is written under a temporary name and renamed into place only
// when complete: after a refusal or a failure no half file is left, and an
// existing file of the output's name is untouched.
#pragma once

#include <cstdio>
#include <string>

#include "core/report/reporter.h"

namespace karvel {

inline constexpr const char* kTraceFlipTitle = "TraceFlip Error";

// Outcomes of a reversal; the numbers are the exit statuses of the command
// that runs it.
enum TraceFlipStatus : int {
  kTraceFlipDone = 0,
  // Input and output name the same file (also two DT1 files whose HD info
  // files would be the same file).
  kTraceFlipSameName = 1,
  kTraceFlipUnidentified = 2,  // the input cannot be identified
  // DZT input or output cannot be opened; DT1 HD file cannot be read; SEG-Y
  // reel header cannot be read.
  kTraceFlipNoHeader = 5,
  // DZT header warning or error, or a header cannot be written or read
  // again; no trace data behind the headers; no copy block (a trace unit
  // larger than 32768 bytes).
  kTraceFlipBadHeader = 6,
  // DT1 or SEG-Y input or output cannot be opened, or the DT1 output HD file
  // or the SEG-Y reel header cannot be written; an I/O error during the copy
  // or while the output is completed (a full disk).
  kTraceFlipNoFile = 7,
  // The output size differs from the input size; the trace data are not a
  // whole number of traces (refused before copying).
  kTraceFlipSizeMismatch = 10,
  kTraceFlipUnknownFormat = 99,  // the storage format is not recognised
};

struct TraceFlipResult {
  TraceFlipStatus exit_status = kTraceFlipDone;
  // The text of the outcome (the failure message, or the transfer report
  // on success), as it was shown.
  std::string message;
};

// Writes `out_path` as `in_path` with its traces in reverse order; any
// existing file of that name is replaced. `error_flag` (may be null) is set
// to 1 on failure and never cleared. Progress dots and console messages go
// to `console`.
TraceFlipResult ReverseTraceOrder(const char* in_path, const char* out_path, int* error_flag, Reporter& reporter,
                                  std::FILE* console = stdout);

}  // namespace karvel
