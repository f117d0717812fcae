#include "core/convert/same_file.h"

#include <filesystem>
#include <system_error>

#include "platform/path.h"

namespace karvel {

bool SameFile(const std::string& a, const std::string& b) {
  namespace fs = std::filesystem;
  const fs::path first = ResolvePath(a), second = ResolvePath(b);
  std::error_code ec;
  if (fs::equivalent(first, second, ec)) return true;
  // A file that does not exist yet is the same as another only by its path.
  std::error_code ec_first, ec_second;
  const fs::path canonical_first = fs::weakly_canonical(first, ec_first);
  const fs::path canonical_second = fs::weakly_canonical(second, ec_second);
  return !ec_first && !ec_second && canonical_first == canonical_second;
}

}  // namespace karvel
