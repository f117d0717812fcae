/*
 * Checks how profile paths are taken apart and put together purely as text: the number before the
 * extension, the character before it, and the folder and file name around the last separator. No
 * test touches the disk, so drive-letter and native paths are treated alike on every system.
 */
#include "core/prep/profile_paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace karvel {
namespace {

TEST(FileNumberOfPath, ReadsTheFourCharactersInFrontOfTheExtension) {
  struct Case {
    std::string path;
    std::optional<int> number;
  };
  // The four characters before the extension are read as decimal digits, with anything else as 0:
  // "LE12" gives 12 and "F1X2" gives 0102, so 102. A path under 10 characters gives no number,
  // which is different from the 0 of a name without digits.
  const Case cases[] = {
      {"C:\\data\\FILE12.DZT", 12},
      {"C:\\data\\FILE0012.DZT", 12},
      {"C:\\data\\FILE7.DZT", 7},
      {"C:\\raw\\FILE____007.DZT", 7},
      {"C:\\raw\\FILE____1234.DZT", 1234},
      {"C:\\data\\FILEA.DZT", 0},       // no digit at all
      {"C:\\data\\F1X2.DZT", 102},      // non-digits count as 0
      {"/home/u/FILE34.dzt", 34},
      {"C:\\ab1.DZT", 1},               // exactly 10 characters
      {"C:\\1.DZT", std::nullopt},      // 8 characters
      {"d:\\x2.DZT", std::nullopt},     // 9 characters
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FileNumberOfPath(c.path), c.number) << c.path;
}

TEST(UnitsCharacterOfPath, IsTheCharacterJustBeforeTheExtension) {
  // The result is the character itself, not its value, and it need not be a digit.
  EXPECT_EQ(UnitsCharacterOfPath("C:\\data\\FILE12.DZT"), '2');
  EXPECT_EQ(UnitsCharacterOfPath("C:\\data\\FILEA.DZT"), 'A');
}

TEST(FolderAndFileNameOfPath, SplitAtTheLastSeparatorOfEitherKind) {
  // The separator belongs to neither part, so a folder comes back without one at its end.
  EXPECT_EQ(FolderOfPath("C:\\data\\FILE12.DZT"), "C:\\data");
  EXPECT_EQ(FileNameOfPath("C:\\data\\FILE12.DZT"), "FILE12.DZT");
  EXPECT_EQ(FolderOfPath("/home/u/data/FILE1.DZT"), "/home/u/data");
  EXPECT_EQ(FileNameOfPath("/home/u/data/FILE1.DZT"), "FILE1.DZT");
  EXPECT_EQ(FolderOfPath("C:\\data/sub\\FILE1.DZT"), "C:\\data/sub");
  EXPECT_EQ(FolderOfPath("FILE1.DZT"), "");
  EXPECT_EQ(FileNameOfPath("FILE1.DZT"), "FILE1.DZT");
}

TEST(JoinFolder, PutsOneSeparatorBetweenFolderAndName) {
  // A separator already at the end is kept and not doubled.
  EXPECT_EQ(JoinFolder("C:\\GPR_Data\\", "FILE7.DZT"), "C:\\GPR_Data\\FILE7.DZT");
  EXPECT_EQ(JoinFolder("C:\\GPR_Data", "FILE7.DZT"), "C:\\GPR_Data\\FILE7.DZT");
  EXPECT_EQ(JoinFolder("/home/u/out/", "FILE7.DZT"), "/home/u/out/FILE7.DZT");
  // A separator added here would turn the name into a path from the root.
  EXPECT_EQ(JoinFolder("", "FILE7.DZT"), "FILE7.DZT");  // the current folder
}

}  // namespace
}  // namespace karvel
