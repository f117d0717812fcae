#include "core/formats/text/text_fields.h"

#include <gtest/gtest.h>

#include <optional>

namespace karvel {
namespace {

struct NumberCase {
  const char* field;
  std::optional<double> real;
  std::optional<long long> integer;
};

// Whole fields only: blanks around a number are allowed, a leading "+" only
// before a digit or a point.
const NumberCase kNumbers[] = {
    {"12", 12, 12},        {" -3 ", -3, -3},           {"+5", 5, 5},
    {"+.5", 0.5, std::nullopt}, {"+-5", std::nullopt, std::nullopt}, {"++5", std::nullopt, std::nullopt},
    {"+", std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt}, {"1.5x", std::nullopt, std::nullopt},
    {"2.5", 2.5, std::nullopt}, {"inf", std::nullopt, std::nullopt}, {"nan", std::nullopt, std::nullopt},
};

TEST(TextFields, NumbersAreReadFromWholeFieldsOnly) {
  for (const NumberCase& c : kNumbers) {
    EXPECT_EQ(FieldDouble(c.field), c.real) << '"' << c.field << '"';
    EXPECT_EQ(FieldInteger(c.field), c.integer) << '"' << c.field << '"';
  }
}

TEST(TextFields, LinesLoseTheirLineEndsAndBlanks) {
  const std::vector<std::string_view> lines = TextLines(" a \r\n\nb\t\r\nc");
  EXPECT_EQ(lines, (std::vector<std::string_view>{"a", "", "b", "c"}));
}

}  // namespace
}  // namespace karvel
