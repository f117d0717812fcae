// Trace order reversal of any input. The first byte chooses the input's
// name: 0 a DZT, 1 a SEG-Y, 2 a DT1 whose HD text comes first in the rest,
// ended by "\n#DT1\n".
#include <cstdio>

#include "core/formats/reverse_trace_order.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  if (size < 1) return 0;
  const std::string_view rest = fuzz::AsText(data + 1, size - 1);
  const char* in = "c:\\FUZZ\\IN.DZT";
  const char* out = "c:\\FUZZ\\OUT.DZT";
  switch (data[0] % 3) {
    case 0: fuzz::WriteScratch(in, rest); break;
    case 1:
      in = "c:\\FUZZ\\IN.SGY";
      out = "c:\\FUZZ\\OUT.SGY";
      fuzz::WriteScratch(in, rest);
      break;
    default: {
      in = "c:\\FUZZ\\IN.DT1";
      out = "c:\\FUZZ\\OUT.DT1";
      const auto [hd, dt1] = fuzz::SplitInput(rest, "\n#DT1\n");
      fuzz::WriteScratch("c:\\FUZZ\\IN.HD", hd);
      fuzz::WriteScratch(in, dt1);
      break;
    }
  }
  static std::FILE* console = std::fopen("/dev/null", "w");
  fuzz::SilentUi ui;
  int error_flag = 0;
  ReverseTraceOrder(in, out, &error_flag, ui, console);
  fuzz::RemoveScratch(out);
  return 0;
}
