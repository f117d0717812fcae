/*
 * Pins down the readers that take a number from the front of a text and ignore whatever follows
 * it. LeadingDouble and LeadingInteger return an optional that is empty when no number starts the
 * text, while ParseLeadingReal and ParseLeadingInt give 0 in that case. The tables hold accepted
 * notations and range limits, and the last test takes its expected values from strtoll at run
 * time.
 */
#include "core/formats/text/leading_number.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace karvel {
namespace {

struct RealCase {
  const char* text;
  std::optional<double> value;
};

TEST(LeadingDouble, DecimalNotationOnlyAndFinite) {
  // Reading stops where decimal notation ends: "0x64" gives the 0 before the x, and "1e" gives 1
  // because an exponent needs digits. A value beyond double, such as 1e400, gives no number,
  // whereas the integer reader clamps.
  const RealCase cases[] = {
      {"100.000000  MHz", 100.0}, {"  -1.5e2x", -150.0}, {"+2.5", 2.5},     {"-.5", -0.5},   {".5.5", 0.5},
      {"1e", 1.0},                {"0x64", 0.0},        {"inf", {}},       {"-inf", {}},    {"+nan", {}},
      {"NaN", {}},                {"infinity", {}},     {"1e400", {}},     {"-1e400", {}},  {"+-5", {}},
      {"", {}},                   {"   ", {}},          {"ns 50", {}},     {"+", {}},       {"-", {}},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(LeadingDouble(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseLeadingReal(c.text), c.value.value_or(0.0)) << '"' << c.text << '"';
  }
}

TEST(LeadingInteger, StopsAtTheFirstOtherCharacterAndClamps) {
  EXPECT_EQ(LeadingInteger("  50 ns"), 50);
  EXPECT_EQ(LeadingInteger("-7.9"), -7);
  EXPECT_EQ(LeadingInteger("0x10"), 0);
  EXPECT_EQ(LeadingInteger("x1"), std::nullopt);
  EXPECT_EQ(LeadingInteger("99999999999999999999"), std::numeric_limits<long long>::max());
  // This value fits in long long but not in int, so the int reader needs a clamp of its own.
  EXPECT_EQ(ParseLeadingInt("99999999999"), std::numeric_limits<int>::max());
  EXPECT_EQ(ParseLeadingInt("-99999999999"), std::numeric_limits<int>::min());
  EXPECT_EQ(ParseLeadingInt("none"), 0);
}

// The integer reader takes what strtoll in base 10 takes, and nothing else.
TEST(LeadingInteger, ReadsAsStrtollDoes) {
  const char* const texts[] = {"+12",
                               "+-5",
                               "-+5",
                               "-",
                               "+",
                               "",
                               "\t\n\v 3x",
                               "  - 4",
                               "007",
                               "-0",
                               "1 2",
                               "9223372036854775807",
                               "9223372036854775808",
                               "-9223372036854775808",
                               "-9223372036854775809",
                               "-99999999999999999999",
                               "12345678901234567890123 tail"};
  for (const char* text : texts) {
    char* end = nullptr;
    const long long expected = std::strtoll(text, &end, 10);
    // strtoll leaves end at the start when it converts nothing, which tells "-" (no number) from
    // "-0" (the number 0).
    EXPECT_EQ(LeadingInteger(text), end == text ? std::nullopt : std::optional<long long>(expected))
        << '"' << text << '"';
  }
}

}  // namespace
}  // namespace karvel
