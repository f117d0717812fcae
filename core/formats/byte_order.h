// Loading and storing binary fields at explicit byte offsets in an explicit
// byte order, so file layouts never depend on the host's struct packing or
// endianness. Every call checks that the field lies inside the buffer.
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace karvel {

inline uint16_t LoadU16LE(std::span<const uint8_t> bytes, size_t offset) {
  assert(offset + 2 <= bytes.size());
  return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline int16_t LoadI16LE(std::span<const uint8_t> bytes, size_t offset) {
  return static_cast<int16_t>(LoadU16LE(bytes, offset));
}

inline uint32_t LoadU32LE(std::span<const uint8_t> bytes, size_t offset) {
  assert(offset + 4 <= bytes.size());
  return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
         (static_cast<uint32_t>(bytes[offset + 2]) << 16) |
         (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

inline float LoadF32LE(std::span<const uint8_t> bytes, size_t offset) {
  return std::bit_cast<float>(LoadU32LE(bytes, offset));
}

inline void StoreU16LE(std::span<uint8_t> bytes, size_t offset, uint16_t value) {
  assert(offset + 2 <= bytes.size());
  bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

inline void StoreI16LE(std::span<uint8_t> bytes, size_t offset, int16_t value) {
  StoreU16LE(bytes, offset, static_cast<uint16_t>(value));
}

inline void StoreU32LE(std::span<uint8_t> bytes, size_t offset, uint32_t value) {
  assert(offset + 4 <= bytes.size());
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

inline void StoreF32LE(std::span<uint8_t> bytes, size_t offset, float value) {
  StoreU32LE(bytes, offset, std::bit_cast<uint32_t>(value));
}

// Reverses the `width` bytes of one field in place (2 or 4 bytes), turning a
// big-endian field into a little-endian one and back.
inline void ReverseFieldBytes(std::span<uint8_t> bytes, size_t offset, size_t width) {
  assert(offset + width <= bytes.size());
  for (size_t i = 0; i < width / 2; ++i) {
    const uint8_t low = bytes[offset + i];
    bytes[offset + i] = bytes[offset + width - 1 - i];
    bytes[offset + width - 1 - i] = low;
  }
}

}  // namespace karvel
