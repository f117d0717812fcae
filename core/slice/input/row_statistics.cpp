#include "core/slice/input/row_statistics.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/parallel/vector_clones.h"

namespace karvel {
namespace {

// Columns whose 16-bit values can be summed in 32 bits.
constexpr std::size_t kMaxColumnsPer32BitSum = 65536;

// partial[d] += column[d], and low[d] / high[d] brought down / up to column[d].
KARVEL_VECTOR_CLONES void AddColumnWithRange(const uint16_t* column, std::size_t rows, uint32_t* partial, uint16_t* low,
                                             uint16_t* high) {
  for (std::size_t d = 0; d < rows; ++d) {
    partial[d] += column[d];
    low[d] = std::min(low[d], column[d]);
    high[d] = std::max(high[d], column[d]);
  }
}

}  // namespace

void AddRowStatistics(const uint16_t* values, std::size_t count, std::size_t firstRow, std::size_t rows,
                      RowStatistics& statistics) {
  if (rows == 0 || !statistics.Covers(rows)) return;
  uint64_t* sums = statistics.sums.data();
  uint16_t* low = statistics.low.data();
  uint16_t* high = statistics.high.data();
  const auto addValue = [&](std::size_t row, uint16_t value) {
    sums[row] += value;
    low[row] = std::min(low[row], value);
    high[row] = std::max(high[row], value);
  };
  std::size_t i = 0, row = firstRow % rows;
  // The rest of the first column, value by value.
  for (; i < count && row != 0; ++i) {
    addValue(row, values[i]);
    row = row + 1 == rows ? 0 : row + 1;
  }
  // Whole columns: 32-bit partial sums of up to 65536 columns, then added in.
  std::vector<uint32_t> partial(rows, 0);
  std::size_t inPartial = 0;
  for (; count - i >= rows; i += rows) {
    AddColumnWithRange(values + i, rows, partial.data(), low, high);
    if (++inPartial == kMaxColumnsPer32BitSum || count - i - rows < rows) {
      for (std::size_t d = 0; d < rows; ++d) sums[d] += std::exchange(partial[d], 0u);
      inPartial = 0;
    }
  }
  // The start of the last column.
  for (std::size_t d = 0; i < count; ++i, ++d) addValue(d, values[i]);
}

}  // namespace karvel
