// Allocator for the slice run's large arrays (grid, volume, cell sums).
// Blocks of several megabytes are aligned to 2 MB and offered huge pages, so
// filling them costs a few page faults instead of thousands; elements are
// left uninitialised until the code writes them (resize does not clear).
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace karvel {

// Allocates `bytes` (huge-page aligned when large); frees what it allocated.
void* AllocateLarge(std::size_t bytes);
void FreeLarge(void* block, std::size_t bytes) noexcept;

template <typename T>
struct LargeAllocator {
  using value_type = T;

  LargeAllocator() = default;
  template <typename U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}

  T* allocate(std::size_t count) {
    if (count > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocateLarge(count * sizeof(T)));
  }
  void deallocate(T* block, std::size_t count) noexcept { FreeLarge(block, count * sizeof(T)); }

  // Default-initialise: a resized array keeps whatever the memory held.
  template <typename U>
  void construct(U* at) noexcept {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

template <typename T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

}  // namespace karvel
