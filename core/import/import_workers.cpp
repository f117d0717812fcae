/*
 * Hands the caller's body to ParallelFor one index at a time, capping the threads an import may
 * occupy.
 */
#include "core/import/import_workers.h"

#include <algorithm>

#include "platform/parallel/parallel_for.h"

namespace karvel {

void ForEachOnImportWorkers(std::size_t count, const std::function<void(std::size_t)>& body) {
  ParallelFor(
      count, 1,
      [&](std::size_t begin, std::size_t end) {
        // Calls may overlap, so body must guard whatever its indices share.
        for (std::size_t k = begin; k < end; ++k) body(k);
      },
      std::min(ParallelThreads(), kImportWorkers));
}

}  // namespace karvel
