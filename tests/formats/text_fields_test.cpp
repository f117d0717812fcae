/*
 * Runs tables of sample fields through the number readers and compares each result with an
 * expected optional, where nullopt means the field was refused. The word reader is checked
 * differently: one string_view goes through repeated calls, each call shortening that same view,
 * so the order of those lines matters.
 */
#include "core/formats/text/text_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace karvel {
namespace {

struct NumberCase {
  const char* field;
  // The two readings are judged apart: "2.5" gives 2.5 here and nullopt as an integer.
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

TEST(TextFields, UnsignedFieldsTakeDigitsOfTheirBaseOnly) {
  struct Case {
    const char* field;
    int base;
    std::optional<std::uint64_t> value;
  } const cases[] = {
      {"      1234", 10, 1234},
      {"0a1b2c3d", 16, 0x0a1b2c3d},
      {"FFFFFFFFFFFFFFFF", 16, UINT64_MAX},
      {"10000000000000000", 16, UINT64_MAX},  // held to the largest
      {"-5", 10, std::nullopt},
      {"+5", 10, std::nullopt},
      {"0x1f", 16, std::nullopt},
      {"12 3", 10, std::nullopt},
      {"1f", 10, std::nullopt},
      {"", 10, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FieldUnsigned(c.field, c.base), c.value) << '"' << c.field << '"';
}

TEST(TextFields, WordsEndAtBlanksAndLineEnds) {
  std::string_view text = "  MemAvailable:\t 812 kB\n";
  EXPECT_EQ(TakeWord(text), "MemAvailable:");
  EXPECT_EQ(TakeWord(text), "812");
  EXPECT_EQ(TakeWord(text), "kB");
  // A line end stops a word without being taken; the next call takes it and returns an empty word.
  EXPECT_EQ(text, "\n");
  EXPECT_EQ(TakeWord(text), "");
  EXPECT_EQ(text, "");
}

TEST(TextFields, LinesLoseTheirLineEndsAndBlanks) {
  // "\r\n" counts as one line end, so the empty line comes from the second "\n" alone.
  const std::vector<std::string_view> lines = TextLines(" a \r\n\nb\t\r\nc");
  EXPECT_EQ(lines, (std::vector<std::string_view>{"a", "", "b", "c"}));
}

}  // namespace
}  // namespace karvel
