#include "core/slice/job/memory_estimate.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/checked_layout.h"
#include "core/formats/gpr_file_type.h"
#include "core/formats/text/line_reader.h"
#include "core/formats/text/text_fields.h"
#include "platform/files.h"

namespace karvel {
namespace {

std::string Gigabytes(std::uint64_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
  return text;
}

// The values of the file's grid: one per sample of a trace it holds (the
// first channel's, or every channel's, which only counts more). A file that
// is not identified here counts one value per byte, as 8-bit samples would;
// the run refuses it later anyway.
std::uint64_t GridValues(const std::string& name) {
  const long long size = std::max(FileSize(name), 0LL);
  GprFileInfo info;
  if (GetGprFileType(name.c_str(), &info) != kGprFileTypeExamined || info.file_type == FILE_NONE ||
      info.file_type == FILE_UNKNOWN)
    return static_cast<std::uint64_t>(size);
  const GprFileInfo held = CheckedLayout(info, size);
  return static_cast<std::uint64_t>(std::max(held.num_traces, 0)) *
         static_cast<std::uint64_t>(std::max(held.num_samples, 0));
}

}  // namespace

SliceMemory EstimateSliceMemory(const SliceRun& run) {
  const std::uint64_t cells = CellCount(run.job);
  SliceMemory need;
  need.volume = cells * (sizeof(uint16_t) + (run.keep_cell_values ? sizeof(float) : 0));
  need.cellSums = cells * sizeof(CellInfo);
  std::uint64_t largest = 0;
  for (const std::string& name : run.job.data_infilenames) largest = std::max(largest, GridValues(name));
  // Two 16-bit grids (one stacked while the next is read) and the 32-bit
  // running sums the stacked one may take.
  need.profiles = largest * (2 * sizeof(uint16_t) + sizeof(uint32_t));
  return need;
}

std::uint64_t MemoryAvailable() {
  std::uint64_t available = 0;
  if (std::FILE* info = std::fopen("/proc/meminfo", "r")) {
    LineReader lines(info, LineReader::kLongestPiece);
    for (std::string line; lines.Next(line);) {
      std::string_view fields = line;
      if (TakeWord(fields) != "MemAvailable:") continue;
      if (const std::optional<std::uint64_t> kb = FieldUnsigned(TakeWord(fields))) available = *kb * 1024;
      break;
    }
    std::fclose(info);
  }
  if (available == 0) {
    const long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) available = static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
  }
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    available = std::min<std::uint64_t>(available, limit.rlim_cur);
  return available;
}

std::string MemoryShortfall(const SliceMemory& need, std::uint64_t available) {
  if (need.Total() <= available) return "";
  return "The job needs about " + Gigabytes(need.Total()) + " of memory (volume " + Gigabytes(need.volume) +
         ", cell sums " + Gigabytes(need.cellSums) + ", profiles " + Gigabytes(need.profiles) + "), but " +
         Gigabytes(available) +
         " are available. Slice the survey in tiles: several runs over smaller X and Y ranges, fewer layers each.";
}

}  // namespace karvel
