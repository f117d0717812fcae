// MRK and XYZ readers. Input: the MRK text, then "\n#XYZ\n" and the XYZ text.
#include "core/formats/nav/nav_file_readers.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  const auto [mrk, xyz] = fuzz::SplitInput(fuzz::AsText(data, size), "\n#XYZ\n");
  fuzz::WriteScratch("c:\\FUZZ\\IN.MRK", mrk);
  fuzz::WriteScratch("c:\\FUZZ\\IN.XYZ", xyz);
  int32_t count = 0;
  std::vector<int32_t> traces;
  GetMrkData("c:\\FUZZ\\IN.MRK", count, traces);
  std::vector<TickXyz> records;
  GetXyzData("c:\\FUZZ\\IN.XYZ", count, records);
  return 0;
}
