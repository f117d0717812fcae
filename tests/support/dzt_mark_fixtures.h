// DZT files whose marked scans a test chooses: sample 1 of channel 0 carries
// the unit's mark flag on those scans and the zero level everywhere else.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>

#include "support/gpr_writers.h"

namespace karvel::test {

// The sample value that flags a scan as a mark, for 8-, 16- or 32-bit data.
inline uint32_t MarkFlagValue(int bits) {
  switch (bits) {
    case 8: return 0x88;
    case 16: return 0x8800;
    default: return 0xE8000000u;
  }
}

inline uint32_t ZeroLevel(int bits) { return bits == 32 ? 0x80000000u : 1u << (bits - 1); }

inline DztFixture MarkedDzt(int bits, int scans, std::set<int> marked, int channels = 1, int samples = 8) {
  DztFixture fixture;
  fixture.bits = bits;
  fixture.scans = scans;
  fixture.channels = channels;
  fixture.samples = samples;
  fixture.sample = [bits, marked](int scan, int channel, int sample) {
    const bool flag = channel == 0 && sample == 1 && marked.count(scan) > 0;
    return flag ? MarkFlagValue(bits) : ZeroLevel(bits);
  };
  return fixture;
}

}  // namespace karvel::test
