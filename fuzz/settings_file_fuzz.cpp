// The remembered form values, a file in the user's configuration folder that
// the user may also have edited by hand. What is read is written back; that
// file read and written once more must come out byte for byte the same, or
// escaping and reading disagree.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "platform/path.h"
#include "platform/settings_file.h"

namespace {

// Reads the file at `path` and writes its values back; the bytes written, or
// nothing when it could not be written.
std::optional<std::string> Rewritten(const std::string& path) {
  if (!karvel::SettingsFile(path).Save()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  fuzz::WriteScratch("c:\\FUZZ\\VALUES.TXT", fuzz::AsText(data, size));
  const std::string path = ResolvePath("c:\\FUZZ\\VALUES.TXT");
  const std::optional<std::string> once = Rewritten(path);
  if (once && Rewritten(path) != once) std::abort();
  return 0;
}
