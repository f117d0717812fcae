#include "core/prep/trailing_digits.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace karvel {
namespace {

TEST(RemoveTrailingDigits, CutsTheNumberOffARoot) {
  struct Case {
    std::string text;
    std::optional<std::string> result;
  };
  const Case cases[] = {
      {"\\FILE12", "\\FILE"},
      {"\\LINE007", "\\LINE"},
      {"C:\\data\\FILE12", "C:\\data\\FILE"},
      {"\\FILE", "\\FILE"},          // nothing to cut: k = 0 qualifies
      {"\\FILE0", "\\FILE"},         // "0" itself never qualifies
      {"\\FILE000", "\\FILE"},
      // "0000" is not excluded and reads as 0, so only three zeros go.
      {"\\FILE0000", "\\FILE0"},
      {"\\FILE100", "\\FILE"},
      {"\\FILE-5", "\\FILE"},        // "E-5" reads as 0; "-5" as -5
      {"a+0", "a+"},                 // "+0" reads as 0 and is not excluded
      {"\\F 12", "\\F"},             // " 12" reads as 12 (blanks skipped)
      {"\\F99999999999999999999", "\\F"},  // any length of digits
      {"12", std::nullopt},
      {"0", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(RemoveTrailingDigits(c.text), c.result) << c.text;
}

}  // namespace
}  // namespace karvel
