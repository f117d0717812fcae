// The converter's inputs. The first byte chooses the input: 0 a DZT whose
// DZX mark list comes first in the rest, ended by "\n#DZT\n"; 1 a DT1 whose
// HD text comes first, ended by "\n#DT1\n"; 2 a SEG-Y file.
//
// Each kind has a folder of its own holding that input's files only, so the
// converter's look for the input's companion files finds the same names on
// every run, and one context serves every input: the conversion reuses its
// buffers (allocating and clearing megabytes per input cost more than the
// conversion of a fuzzed file) and decodes on this thread (an input of at
// most 64 KB is one batch and one piece, which more threads never share).
#include <filesystem>

#include "core/convert/convert_file.h"
#include "fuzz/fuzz_scratch.h"
#include "platform/path.h"

namespace {

// The converter's context, made once with the three input folders.
karvel::ConvertContext& Context() {
  static karvel::ConvertContext context = [] {
    karvel::fuzz::ScratchDrives();
    for (const char* folder : {"c:\\FUZZ\\DZT", "c:\\FUZZ\\DT1", "c:\\FUZZ\\SGY"})
      std::filesystem::create_directories(karvel::ResolvePath(folder));
    return karvel::ConvertContext(1);
  }();
  return context;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  ConvertContext& context = Context();
  if (size < 1) return 0;
  const std::string_view rest = fuzz::AsText(data + 1, size - 1);
  const char* in = nullptr;
  switch (data[0] % 3) {
    case 0: {
      in = "c:\\FUZZ\\DZT\\IN.DZT";
      const auto [dzx, dzt] = fuzz::SplitInput(rest, "\n#DZT\n");
      fuzz::WriteScratch("c:\\FUZZ\\DZT\\IN.DZX", dzx);
      fuzz::WriteScratch(in, dzt);
      break;
    }
    case 1: {
      in = "c:\\FUZZ\\DT1\\IN.DT1";
      const auto [hd, dt1] = fuzz::SplitInput(rest, "\n#DT1\n");
      fuzz::WriteScratch("c:\\FUZZ\\DT1\\IN.HD", hd);
      fuzz::WriteScratch(in, dt1);
      break;
    }
    default:
      in = "c:\\FUZZ\\SGY\\IN.SGY";
      fuzz::WriteScratch(in, rest);
      break;
  }
  ConversionReport report;
  ConvertGprFile(in, "c:\\FUZZ\\OUT.DZT", &report, &context);
  fuzz::RemoveScratch("c:\\FUZZ\\OUT.DZT");
  return 0;
}
