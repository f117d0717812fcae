/*
 * Writes a synthetic survey of crossing profiles, one per gain, each as a DZT data file with a
 * mark file and a position file. The amplitude at any point comes from one ground formula that
 * both directions share, so at a crossing two lines differ only by their gains.
 */
#include "support/crossing_survey.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "support/gpr_writers.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel::test {

double CrossingGround(double x, double y) { return 1000 * (1 + x / 4) * (1 + y / 8); }

void WriteCrossingSurvey(const fs::path& folder, const std::vector<double>& gains) {
  const int perDirection = static_cast<int>(gains.size() / 2);
  const int traces = perDirection * 2 * 10;
  // Six gains give 3 lines each way and 60 traces, so the last trace lies at 5.95 m.
  const double last = 0.05 + 0.1 * (traces - 1);
  for (int line = 0; line < static_cast<int>(gains.size()); ++line) {
    const bool alongX = line < perDirection;
    const double across = 2 * (alongX ? perDirection - 1 - line : line - perDirection) + 1;
    const double gain = gains[static_cast<std::size_t>(line)];
    DztFixture dzt;
    dzt.samples = kCrossingSamples;
    dzt.scans = traces;
    dzt.range_ns = kCrossingRangeNs;
    dzt.sample = [=](int scan, int, int sample) -> uint32_t {
      if (sample != kCrossingReflectionSample) return 32768u;
      const double along = 0.05 + 0.1 * scan;
      const double ground = alongX ? CrossingGround(along, across) : CrossingGround(across, along);
      return static_cast<uint32_t>(std::lround(32768 + gain * ground));
    };
    const std::string stem = "FILE" + std::to_string(line + 1);
    WriteDztFixture(folder / (stem + ".DZT"), dzt);
    WriteFileText(folder / (stem + ".MRK"), "2\n0\n" + std::to_string(traces - 1) + "\n");
    char xyz[160];
    if (alongX) std::snprintf(xyz, sizeof xyz, "2\n0.05 %g 0\n%g %g 0\n", across, last, across);
    else std::snprintf(xyz, sizeof xyz, "2\n%g 0.05 0\n%g %g 0\n", across, across, last);
    WriteFileText(folder / (stem + ".XYZ"), xyz);
  }
}

}  // namespace karvel::test
