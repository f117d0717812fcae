// The converter's inputs. The first byte chooses the input: 0 a DZT whose
// DZX mark list comes first in the rest, ended by "\n#DZT\n"; 1 a DT1 whose
// HD text comes first, ended by "\n#DT1\n"; 2 a SEG-Y file.
#include "core/convert/convert_file.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  if (size < 1) return 0;
  const std::string_view rest = fuzz::AsText(data + 1, size - 1);
  const char* in = "c:\\FUZZ\\IN.DZT";
  switch (data[0] % 3) {
    case 0: {
      const auto [dzx, dzt] = fuzz::SplitInput(rest, "\n#DZT\n");
      fuzz::WriteScratch("c:\\FUZZ\\IN.DZX", dzx);
      fuzz::WriteScratch(in, dzt);
      break;
    }
    case 1: {
      in = "c:\\FUZZ\\IN.DT1";
      const auto [hd, dt1] = fuzz::SplitInput(rest, "\n#DT1\n");
      fuzz::WriteScratch("c:\\FUZZ\\IN.HD", hd);
      fuzz::WriteScratch(in, dt1);
      break;
    }
    default:
      in = "c:\\FUZZ\\IN.SGY";
      fuzz::WriteScratch(in, rest);
      break;
  }
  ConversionReport report;
  ConvertGprFile(in, "c:\\FUZZ\\OUT.DZT", &report);
  for (const char* name : {"c:\\FUZZ\\IN.DZX", "c:\\FUZZ\\IN.HD", "c:\\FUZZ\\OUT.DZT"}) fuzz::RemoveScratch(name);
  return 0;
}
