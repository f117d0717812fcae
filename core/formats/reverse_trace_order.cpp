/*
 * Checks a request to reverse a data file and hands it to the steps of the input's storage format.
 * The output name is compared first with the input and then with the files that belong to it,
 * before the input is identified, and a failed check returns at once through FailInBox. One
 * TraceFlipRun carries the names, error flag, reporter and console into the format's steps, whose
 * result goes back to the caller unchanged.
 */
#include "core/formats/reverse_trace_order.h"

#include "core/formats/gpr_file_type.h"
#include "core/formats/reverse_run.h"
#include "core/formats/sidecar_files.h"
#include "core/formats/text/string_printf.h"
#include "platform/files.h"

namespace karvel {

TraceFlipResult ReverseTraceOrder(const char* in_path, const char* out_path, int* error_flag, Reporter& reporter,
                                  std::FILE* console) {
  // The run keeps these pointers, not copies, so both names must stay valid until the format's
  // steps return. A null name becomes an empty text here.
  TraceFlipRun run(in_path ? in_path : "", out_path ? out_path : "", error_flag, reporter, console);
  // Writing the output would destroy the input. The resolver ignores case,
  // so different texts can name the same file as well.
  if (SameFile(run.in_path(), run.out_path())) {
    return run.FailInBox(kTraceFlipSameName,
                         "\nTRACEFLIP: ERROR - Output filename must be different from input file name.");
  }
  // Nor may it replace a file that goes with the input (its HD, DZX, ...).
  if (const std::string input = FirstSameFile(run.out_path(), DataFileAndSidecars(run.in_path())); !input.empty()) {
    return run.FailInBox(kTraceFlipSameName, StringPrintf("\nTRACEFLIP: ERROR - Output file %s must be different "
                                                          "from the input's file %s.",
                                                          run.out_path(), input.c_str()));
  }
  GprFileInfo info;
  if (const GprFileTypeStatus status = GetGprFileType(run.in_path(), &info); status != kGprFileTypeExamined)
    return run.FailInBox(kTraceFlipUnidentified, StringPrintf("\n%s\n", GetGprFileTypeMessage(status)));

  switch (info.file_type) {
    case FILE_DZT:
    case FILE_MOD_DZT: return ReverseDzt(run);
    case FILE_DT1: return ReverseDt1(run);
    case FILE_SEGY: return ReverseSegy(run);
    // Also reached by a type that was identified but has no reversal steps above.
    default:
      return run.FailInBox(kTraceFlipUnknownFormat,
                           "\nTRACEFLIP - ERROR: GPR file storage format is not recognized. Use program "
                           "DATAMORPH to convert user-defined or unrecognized format to the GSSI DZT, S&S "
                           "DT1/HD, or SEG-Y format.");
  }
}

}  // namespace karvel
