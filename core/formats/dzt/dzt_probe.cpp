/*
 * Finds the header size by testing for a run of zeros where the last header would end, first for
 * 1024-byte headers and then for 512-byte ones. A short read in the first test ends the search
 * without trying the second.
 */
#include "core/formats/dzt/dzt_probe.h"

#include "core/formats/file_stream.h"

namespace karvel {
namespace {

enum class Tail { kZero, kNonZero, kShort };

// The 50 bytes in front of the last byte of a header block of `end` bytes.
Tail ProbeTail(std::FILE* file, long long end) {
  // For an end of 1024 this tests bytes 973 to 1022.
  if (!SeekTo(file, end - 51)) return Tail::kShort;
  for (int i = 0; i < 50; ++i) {
    const int c = std::getc(file);
    if (c == EOF) return Tail::kShort;
    if (c != 0) return Tail::kNonZero;
  }
  return Tail::kZero;
}

}  // namespace

DztProbeResult ProbeDztHeaderSize(std::FILE* file, int num_hdrs) {
  switch (ProbeTail(file, static_cast<long long>(num_hdrs) * 1024)) {
    case Tail::kZero: return DztProbeResult::k1024;
    case Tail::kShort: return DztProbeResult::kShortRead;
    case Tail::kNonZero: break;
  }
  switch (ProbeTail(file, static_cast<long long>(num_hdrs) * 512)) {
    case Tail::kZero: return DztProbeResult::k512;
    case Tail::kShort: return DztProbeResult::kShortRead;
    case Tail::kNonZero: break;
  }
  return DztProbeResult::kNotDzt;
}

}  // namespace karvel
