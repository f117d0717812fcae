// A slice set read back: the INF file first, then its TXT files, each
// behind a "\n#TXT\n" line (GRID01.TXT, GRID02.TXT, ...). With the first
// byte odd, every export is then written from the set read.
#include <filesystem>
#include <string>
#include <vector>

#include "core/export/slice_export.h"
#include "core/formats/sliceset/slice_file_name.h"
#include "core/viewer/slice_set.h"
#include "fuzz/fuzz_scratch.h"
#include "platform/path.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  if (size < 1) return 0;
  const bool exports = data[0] & 1;
  auto [inf, rest] = fuzz::SplitInput(fuzz::AsText(data + 1, size - 1), "\n#TXT\n");
  fuzz::WriteScratch("c:\\FUZZ\\GRID.INF", inf);
  std::vector<std::string> slices;
  while (!rest.empty() && slices.size() < 64) {
    const auto [slice, after] = fuzz::SplitInput(rest, "\n#TXT\n");
    slices.push_back("c:\\FUZZ\\" + SliceFileName("GRID", static_cast<int>(slices.size()) + 1, ".TXT"));
    fuzz::WriteScratch(slices.back(), slice);
    rest = after;
  }
  SliceSet set;
  std::string reason;
  if (ReadSliceSet("c:\\FUZZ\\GRID.INF", set, &reason) == kSliceSetRead && exports) {
    const std::string out = ResolvePath("c:\\FUZZ\\EXPORT");
    std::filesystem::create_directories(out);
    for (ExportFormat format : {ExportFormat::kGtiff, ExportFormat::kVolume, ExportFormat::kGs7bg,
                                ExportFormat::kAaigrid, ExportFormat::kPng, ExportFormat::kVti}) {
      std::vector<std::string> written;
      ExportSliceSet(set, format, {}, out, written);
    }
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
  }
  fuzz::RemoveScratch("c:\\FUZZ\\GRID.INF");
  for (const std::string& name : slices) fuzz::RemoveScratch(name);
  return 0;
}
