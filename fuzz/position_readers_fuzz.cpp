// The position logs: a DZG or GPS file of NMEA sentences, a CSV table of
// positions, a header-named table (for a profile whose trace count the first
// byte gives) or a file of mark elevations; the first byte chooses which.
#include <vector>

#include "core/elevation/elevation_file.h"
#include "core/positions/position_table.h"
#include "core/positions/track_readers.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  if (size < 1) return 0;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  switch (data[0] % 5) {
    case 0: ParseDzgTrack(text); break;
    case 1: ParseGpsTrack(text); break;
    case 2: ParseCsvTrack(text); break;
    case 3: {
      PositionTable table;
      ParsePositionTable(text, "c:\\FUZZ\\LINE.csv", 1 + data[0] / 5, table);
      break;
    }
    default: {
      fuzz::WriteScratch("c:\\FUZZ\\FILE1.ELV", text);
      ReadElevationFile("c:\\FUZZ\\FILE1.ELV");
      break;
    }
  }
  return 0;
}
