/*
 * Checks the filters applied to a grid of 16-bit samples before stacking, and the row figures that
 * feed them. RemoveBackground changes the grid in place: it takes each row's mean from the grid or
 * from a RowStatistics filled by AddRowStatistics, and can hand back a shift per row for later
 * sums instead of moving the samples. EnvelopeOverTrace works on one trace of doubles and writes
 * to a separate array. The larger cases compare against plain loops or against the simpler call,
 * and demand exact equality.
 */
#include "core/slice/stacking/trace_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/slice/input/row_statistics.h"

namespace karvel {
namespace {

// A sample lies at trace * samples + sample, so row 0 is the even elements and row 1 the odd ones.
// The offset is the row's mean less 32768, and subtracting it centres the row on 32768.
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
  // The sums are of whole numbers, at most 3000 * 65535, which a double holds exactly. Splitting a
  // row's sum between threads therefore cannot change its mean, and the grids can be compared for
  // equality.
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
      // The limits are tested before the cast, because converting a double outside the range of
      // uint16_t is undefined; inside it the cast drops the fraction.
      expected[a * samples + d] = v < 0 ? 0 : v > 65535 ? 65535 : static_cast<uint16_t>(v);
    }
  }
  RemoveBackground(traces, samples, grid.data());
  EXPECT_EQ(grid, expected);
}

// The knots are samples 0, 1, 4 and 6, with straight lines between them. From 3 at sample 1 to 5
// at sample 4 the step is 2/3. The envelope can run below the trace: sample 5 is 4, but halfway
// between 5 and 1 the line gives 3.
TEST(EnvelopeOverTrace, JoinsTheFirstSampleThePeaksAndTheLastSample) {
  const std::vector<double> in{1, 3, 2, 2, 5, 4, 1};
  std::vector<double> out(in.size());
  ASSERT_EQ(EnvelopeOverTrace(7, in.data(), out.data()), EnvelopeStatus::kDone);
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
  ASSERT_EQ(EnvelopeOverTrace(8, in.data(), out.data()), EnvelopeStatus::kDone);
  // Knots at 0 (0), 3 (2) and 7 (0).
  EXPECT_DOUBLE_EQ(out[1], 2.0 / 3);
  EXPECT_EQ(out[3], 2);
  EXPECT_DOUBLE_EQ(out[5], 1);
}

TEST(EnvelopeOverTrace, ShortTracesAreCopied) {
  std::vector<double> one{4}, out(1);
  ASSERT_EQ(EnvelopeOverTrace(1, one.data(), out.data()), EnvelopeStatus::kDone);
  EXPECT_EQ(out[0], 4);
  // An empty trace succeeds without touching either pointer, so null is accepted with a count of
  // 0.
  EXPECT_EQ(EnvelopeOverTrace(0, nullptr, nullptr), EnvelopeStatus::kDone);
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// Values may start and end anywhere in a column; every value lands in the
// figures of its own row.
TEST(AddRowStatistics, AddsEveryValueToItsRowFromAnyStart) {
  struct Case {
    std::size_t count, firstRow, rows;
  };
  // The cases cover no values at all, fewer than one column (row 0 stays as Start left it), whole
  // columns, and a start in the last row: 11 values from row 4 of 5 give that row three values and
  // the others two. The long ones run over many columns, and the 200000 values of the single row
  // add up to more than 2^32.
  for (const Case& c : {Case{0, 0, 3}, Case{2, 1, 3}, Case{10, 0, 5}, Case{11, 4, 5}, Case{1000, 7, 9}, Case{200000, 0, 1},
                        Case{300000, 2, 4}}) {
    std::vector<uint16_t> values(c.count);
    for (std::size_t i = 0; i < c.count; ++i) values[i] = static_cast<uint16_t>(65535 - i % 977 - (i * 31 % 7) * 5000);
    RowStatistics expected, figures;
    // Start has to come first on both objects: the loop below indexes by row and compares with the
    // low and high already there, and a row that receives no value is compared in that state.
    expected.Start(c.rows);
    figures.Start(c.rows);
    for (std::size_t i = 0; i < c.count; ++i) {
      const std::size_t row = (c.firstRow + i) % c.rows;
      expected.sums[row] += values[i];
      expected.low[row] = std::min(expected.low[row], values[i]);
      expected.high[row] = std::max(expected.high[row], values[i]);
    }
    AddRowStatistics(values.data(), c.count, c.firstRow, c.rows, figures);
    const auto where = [&] { return std::to_string(c.count) + " values from row " + std::to_string(c.firstRow); };
    EXPECT_EQ(figures.sums, expected.sums) << where();
    EXPECT_EQ(figures.low, expected.low) << where();
    EXPECT_EQ(figures.high, expected.high) << where();
  }
}

TEST(RemoveBackground, GivenRowFiguresGiveTheSameResultAsFiguresFromTheGrid) {
  const int traces = 70, samples = 6;
  std::vector<uint16_t> grid(traces * samples);
  for (std::size_t i = 0; i < grid.size(); ++i) grid[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
  std::vector<uint16_t> fromGrid = grid;
  RemoveBackground(traces, samples, fromGrid.data());
  RowStatistics figures;
  figures.Start(samples);
  // The figures must be taken while the grid still holds the samples as read, since the call after
  // this one overwrites them.
  AddRowStatistics(grid.data(), grid.size(), 0, samples, figures);
  RemoveBackground(traces, samples, grid.data(), &figures);
  EXPECT_EQ(grid, fromGrid);
}

// Rows that stay within 0..65535 once shifted may be left to the sums: for
// every row and every run of traces, the sum of the values left in the grid
// less the run's length times the row's shift must be the sum of the fully
// shifted values.
TEST(RemoveBackground, ShiftsLeftToTheSumsGiveTheSumsOfTheShiftedValues) {
  // A whole-number shift is enough for a row that is not clamped, because dropping the fraction of
  // value - offset equals subtracting the offset rounded up. With a mean of 200.25 the offset is
  // -32567.75, so 100 becomes 32667.75 and then 32667, which is 100 less a shift of -32567.
  struct Case {
    const char* name;
    int traces, samples;
    uint16_t (*value)(int trace, int sample);
    bool someRowsInGrid;  // rows that would be clamped, shifted in the grid
    bool everyRowInGrid;  // too many of them: the whole grid shifted, nothing left
  };
  // In the row clipped at the bottom, two thirds of the samples are 65535 and the rest 0, so the
  // mean is 43690 and the offset 10922, which would take the zeros below 0. The row clipped at the
  // top has a mean near 22512 and moves up by about 10256, past 65535 for its high samples. In the
  // saturated case all eight rows clamp in this way.
  const Case cases[] = {
      {"centred rows", 300, 40, [](int a, int d) { return static_cast<uint16_t>(32768 + (a * 37 + d * 11) % 2001 - 1000 + d * 300); },
       false, false},
      {"one row clipped at the bottom", 300, 40,
       [](int a, int d) { return static_cast<uint16_t>(d == 3 ? (a % 3 ? 65535 : 0) : 20000 + (a * 13 + d) % 500); }, true,
       false},
      {"one row clipped at the top", 300, 16,
       [](int a, int d) { return static_cast<uint16_t>(d == 0 ? (a % 3 ? 1000 : 65535) : 40000 + a + d); }, true, false},
      {"many saturated rows", 300, 8, [](int a, int d) { return static_cast<uint16_t>(a % 3 ? 0 : 65535 - d); }, true, true},
      {"nothing to shift", 50, 4, [](int, int) { return static_cast<uint16_t>(32768); }, false, false},
  };
  for (const Case& c : cases) {
    const auto rows = static_cast<std::size_t>(c.samples);
    std::vector<uint16_t> read(static_cast<std::size_t>(c.traces) * rows);
    for (int a = 0; a < c.traces; ++a) {
      for (int d = 0; d < c.samples; ++d) read[a * rows + d] = c.value(a, d);
    }
    std::vector<uint16_t> shifted = read, left = read;
    RemoveBackground(c.traces, c.samples, shifted.data());
    std::vector<int32_t> sumShifts{7};  // replaced
    RemoveBackground(c.traces, c.samples, left.data(), nullptr, &sumShifts);
    // Empty shifts mean that the sums need no correction, either because the grid is already fully
    // shifted or because each row's mean is 32768 and its offset 0. The name is compared as a
    // std::string, as comparing the pointers would not compare the text.
    if (c.everyRowInGrid || c.name == std::string("nothing to shift")) {
      EXPECT_TRUE(sumShifts.empty()) << c.name;
      EXPECT_EQ(left, shifted) << c.name;
      continue;
    }
    // Stops the test on a wrong size, since the loop below indexes the shifts by row.
    ASSERT_EQ(sumShifts.size(), rows) << c.name;
    EXPECT_NE(left, shifted) << c.name;
    bool rowInGrid = false;
    for (std::size_t d = 0; d < rows; ++d) {
      // Any sample that differs from what was read shows that its row was shifted in the grid; the
      // flag gathers this over all rows for the check after the loops.
      for (int a = 0; a < c.traces; ++a) rowInGrid = rowInGrid || left[a * rows + d] != read[a * rows + d];
      for (int first = 0; first < c.traces; first += 7) {
        int64_t sumLeft = 0, sumShifted = 0;
        for (int a = first; a < std::min(c.traces, first + 13); ++a) {
          sumLeft += left[a * rows + d];
          sumShifted += shifted[a * rows + d];
          const int64_t n = a - first + 1;
          // Checked after each added trace, so runs of 1 to 13 traces are covered from every
          // seventh start. The shift counts once per trace, hence n times. A row already shifted
          // in the grid meets this only with a shift of 0; otherwise its background would be
          // removed twice.
          ASSERT_EQ(sumLeft - n * sumShifts[d], sumShifted) << c.name << ": row " << d << ", traces " << first << ".." << a;
        }
      }
    }
    EXPECT_EQ(rowInGrid, c.someRowsInGrid) << c.name;
  }
}

}  // namespace
}  // namespace karvel
