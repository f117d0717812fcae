// The reference the benchmarks that write files measure against: a file
// copied with 1 MB reads and writes, nothing else done to its bytes.
#pragma once

#include <filesystem>

namespace karvel::bench {

// Copies `from` into `to`; whether every read, write and the close went through.
bool PlainCopy(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace karvel::bench
