/*
 * Packs dates, cuts texts out of a header and computes its checksum. The texts pass through
 * DztHeader::Text, which keeps to the header's 1024 bytes whatever offset and size the file gives;
 * comment and history first pass VariableBlock, which refuses blocks that begin among the fixed
 * fields.
 */
#include "core/formats/dzt/dzt_header.h"

#include <algorithm>
#include <ctime>

#include "platform/clock.h"

namespace karvel {

PackedDateTime PackedDateTime::FromParts(int year, int month, int day, int hour, int minute,
                                         int second) {
  const auto field = [](int value, uint32_t mask, int shift) {
    // The mask wraps values that do not fit: the year 2108 gives 128 & 0x7F = 0, which reads back
    // as 1980.
    return (static_cast<uint32_t>(value) & mask) << shift;
  };
  // Halving drops odd seconds: 59 is kept as 29 and read as 58.
  return {field(second / 2, 0x1F, 0) | field(minute, 0x3F, 5) | field(hour, 0x1F, 11) |
          field(day, 0x1F, 16) | field(month, 0x0F, 21) | field(year - 1980, 0x7F, 25)};
}

PackedDateTime PackedDateTime::Now() {
  const std::tm now = LocalTimeNow();
  return FromParts(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec);
}

std::string DztHeader::Text(size_t offset, size_t size) const {
  if (offset >= bytes.size()) return {};
  const size_t end = std::min(bytes.size(), offset + size);
  const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
  const auto last = std::find(first, bytes.begin() + static_cast<std::ptrdiff_t>(end), 0);
  return std::string(first, last);
}

namespace {

std::string VariableBlock(const DztHeader& header, uint16_t offset, uint16_t size) {
  if (offset < dzt::kVariableArea || size == 0) return {};
  return header.Text(offset, size);
}

}  // namespace

std::string DztHeader::CommentText() const {
  return VariableBlock(*this, rh_text_offset(), rh_text_size());
}

std::string DztHeader::ProcessingHistory() const {
  return VariableBlock(*this, rh_proc_offset(), rh_proc_size());
}

uint16_t DztChecksum(std::span<const uint8_t, dzt::kHeaderSize> bytes) {
  uint16_t sum = 0;
  for (size_t offset = 0; offset < dzt::kHeaderSize; offset += 2) {
    if (offset == dzt::kChecksum) continue;
    sum = static_cast<uint16_t>(sum + LoadU16LE(bytes, offset));
  }
  return sum;
}

bool IsDztPowerOfTwo(unsigned n) {
  // n & (n - 1) clears the lowest set bit, so 512 gives 0 and 768 gives 512; 0 would pass too
  // without the lower limit.
  return n >= 2 && n <= 65536 && (n & (n - 1)) == 0;
}

}  // namespace karvel
