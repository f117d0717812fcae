/*
 * Shifts short traces in place by whole and fractional samples and compares each result exactly,
 * rounding included.
 */
#include "core/elevation/time_shift.h"

#include <gtest/gtest.h>

#include <vector>

namespace karvel {
namespace {

TEST(ShiftTrace, MovesTheSamplesLaterOrEarlierFillingFromOutsideWithTheZeroLevel) {
  // A shift s gives sample i the value at i - s, interpolated linearly, with 50 outside the
  // record. For -0.25 the last sample is 400 + 0.25 * (50 - 400) = 312.5, rounded to 313.
  const struct {
    const char* what;
    double shift;
    std::vector<uint16_t> expected;
  } cases[] = {
      {"no shift", 0, {100, 200, 300, 400}},
      {"two samples later", 2, {50, 50, 100, 200}},
      {"one sample earlier", -1, {200, 300, 400, 50}},
      {"half a sample later, between neighbours", 0.5, {75, 150, 250, 350}},
      {"a quarter sample earlier", -0.25, {125, 225, 325, 313}},
      {"beyond the record", 9, {50, 50, 50, 50}},
      {"far beyond the record, earlier", -1e12, {50, 50, 50, 50}},
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> trace = {100, 200, 300, 400};
    ShiftTrace(trace.data(), 4, c.shift, 50);
    EXPECT_EQ(trace, c.expected) << c.what;
  }
}

TEST(ShiftTrace, KeepsValuesWithinTheSampleRange) {
  std::vector<uint16_t> trace = {65535, 65535};
  // Trace and fill are both at the 16-bit maximum, so a result even one higher would wrap round to
  // 0.
  ShiftTrace(trace.data(), 2, 0.5, 65535);
  EXPECT_EQ(trace, (std::vector<uint16_t>{65535, 65535}));
  ShiftTrace(trace.data(), 0, 1, 0);  // an empty trace is left alone
}

}  // namespace
}  // namespace karvel
