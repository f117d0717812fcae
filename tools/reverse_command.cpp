// karvel-cli reverse IN OUT: writes OUT as the radar data file IN with its
// traces in reverse order (DZT, DT1 with its HD info file, or SEG-Y).
//
// Progress and reports go to the standard output, message boxes to the
// standard error as "TraceFlip Error: TEXT". The exit status is the
// reversal's: 0 on success, 1, 2, 5, 6, 7, 10 or 99 on failure (see
// core/formats/reverse_trace_order.h); 2 as well for wrong arguments.
#include <cstdio>

#include "core/formats/reverse_trace_order.h"
#include "tools/commands.h"
#include "tools/console_ui.h"
#include "tools/output_lock.h"

namespace karvel::cli {

int RunReverse(const Args& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: karvel-cli reverse IN OUT\n");
    return kExitUsage;
  }
  RemoveStaleTemporariesBeside(args[1]);
  ConsoleUi ui;
  // The reversal tells its faults through `ui`; its status is the exit status.
  const TraceFlipResult result = ReverseTraceOrder(args[0].c_str(), args[1].c_str(), nullptr, ui);
  std::fflush(stdout);
  return result.exit_status;
}

}  // namespace karvel::cli
