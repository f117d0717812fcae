#include "core/slice/trace_filters.h"

#include <gtest/gtest.h>

#include <vector>

namespace karvel {
namespace {

TEST(RemoveBackground, SubtractsEachRowsMeanAroundTheZeroLevel) {
  // Three traces of two samples, column after column.
  std::vector<uint16_t> grid{100, 0, 200, 65535, 300, 0};
  RemoveBackground(3, 2, grid.data());
  // Row 0: mean 200, so every value moves up by 32568.
  EXPECT_EQ(grid[0], 32668);
  EXPECT_EQ(grid[2], 32768);
  EXPECT_EQ(grid[4], 32868);
  // Row 1: mean 21845, so values move up by 10923, clamped at 65535.
  EXPECT_EQ(grid[1], 10923);
  EXPECT_EQ(grid[3], 65535);
}

TEST(RemoveBackground, ResultsAreTruncatedAndClampedAtZero) {
  // Mean 32767.5: offset -0.5, so 0 becomes 0.5 (truncated to 0) and 65535 is clamped.
  std::vector<uint16_t> grid{0, 65535};
  RemoveBackground(2, 1, grid.data());
  EXPECT_EQ(grid[0], 0);
  EXPECT_EQ(grid[1], 65535);
  std::vector<uint16_t> low{0, 4};  // mean 2: offset -32766, 0 - offset = 32766
  RemoveBackground(2, 1, low.data());
  EXPECT_EQ(low[0], 32766);
  EXPECT_EQ(low[1], 32770);
}

TEST(RemoveBackground, ManyTracesGiveTheSameRowMeansAsOneSum) {
  // Enough traces for the work to be shared between threads.
  const int traces = 3000, samples = 3;
  std::vector<uint16_t> grid(traces * samples);
  for (int a = 0; a < traces; ++a) {
    for (int d = 0; d < samples; ++d) grid[a * samples + d] = static_cast<uint16_t>((a * 7919 + d * 104729) % 65536);
  }
  std::vector<double> offset(samples);
  for (int d = 0; d < samples; ++d) {
    double sum = 0;
    for (int a = 0; a < traces; ++a) sum += grid[a * samples + d];
    offset[d] = sum / traces - 32768;
  }
  std::vector<uint16_t> expected = grid;
  for (int a = 0; a < traces; ++a) {
    for (int d = 0; d < samples; ++d) {
      const double v = grid[a * samples + d] - offset[d];
      expected[a * samples + d] = v < 0 ? 0 : v > 65535 ? 65535 : static_cast<uint16_t>(v);
    }
  }
  RemoveBackground(traces, samples, grid.data());
  EXPECT_EQ(grid, expected);
}

TEST(EnvelopeOverTrace, JoinsTheFirstSampleThePeaksAndTheLastSample) {
  const std::vector<double> in{1, 3, 2, 2, 5, 4, 1};
  std::vector<double> out(in.size());
  ASSERT_EQ(EnvelopeOverTrace(7, in.data(), out.data()), 0);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 3);
  EXPECT_DOUBLE_EQ(out[2], 3 + 2.0 / 3);
  EXPECT_DOUBLE_EQ(out[3], 3 + 4.0 / 3);
  EXPECT_EQ(out[4], 5);
  EXPECT_EQ(out[5], 3);
  EXPECT_EQ(out[6], 1);
}

TEST(EnvelopeOverTrace, APlateauBeforeAFallGivesItsLastSampleAsTheKnot) {
  const std::vector<double> in{0, 2, 2, 2, 0, 0, 0, 0};
  std::vector<double> out(in.size());
  ASSERT_EQ(EnvelopeOverTrace(8, in.data(), out.data()), 0);
  // Knots at 0 (0), 3 (2) and 7 (0).
  EXPECT_DOUBLE_EQ(out[1], 2.0 / 3);
  EXPECT_EQ(out[3], 2);
  EXPECT_DOUBLE_EQ(out[5], 1);
}

TEST(EnvelopeOverTrace, ShortTracesAreCopied) {
  std::vector<double> one{4}, out(1);
  ASSERT_EQ(EnvelopeOverTrace(1, one.data(), out.data()), 0);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(EnvelopeOverTrace(0, nullptr, nullptr), 0);
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// Values may start and end anywhere in a column; every value lands in the
// sum of its own row.
TEST(AddRowSums, AddsEveryValueToItsRowFromAnyStart) {
  struct Case {
    std::size_t count, firstRow, rows;
  };
  for (const Case& c : {Case{0, 0, 3}, Case{2, 1, 3}, Case{10, 0, 5}, Case{11, 4, 5}, Case{1000, 7, 9}, Case{200000, 0, 1},
                        Case{300000, 2, 4}}) {
    std::vector<uint16_t> values(c.count);
    for (std::size_t i = 0; i < c.count; ++i) values[i] = static_cast<uint16_t>(65535 - i % 977);
    std::vector<uint64_t> expected(c.rows, 0), sums(c.rows, 0);
    for (std::size_t i = 0; i < c.count; ++i) expected[(c.firstRow + i) % c.rows] += values[i];
    AddRowSums(values.data(), c.count, c.firstRow, c.rows, sums.data());
    EXPECT_EQ(sums, expected) << c.count << " values from row " << c.firstRow << " of " << c.rows;
  }
}

TEST(RemoveBackground, GivenRowSumsGiveTheSameResultAsSumsFromTheGrid) {
  const int traces = 70, samples = 6;
  std::vector<uint16_t> grid(traces * samples);
  for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
  std::vector<uint16_t> fromGrid = grid;
  RemoveBackground(traces, samples, fromGrid.data());
  std::vector<uint64_t> sums(samples, 0);
  AddRowSums(grid.data(), grid.size(), 0, samples, sums.data());
  RemoveBackground(traces, samples, grid.data(), sums.data());
  EXPECT_EQ(grid, fromGrid);
}

}  // namespace
}  // namespace karvel
