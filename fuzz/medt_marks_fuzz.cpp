// MEDT listing parser and the DZT mark search. The first byte chooses the
// routine (even: the listing, odd: the mark search) and the second gives
// the expected number of marks; the rest is the file.
#include "core/survey/dzt_marks.h"
#include "core/formats/nav/medt_file.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  if (size < 2) return 0;
  const int expected = data[1];
  const std::string_view file = fuzz::AsText(data + 2, size - 2);
  if (data[0] % 2 == 0) {
    fuzz::WriteScratch("c:\\FUZZ\\IN.MEDT", file);
    ParseMedtFile("c:\\FUZZ\\IN.MEDT", "c:\\FUZZ\\IN.MRK", expected);
  } else {
    fuzz::WriteScratch("c:\\FUZZ\\IN.DZT", file);
    std::vector<int32_t> marks;
    FindDztMarks("c:\\FUZZ\\IN.DZT", expected, marks);
  }
  return 0;
}
