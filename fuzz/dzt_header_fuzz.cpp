// DZT header reader and file identification on one input file.
#include "core/formats/dzt/dzt_header.h"
#include "core/formats/gpr_file_type.h"
#include "core/formats/dzt/dzt_header_reader.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  constexpr const char* kName = "c:\\FUZZ\\IN.DZT";
  fuzz::WriteScratch(kName, fuzz::AsText(data, size));
  GprFileInfo info;
  GetGprFileType(kName, &info);
  int num_hdrs = 0, num_traces = 0, header_bytes = 0;
  DztHeader header;
  // Every channel's header, as the reversal reads them (a few at most).
  for (int channel = 0; channel < 4; ++channel) {
    if (ReadOneDztHeader(kName, &num_hdrs, &num_traces, channel, &header_bytes, &header) != kDztHeaderRead) break;
    header.CommentText();
    if (channel + 1 >= num_hdrs) break;
  }
  return 0;
}
