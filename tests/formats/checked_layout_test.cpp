/*
 * Checks that CheckedLayout holds a declared trace count down to the whole traces that fit in a
 * file of the given size, and never changes the sample count. Sizes are passed as plain numbers,
 * so no files are needed.
 */
#include "core/formats/checked_layout.h"

#include <gtest/gtest.h>

namespace karvel {
namespace {

// A trace is 128 header bytes and 8 samples of 2 bytes, 144 in all.
GprFileInfo Dt1(int32_t declared, int32_t samples = 8) {
  GprFileInfo info;
  info.trace_hdr_bytes = 128;
  info.num_samples = samples;
  info.num_channels = 1;
  info.num_traces = declared;
  info.input_datatype = ELEM_SHORT;
  info.file_type = FILE_DT1;
  return info;
}

// Two channels of 16-bit scans of 4 samples after two 1024-byte headers.
GprFileInfo Dzt(int32_t traces) {
  GprFileInfo info;
  info.header_bytes = 1024;
  info.num_hdrs = 2;
  // A scan is 4 samples * 2 channels * 2 bytes = 16 bytes, so 15 bytes left over add no scan.
  info.num_samples = 4;
  info.num_channels = 2;
  info.num_traces = traces;
  info.input_datatype = ELEM_USHORT;
  info.file_type = FILE_DZT;
  return info;
}

TEST(CheckedLayout, HoldsTheCountToTheWholeTracesOfTheFile) {
  struct Case {
    const char* what;
    GprFileInfo info;
    long long size;
    int32_t traces;
  } const cases[] = {
      {"a DT1 whose HD promises more", Dt1(1000), 10 * 144, 10},
      {"a DT1 cut inside a trace", Dt1(1000), 10 * 144 + 143, 10},
      {"a DT1 holding more than declared", Dt1(4), 10 * 144, 4},
      {"a DT1 without a declared count", Dt1(0), 10 * 144, 0},
      {"a DT1 of no samples", Dt1(10, 0), 10 * 144, 0},
      {"an empty DT1", Dt1(10), 0, 0},
      {"a DZT counted from its size", Dzt(5), 2048 + 5 * 16 + 15, 5},
      {"a DZT shorter than its headers", Dzt(0), 1000, 0},
  };
  for (const Case& c : cases) {
    const GprFileInfo checked = CheckedLayout(c.info, c.size);
    EXPECT_EQ(checked.num_traces, c.traces) << c.what;
    EXPECT_EQ(checked.num_samples, c.info.num_samples) << c.what << ": only the count changes";
  }
}

}  // namespace
}  // namespace karvel
