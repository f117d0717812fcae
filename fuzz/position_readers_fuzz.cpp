// The position logs: a DZG or GPS file of NMEA sentences, or a CSV table of
// positions; the first byte chooses which.
#include "core/positions/track_readers.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  if (size < 1) return 0;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: ParseDzgTrack(text); break;
    case 1: ParseGpsTrack(text); break;
    default: ParseCsvTrack(text); break;
  }
  return 0;
}
