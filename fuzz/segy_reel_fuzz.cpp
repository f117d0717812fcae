// SEG-Y reel header: the binary header reader, the text header parser and
// file identification.
#include "core/formats/gpr_file_type.h"
#include "core/formats/segy/segy_reel_header.h"
#include "core/formats/segy/segy_ss_info.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  constexpr const char* kName = "c:\\FUZZ\\IN.SGY";
  fuzz::WriteScratch(kName, fuzz::AsText(data, size));
  SegyReelHeader reel{};
  int swap_bytes = 0, num_traces = 0;
  if (ReadSegyReelHdr(kName, &swap_bytes, &num_traces, &reel) == kSegyReelRead) {
    SegySsInfo info;
    ExtractSsInfoFromSegy(&info, reel);
  }
  GprFileInfo figures;
  GetGprFileType(kName, &figures);
  return 0;
}
