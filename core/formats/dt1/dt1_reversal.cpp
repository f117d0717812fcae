// Trace reversal of an S&S DT1 file: a new HD info file with the positions
// swapped, the step negated and the reversal added to the history, then the
// traces in reverse order, renumbered from 0.
#include <string>

#include "core/formats/byte_order.h"
#include "core/formats/dt1/dt1_info_name.h"
#include "core/formats/reverse_run.h"
#include "core/formats/dt1/hd_file.h"
#include "core/formats/text/string_printf.h"
#include "platform/atomic_output.h"
#include "platform/files.h"

namespace karvel {
namespace {

constexpr long long kTraceHeaderBytes = 128;
constexpr size_t kTraceNumber = 0;      // f32
constexpr size_t kAuxTraceNumber = 24;  // f32, equal to the trace number

// The values of the reversed file's HD file: the positions swapped, the step
// negated, `history` as the processing history and the reversed data file
// named as the source.
SurveyHeaderValues ReversedValues(const SsHdInfo& hd, const std::string& history, const char* out_path) {
  SurveyHeaderValues values = HeaderValuesOf(hd);
  values.start_pos = hd.final_pos;
  values.final_pos = hd.start_pos;
  values.step_size = -hd.step_size;
  values.proc_hist = history.c_str();
  values.source_file = out_path;
  return values;
}

}  // namespace

TraceFlipResult ReverseDt1(TraceFlipRun& run) {
  // The HD names are looked up through the path resolver, which ignores
  // case, so an info file named ".HD" is found as well.
  const std::string in_hd = Dt1InfoFileName(run.in_path(), ".hd");
  const std::string out_hd = Dt1InfoFileName(run.out_path(), ".hd");
  // Two data names can share an info file name ("a.1.DT1" and "a.2.DT1");
  // writing the output's would replace the input's.
  if (SameFile(run.in_path(), out_hd)) {
    return run.FailInBox(kTraceFlipSameName, StringPrintf("\nTRACEFLIP: ERROR - Output HD file %s must be different "
                                                          "from the input file %s.",
                                                          out_hd.c_str(), run.in_path()));
  }
  if (SameFile(in_hd, out_hd)) {
    return run.FailInBox(kTraceFlipSameName,
                         StringPrintf("\nTRACEFLIP: ERROR - Output HD file %s must be different from input HD "
                                      "file %s.",
                                      out_hd.c_str(), in_hd.c_str()));
  }
  SsHdInfo hd;
  InitSsHdInfo(&hd);
  if (const GetSsHdFileStatus status = GetSsHdFile(&hd, in_hd.c_str()); status != kGetSsHdRead)
    return run.FailInBox(kTraceFlipNoHeader, StringPrintf("\n%s\n", GetSsHdFileMessage(status)));

  UniqueFile in;
  TraceFlipOutput out;
  if (auto failure = OpenTraceFlipStreams(run, "DT1", kTraceFlipNoFile, "wb", in, out)) return *failure;

  TraceLayout layout;
  layout.unit = kTraceHeaderBytes + 2LL * hd.num_samples;
  layout.front = 0;
  layout.data = TraceFlipStreamSize(in.get());
  CopyBlock block;
  if (auto failure = PrepareCopyBlock(run, layout, block)) return *failure;

  // The info file is written now, under a temporary name of its own, and
  // moved into place together with the data file: a reversal that fails
  // later leaves the older pair of files as it was.
  AtomicOutput staged_hd(out_hd, "wb");
  const std::string history = hd.proc_hist + ReversalLine(run.in_path());
  // A data file without its info file cannot be read again, so a failed
  // write is reported rather than passed over.
  const SaveSsHdFileStatus hd_status =
      !staged_hd.is_open()
          ? kSaveSsHdNotCreated
          : SaveSsHdFile(ReversedValues(hd, history, run.out_path()), staged_hd.staging_path().c_str());
  if (hd_status != kSaveSsHdWritten) {
    in.reset();
    out.reset();
    return run.FailInBox(kTraceFlipNoFile, StringPrintf("\n%s\n", SaveSsHdFileMessage(hd_status)));
  }

  run.Box("TRACEFLIP: Reversing scan order ");
  const UnitUpdate renumber = [](std::span<uint8_t> trace, long index) {
    StoreF32LE(trace, kTraceNumber, static_cast<float>(index));
    StoreF32LE(trace, kAuxTraceNumber, static_cast<float>(index));
  };
  const ReverseCopyResult copy = ReverseCopy(in.get(), out->file(), layout, block, renumber, run.console());
  static constexpr TraceFlipEndTexts kEndTexts = {
      "     WARNING: Reverse operation may not be complete!", true,
      "\nTRACEFLIP - ERROR: Sizes of input and output files do not match.\n"
      "    WARNING: Reverse operation may not be complete!\n",
      false, "traces", false};
  return EndTraceFlip(run, in, block, out, copy, kEndTexts, &staged_hd);
}

}  // namespace karvel
