// A DZX mark list (XML) read for a profile of as many scans as the first
// two bytes give.
#include <vector>

#include "core/convert/dzx_marks.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  if (size < 2) return 0;
  const long long traces = data[0] | (data[1] << 8);
  fuzz::WriteScratch("c:\\FUZZ\\IN.DZX", fuzz::AsText(data + 2, size - 2));
  std::vector<int32_t> scans;
  ReadDzxMarks("c:\\FUZZ\\IN.DZX", traces, scans);
  return 0;
}
