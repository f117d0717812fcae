// S&S HD info file: the full reader, and the smaller scan that DT1
// identification makes of it. Input: the HD text, then "\n#DT1\n" and the
// DT1 bytes (optional).
#include "core/formats/gpr_file_type.h"
#include "core/formats/dt1/hd_file.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  const auto [hd, dt1] = fuzz::SplitInput(fuzz::AsText(data, size), "\n#DT1\n");
  fuzz::WriteScratch("c:\\FUZZ\\IN.HD", hd);
  fuzz::WriteScratch("c:\\FUZZ\\IN.DT1", dt1);
  SsHdInfo info;
  InitSsHdInfo(&info);
  GetSsHdFile(&info, "c:\\FUZZ\\IN.HD");
  GprFileInfo figures;
  GetGprFileType("c:\\FUZZ\\IN.DT1", &figures);
  return 0;
}
