/*
 * Pins one parity rule down from two sides: the three-character marker picked from a file's units
 * character, and the optional yes or no given for a file number. One test walks the digits 0 to 9
 * through both functions, so a change to only one of them shows up as a mismatch.
 */
#include "core/prep/reversal_choice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace karvel {
namespace {

// Markers of files 1 to 6 under a choice, "*" for reversed, "-" for copied.
std::string MarksOfOneToSix(int choice) {
  std::string marks;
  for (char units = '1'; units <= '6'; ++units) {
    const std::string_view marker = ReversalMarker(choice, units);
    // The '?' catches a result that is neither marker, such as the empty one for an unchosen
    // setting, and keeps its position in the string.
    marks += marker == kMarkReverse ? '*' : marker == kMarkCopy ? '-' : '?';
  }
  return marks;
}

TEST(ReversalMarker, FollowsTheParityOfTheUnitsCharacter) {
  EXPECT_EQ(MarksOfOneToSix(kReverseEven), "-*-*-*");
  EXPECT_EQ(MarksOfOneToSix(kReverseOdd), "*-*-*-");
  EXPECT_EQ(MarksOfOneToSix(kReverseAll), "******");
  EXPECT_EQ(MarksOfOneToSix(kReverseNone), "------");
  EXPECT_EQ(ReversalMarker(kReverseUnchosen, '2'), "");
  // A letter goes by its character code: 'A' is 65, odd.
  EXPECT_EQ(ReversalMarker(kReverseEven, 'A'), kMarkCopy);
  EXPECT_EQ(ReversalMarker(kReverseOdd, 'A'), kMarkReverse);
}

TEST(ReversalMarker, IsThreeCharactersThatEndAnEntry) {
  EXPECT_EQ(kMarkReverse.size(), kMarkerChars);
  EXPECT_EQ(kMarkCopy.size(), kMarkerChars);
  EXPECT_TRUE(MarkedForReversal("C:\\d\\FILE2.DZT  *"));
  EXPECT_FALSE(MarkedForReversal("C:\\d\\FILE1.DZT   "));
}

TEST(CopyUnchanged, FollowsTheSameParityRuleAsTheMarkers) {
  for (int choice : {kReverseEven, kReverseOdd, kReverseAll, kReverseNone}) {
    for (int n = 0; n <= 9; ++n) {
      const bool reversed = ReversalMarker(choice, static_cast<char>('0' + n)) == kMarkReverse;
      // The optional must hold a value: for kReverseEven and n = 4 the marker says reversed, so
      // the expected result is a held false, which is not the same as nullopt.
      EXPECT_EQ(CopyUnchanged(choice, n), std::optional<bool>(!reversed)) << choice << " " << n;
    }
  }
  EXPECT_EQ(CopyUnchanged(kReverseUnchosen, 4), std::nullopt);
  EXPECT_FALSE(IsReverseChoice(kReverseUnchosen));
  EXPECT_TRUE(IsReverseChoice(kReverseNone));
  EXPECT_FALSE(IsReverseChoice(4));
}

}  // namespace
}  // namespace karvel
