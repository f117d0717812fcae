// Writers of MALA lines for tests: the RD3 (16-bit) or RD7 (32-bit) trace
// file, its .rad header and a .cor position file, laid out byte by byte
// without the code under test.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/gpr_writers.h"

namespace karvel::test {

struct MalaFixture {
  int samples = 64;
  int traces = 12;
  int sample_bytes = 2;          // 2 (RD3) or 4 (RD7)
  double frequency_mhz = 2000;   // sampling frequency
  double time_window_ns = 32;
  double distance_interval = 0.05;
  std::string antennas = "500 MHz shielded";
  long long last_trace = -1;     // LAST TRACE written; -1 writes `traces`
  // Sample value of (trace, sample); default: a pattern different in every trace.
  std::function<int32_t(int trace, int sample)> sample;
};

int32_t DefaultMalaSample(int trace, int sample);

// The .rad text: the usual keys, one "KEY:value" a line, CR LF ended.
std::string RadText(const MalaFixture& fixture);
Bytes MalaTraceBytes(const MalaFixture& fixture);

// Writes `stem` + ".rd3" or ".rd7" and `stem` + ".rad" (stem: a path
// without extension). Returns the data file's path.
std::filesystem::path WriteMalaLine(const std::filesystem::path& stem, const MalaFixture& fixture);

// One .cor row per fix: trace (from 1), date, time, latitude, N/S,
// longitude, E/W, elevation, "M", quality, tab-separated.
struct CorFix {
  long long trace;
  double latitude, longitude, elevation;
  int quality = 1;
};
std::string CorText(const std::vector<CorFix>& fixes);

}  // namespace karvel::test
