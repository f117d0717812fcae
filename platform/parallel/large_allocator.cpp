#include "platform/parallel/large_allocator.h"

#include <sys/mman.h>

#include <cstdlib>

namespace karvel {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Blocks from this size on get their own huge-page aligned mapping.
constexpr std::size_t kLargeBlock = std::size_t{4} << 20;

std::size_t Rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* AllocateLarge(std::size_t bytes) {
  if (bytes < kLargeBlock) return ::operator new(bytes);
  if (bytes > static_cast<std::size_t>(-1) - kHugePage) throw std::bad_alloc();
  void* block = std::aligned_alloc(kHugePage, Rounded(bytes));
  if (!block) throw std::bad_alloc();
  ::madvise(block, Rounded(bytes), MADV_HUGEPAGE);  // a hint: without huge pages it still works
  return block;
}

void FreeLarge(void* block, std::size_t bytes) noexcept {
  if (bytes < kLargeBlock) ::operator delete(block);
  else std::free(block);
}

}  // namespace karvel
