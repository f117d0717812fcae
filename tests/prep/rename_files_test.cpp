/*
 * Checks the copying of raw profiles, with numbers padded to three digits, to the short names used
 * in the output folder. A FirstFileRecord supplies the source folder and prefix, RenameSourceName
 * and RenameTargetName build the two paths for a number, and RenameProfileFiles goes through a
 * range and returns how many sources were missing. Sources are copied, not moved, and a mark file
 * travels with its profile.
 */
#include "core/prep/rename_files.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_drives.h"

namespace karvel {
namespace {

using test::ReadFileText;
using test::TempDrives;
using test::WriteFileText;

// The record holds the full path and then the bare file name, and the two must agree.
const FirstFileRecord kRaw = {"C:\\raw\\FILE____001.DZT", "FILE____001.DZT"};

TEST(FirstFileRecord, GivesTheSourceFolderAndPrefix) {
  // The folder keeps its last separator, so a file name can be put straight behind it.
  EXPECT_EQ(kRaw.SourceFolder(), "C:\\raw\\");
  // The prefix is what is left of the name once 001.DZT is taken off.
  EXPECT_EQ(kRaw.SourcePrefix(), "FILE____");
  const FirstFileRecord native = {"/home/u/raw/file____003.DZT", "file____003.DZT"};
  EXPECT_EQ(native.SourceFolder(), "/home/u/raw/");
  EXPECT_EQ(native.SourcePrefix(), "file____");
  // An empty record gives empty parts and must not fail on a name too short to cut.
  const FirstFileRecord none;
  EXPECT_EQ(none.SourceFolder(), "");
  EXPECT_EQ(none.SourcePrefix(), "");
}

TEST(RenameNames, PadTheSourceNumberToThreeDigitsAndDropZerosInTheTarget) {
  struct Case {
    int n;
    const char* source;
    const char* target;
  };
  // Three digits is a least width, not a limit: 7 is sought as 007, while 1234 is written in full.
  // The target has the plain number, so 010 becomes FILE10.
  const Case cases[] = {
      {7, "C:\\raw\\FILE____007.DZT", "C:\\GPR_Data\\FILE7.DZT"},
      {10, "C:\\raw\\FILE____010.DZT", "C:\\GPR_Data\\FILE10.DZT"},
      {99, "C:\\raw\\FILE____099.DZT", "C:\\GPR_Data\\FILE99.DZT"},
      {100, "C:\\raw\\FILE____100.DZT", "C:\\GPR_Data\\FILE100.DZT"},
      {1234, "C:\\raw\\FILE____1234.DZT", "C:\\GPR_Data\\FILE1234.DZT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenameSourceName(kRaw, c.n), c.source);
    EXPECT_EQ(RenameTargetName("C:\\GPR_Data\\", c.n), c.target);
    EXPECT_EQ(RenameTargetName("C:\\GPR_Data", c.n), c.target) << "no trailing backslash typed";
  }
}

TEST(RenameProfileFiles, CopiesEveryNumberAndCountsTheMissingOnes) {
  TempDrives drives;
  drives.MakeDir("drives/c/GPR_Data");
  // Number 3 is left out to make a gap inside the range.
  for (int n : {1, 2, 4}) WriteFileText(drives.Drive() / "raw" / ("FILE____00" + std::to_string(n) + ".DZT"),
                                        "profile " + std::to_string(n));
  WriteFileText(drives.Drive() / "GPR_Data" / "FILE2.DZT", "old");

  // Four numbers are asked for and three exist, so the result is 1. The gap does not stop the
  // copying of number 4.
  EXPECT_EQ(RenameProfileFiles(kRaw, "C:\\GPR_Data\\", 1, 4), 1);
  EXPECT_EQ(ReadFileText(drives.Drive() / "GPR_Data" / "FILE1.DZT"), "profile 1");
  EXPECT_EQ(ReadFileText(drives.Drive() / "GPR_Data" / "FILE2.DZT"), "profile 2") << "replaced";
  // ReadFileText gives this text for a file that is not there, so no empty target was left for the
  // gap.
  EXPECT_EQ(ReadFileText(drives.Drive() / "GPR_Data" / "FILE3.DZT"), "<missing>");
  EXPECT_EQ(ReadFileText(drives.Drive() / "GPR_Data" / "FILE4.DZT"), "profile 4");
}

TEST(RenameProfileFiles, FindsSourcesWrittenInAnotherCaseAndSourcesWithoutAFolder) {
  TempDrives drives;
  drives.MakeDir("drives/c/GPR_Data");
  WriteFileText(drives.Drive() / "raw" / "file____002.dzt", "profile 2");
  // Only number 2 of the three exists, and its lower-case name must still be found. The target is
  // in upper case whatever the case of the source.
  EXPECT_EQ(RenameProfileFiles(kRaw, "C:\\GPR_Data\\", 1, 3), 2);
  EXPECT_EQ(ReadFileText(drives.Drive() / "GPR_Data" / "FILE2.DZT"), "profile 2");

  // A first file named without its folder is looked for in the current folder.
  WriteFileText(std::filesystem::current_path() / "FILE____005.DZT", "profile 5");
  // Without a folder in the path SourceFolder is empty, which leaves a relative name.
  EXPECT_EQ(RenameProfileFiles({"FILE____005.DZT", "FILE____005.DZT"}, "C:\\GPR_Data\\", 5, 5), 0);
  EXPECT_EQ(ReadFileText(drives.Drive() / "GPR_Data" / "FILE5.DZT"), "profile 5");
}

TEST(RenameProfileFiles, CopiesNothingForAReversedRange) {
  TempDrives drives;
  WriteFileText(drives.Drive() / "raw" / "FILE____001.DZT", "x");
  // A range from 3 to 1 holds no numbers, so none is missing, and the output folder is not created
  // either.
  EXPECT_EQ(RenameProfileFiles(kRaw, "C:\\GPR_Data\\", 3, 1), 0);
  EXPECT_FALSE(std::filesystem::exists(drives.Drive() / "GPR_Data"));
}

TEST(RenameProfileFiles, TheMarkFileBesideASourceGoesAlongAndAStaleOneIsRemoved) {
  TempDrives drives;
  drives.MakeDir("drives/c/GPR_Data");
  for (int n : {1, 2}) WriteFileText(drives.Drive() / "raw" / ("FILE____00" + std::to_string(n) + ".DZT"), "dzt");
  // The mark file's extension is in lower case while its profile's is not. It must be found all
  // the same and written as .DZX.
  WriteFileText(drives.Drive() / "raw" / "FILE____001.dzx", "<DZX/>");
  // Source 2 has no mark file. If this one stayed, its marks would be taken for those of the new
  // FILE2.DZT.
  WriteFileText(drives.Drive() / "GPR_Data" / "FILE2.DZX", "marks of an earlier file 2");

  // A profile without a mark file is not counted as missing.
  EXPECT_EQ(RenameProfileFiles(kRaw, "C:\\GPR_Data\\", 1, 2), 0);
  EXPECT_EQ(ReadFileText(drives.Drive() / "GPR_Data" / "FILE1.DZX"), "<DZX/>");
  EXPECT_EQ(ReadFileText(drives.Drive() / "GPR_Data" / "FILE2.DZX"), "<missing>");
}

}  // namespace
}  // namespace karvel
