// Natural order of profile names.
#include "core/import/natural_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace karvel {
namespace {

// Each list stands in its expected order. In the fourth, "a01b" comes before "a1c" because 01 and
// 1 are equal in value and the letters after them decide.
TEST(NaturalOrder, NumbersCompareByValueAndLettersWithoutCase) {
  const std::vector<std::vector<std::string>> orders = {
      {"XLINE2.DT1", "XLINE10.DT1", "XLINE103.DT1"},
      {"FILE____002.DZT", "FILE____010.DZT", "FILE____100.DZT"},
      {"line 9", "Line 10", "LINE 11"},
      {"a", "a1", "a01b", "a1c", "b"},
      {"L0", "L000", "l00"},  // equal values keep a fixed order
      {"x2y9", "x2y10", "x10y1"},
  };
  for (const std::vector<std::string>& order : orders) {
    // Starting from the reverse order means that the sort has to move the names.
    std::vector<std::string> shuffled(order.rbegin(), order.rend());
    std::sort(shuffled.begin(), shuffled.end(), NaturalLess);
    EXPECT_EQ(shuffled, order);
  }
  // std::sort needs a strict order, so no name may be less than itself.
  EXPECT_FALSE(NaturalLess("line2", "line2"));
  // These numbers are too long for a 64-bit integer and differ only in the last digit.
  EXPECT_TRUE(NaturalLess("line99999999999999999999998", "line99999999999999999999999"));
}

}  // namespace
}  // namespace karvel
