/*
 * Checks the fixed-order loads and stores on small byte arrays, where the expected bytes can be
 * read off directly. Plain tests cover byte order and a field that ends exactly at the buffer end,
 * and a parameterised death test covers fields that stick out.
 */
#include "core/formats/byte_order.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace karvel {
namespace {

TEST(ByteOrder, FieldsReadAndWriteInTheirStatedOrder) {
  std::array<uint8_t, 6> bytes{};
  StoreU32LE(bytes, 2, 0x11223344u);
  EXPECT_EQ(bytes, (std::array<uint8_t, 6>{0, 0, 0x44, 0x33, 0x22, 0x11}));
  EXPECT_EQ(LoadU32LE(bytes, 2), 0x11223344u);
  EXPECT_EQ(LoadU16LE(bytes, 4), 0x1122u);
  EXPECT_EQ(LoadI16(bytes, 4, false), 0x1122);
  // Bytes 4 and 5 hold 0x22 and 0x11, so the big-endian flag makes 0x2211 of what reads as 0x1122
  // in little-endian order.
  EXPECT_EQ(LoadI16(bytes, 4, true), 0x2211);
  StoreI16LE(bytes, 0, -2);
  EXPECT_EQ(LoadI16LE(bytes, 0), -2);
  // The extra parentheses keep the macro from splitting its arguments at the comma between the
  // template arguments.
  EXPECT_EQ((DecodeWord<2, true>(bytes.data() + 4)), 0x2211u);
  EXPECT_EQ(DecodeWord<1>(bytes.data() + 5), 0x11u);
}

// A field that does not lie wholly inside its buffer stops the program in
// every build, instead of reading or writing past the buffer.
struct OutOfRangeCase {
  const char* name;
  size_t offset;
  int width;  // 2 or 4
  bool store;
};

class ByteOrderOutOfRange : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(ByteOrderOutOfRange, StopsTheProgram) {
  const OutOfRangeCase& c = GetParam();
  // This style runs the death test in a freshly started process instead of a bare fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::array<uint8_t, 8> bytes{};
  const auto touch = [&] {
    if (c.width == 2 && c.store) StoreU16LE(bytes, c.offset, 1);
    if (c.width == 2 && !c.store) (void)LoadU16LE(bytes, c.offset);
    if (c.width == 4 && c.store) StoreU32LE(bytes, c.offset, 1);
    if (c.width == 4 && !c.store) (void)LoadU32LE(bytes, c.offset);
  };
  EXPECT_DEATH(touch(), "field at offset");
}

// The buffer has 8 bytes: a 2-byte field at 7 would need byte 8. SIZE_MAX - 1 plus 4 wraps round
// to 2, so a check that simply compared offset + width with the size would let it through.
INSTANTIATE_TEST_SUITE_P(
    Fields, ByteOrderOutOfRange,
    ::testing::Values(OutOfRangeCase{"u16_load_over_the_end", 7, 2, false},
                      OutOfRangeCase{"u16_store_past_the_end", 8, 2, true},
                      OutOfRangeCase{"u32_load_over_the_end", 5, 4, false},
                      OutOfRangeCase{"u32_store_over_the_end", 6, 4, true},
                      OutOfRangeCase{"offset_that_wraps_around", SIZE_MAX - 1, 4, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ByteOrder, AFieldEndingAtTheBufferEndIsInside) {
  std::array<uint8_t, 4> bytes{1, 2, 3, 4};
  EXPECT_EQ(LoadU16LE(bytes, 2), 0x0403u);
  EXPECT_EQ(LoadU32LE(bytes, 0), 0x04030201u);
}

}  // namespace
}  // namespace karvel
