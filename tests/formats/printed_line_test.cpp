/*
 * Checks two helpers that work from printf formats. ScanPrintedLine reads the figures of a printed
 * line back into a span of doubles by following the format that printed it, and PrintedLineHead
 * gives the fixed text in front of a format's first conversion.
 */
#include "core/formats/text/printed_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/formats/text/string_printf.h"

namespace karvel {
namespace {

constexpr const char* kTriple = "   X_first = %11.4f    Y_first = %11.4f     Z_first = %11.4f\n";

TEST(ScanPrintedLine, ReadsBackWhatTheFormatPrinted) {
  double values[3] = {};
  const std::string printed = StringPrintf(kTriple, -1.5, 1234567.25, 0.0);
  // The line goes in without its newline, as a line reader would hand it over, although the format
  // still ends in one. The three values are exact in four decimals, so they can be compared with
  // EXPECT_EQ.
  ASSERT_TRUE(ScanPrintedLine(printed.substr(0, printed.size() - 1), kTriple, values));
  EXPECT_EQ(values[0], -1.5);
  EXPECT_EQ(values[1], 1234567.25);
  EXPECT_EQ(values[2], 0.0);

  double cell[3] = {};
  ASSERT_TRUE(ScanPrintedLine(StringPrintf("  %6d    %6d    %6d\n", 1, 20, 300), "  %6d    %6d    %6d\n", cell));
  EXPECT_EQ(cell[2], 300);
  double count = 0;
  ASSERT_TRUE(ScanPrintedLine("12 volume cells were filled:", "%lld volume cells were filled:\n", std::span(&count, 1)));
  EXPECT_EQ(count, 12);
  EXPECT_FALSE(ScanPrintedLine("12 volume cells were empty:", "%lld volume cells were filled:\n", std::span(&count, 1)))
      << "the text after the last figure is part of the line";
  // The 1 satisfies %d, but the next figure stands where the format has the word "volume".
  EXPECT_FALSE(ScanPrintedLine("   1      0.0000      4.0000", "%d volume cells were empty:\n", std::span(&count, 1)));
}

TEST(ScanPrintedLine, BlanksAreFlexibleTheOtherTextIsNot) {
  struct Case {
    const char* line;
    bool read;
  } const cases[] = {
      {"X_first=1 Y_first=2 Z_first=3", true},             // blanks stand for any run, none included
      {"  X_first =\t1   Y_first = 2 Z_first = 3 m", true},  // text after the format's end is not looked at
      {"X_first = nan Y_first = inf Z_first = 1", true},     // read as C reads them; the caller checks
      {"X_first = 1 Y_first = 2", false},                    // breaks off
      {"X_first = 1 Y_first = 2 Z_first =", false},
      {"X_first = 1 Y_last = 2 Z_first = 3", false},         // other text
      {"X_first = one Y_first = 2 Z_first = 3", false},
      {"", false},
  };
  for (const Case& c : cases) {
    double values[3] = {};
    EXPECT_EQ(ScanPrintedLine(c.line, kTriple, values), c.read) << c.line;
  }
  double one = 0;
  EXPECT_FALSE(ScanPrintedLine("X = a", "X = %s", std::span(&one, 1))) << "only numeric conversions";
  // In a format %% stands for one literal percent sign and takes no place in the span, so the 5 is
  // the first value.
  EXPECT_TRUE(ScanPrintedLine("100% 5", "100%% %d", std::span(&one, 1)));
  EXPECT_EQ(one, 5);
}

TEST(PrintedLineHead, IsTheTextBeforeTheFirstConversion) {
  // Blanks at both ends of the head are dropped. A format that starts with a conversion has an
  // empty head, and one without any gives its whole text.
  EXPECT_EQ(PrintedLineHead(kTriple), "X_first =");
  EXPECT_EQ(PrintedLineHead("%d volume cells were empty:\n"), "");
  EXPECT_EQ(PrintedLineHead("\nno conversion\n"), "no conversion");
}

}  // namespace
}  // namespace karvel
