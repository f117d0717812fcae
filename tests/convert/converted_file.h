// Test helper: a converted file read back sample by sample.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/formats/dzt/dzt_header.h"
#include "support/gpr_writers.h"

namespace karvel::test {

// A converted file: its first header and its samples, scan-major then
// channel, read through the 16-bit layout.
struct ConvertedFile {
  DztHeader header;
  int channels = 0;
  int samples = 0;
  long long scans = 0;
  std::vector<uint16_t> values;

  uint16_t At(long long scan, int channel, int sample) const {
    return values[static_cast<size_t>((scan * channels + channel) * samples + sample)];
  }
  // Scans whose sample 1 carries the mark flag (bits 8 to 11 equal to 8).
  std::vector<int32_t> Marks() const;
};

// Reads `path`; fails the calling test when it is not in the 16-bit layout.
ConvertedFile ReadConverted(const std::filesystem::path& path);

}  // namespace karvel::test
