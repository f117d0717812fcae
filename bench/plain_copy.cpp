/*
 * Copies a file through one 1 MiB buffer, stopping at the first short write.
 */
#include "bench/plain_copy.h"

#include <cstdio>
#include <vector>

namespace karvel::bench {

bool PlainCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  std::FILE* out = std::fopen(to.c_str(), "wb");
  bool ok = in && out;
  std::vector<char> buffer(1 << 20);
  for (size_t got; ok && (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
    ok = std::fwrite(buffer.data(), 1, got, out) == got;
  if (in) std::fclose(in);
  // Closing flushes buffered bytes and can fail; it stands before && to run even after a failed
  // write.
  if (out) ok = std::fclose(out) == 0 && ok;
  return ok;
}

}  // namespace karvel::bench
