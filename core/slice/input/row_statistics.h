// The figures of every sample row of a profile's grid (sum, smallest and
// largest value), gathered while the grid is read so that removing the
// background needs no second pass over it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/slice/job/slice_job.h"

namespace karvel {

// Adds `count` consecutive grid values, the first of them in row `firstRow`,
// to the figures of their rows (`rows` values per column; `statistics` has
// been started with `rows` rows). The values may start and end anywhere
// within a column.
void AddRowStatistics(const uint16_t* values, std::size_t count, std::size_t firstRow, std::size_t rows,
                      RowStatistics& statistics);

}  // namespace karvel
