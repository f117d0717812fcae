// What a slice run will ask of the memory, told before anything is
// allocated, so that a job too large for the machine is refused with the
// figures rather than run into the out-of-memory killer.
#pragma once

#include <cstdint>
#include <string>

#include "core/slice/job/slice_job.h"

namespace karvel {

struct SliceMemory {
  std::uint64_t volume = 0;    // the 16-bit volume (and the unrounded cells when kept)
  std::uint64_t cellSums = 0;  // the count and sum of every cell
  std::uint64_t profiles = 0;  // the largest profile's grid, twice (one loads while one stacks), and its running sums
  std::uint64_t Total() const { return volume + cellSums + profiles; }
};

// The run's storage for its job: the volume arrays, and for its largest
// input file (by the samples it holds) two grids and their running sums.
SliceMemory EstimateSliceMemory(const SliceRun& run);

// Memory the system can still give this process, in bytes: the kernel's
// MemAvailable (free memory and what it can reclaim), or the free pages
// when that cannot be read, held to the process's address-space limit.
std::uint64_t MemoryAvailable();

// "" when `need` fits in `available`; else the message that refuses the job
// with both figures and how to run it in parts.
std::string MemoryShortfall(const SliceMemory& need, std::uint64_t available);

}  // namespace karvel
