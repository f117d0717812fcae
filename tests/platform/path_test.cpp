/*
 * Checks how drive-letter names are mapped onto native folders and how the file services behave on
 * top of that mapping. A TempDrives object supplies the folders that stand for the drives; tests
 * put files there by native path, then address them by drive name, often in another case. The
 * services are judged by what is on disk afterwards, including after a copy that runs out of
 * space.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/files.h"
#include "platform/path.h"
#include "support/full_disk.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::TempDrives;
using test::WriteFileText;

struct PathCase {
  const char* name;
  const char* expected;  // relative to the drives folder, "/abs" native, or relative to the cwd
};

class ResolvePathTest : public ::testing::TestWithParam<PathCase> {
 protected:
  TempDrives drives;
};

TEST_P(ResolvePathTest, MapsDrivesSeparatorsAndRoots) {
  const PathCase& c = GetParam();
  // A leading '@' stands for the drives folder: "@c/FILE3.DZT" becomes <root>/drives/c/FILE3.DZT.
  // An empty expectation is fine here, because index 0 then reads the terminating null.
  const std::string expected = c.expected[0] == '@' ? (drives.Root() / "drives" / (c.expected + 1)).string()
                                                    : std::string(c.expected);
  EXPECT_EQ(ResolvePath(c.name), expected) << c.name;
}

// A name starting with a backslash but no drive goes to drive c, and a doubled backslash in front
// is treated alike, not as a network share. A leading slash means a native path, where only the
// backslashes are turned. Repeated separators collapse into one.
INSTANTIATE_TEST_SUITE_P(
    Names, ResolvePathTest,
    ::testing::Values(PathCase{"c:\\GPR_Input\\GPR_Input.txt", "@c/GPR_Input/GPR_Input.txt"},
                      PathCase{"C:\\GPR_working\\\\FILE3.DZT", "@c/GPR_working/FILE3.DZT"},
                      PathCase{"d:/data//line.dt1", "@d/data/line.dt1"},
                      PathCase{"\\FILE3.DZT", "@c/FILE3.DZT"},
                      PathCase{"\\\\FILE3.DZT", "@c/FILE3.DZT"},
                      PathCase{"c:", "@c"},
                      PathCase{"/tmp/x\\y", "/tmp/x/y"},
                      PathCase{"sub\\file.txt", "sub/file.txt"},
                      PathCase{"", ""}));

TEST(ResolvePath, FindsComponentsInAnotherCase) {
  TempDrives drives;
  WriteFileText(drives.Drive('c') / "GPR_working" / "File3.dzt", "x");
  // Both the folder and the file differ in case from the request, so each component has to be
  // matched separately; the result carries the spelling on disk.
  EXPECT_EQ(ResolvePath("C:\\gpr_WORKING\\FILE3.DZT"), (drives.Drive('c') / "GPR_working" / "File3.dzt").string());
}

// Needs a case-sensitive file system: elsewhere "data" and "DATA" would be one folder and the
// second write would overwrite the first. Both directions are asked so that picking whichever
// folder is listed first cannot pass.
TEST(ResolvePath, PrefersTheExactNameOverAnotherCase) {
  TempDrives drives;
  WriteFileText(drives.Drive('c') / "data" / "a.txt", "lower");
  WriteFileText(drives.Drive('c') / "DATA" / "a.txt", "upper");
  EXPECT_EQ(ResolvePath("c:\\DATA\\a.txt"), (drives.Drive('c') / "DATA" / "a.txt").string());
  EXPECT_EQ(ResolvePath("c:\\data\\a.txt"), (drives.Drive('c') / "data" / "a.txt").string());
}

TEST(ResolvePath, CreatesANewFileInTheFolderFoundIgnoringCase) {
  TempDrives drives;
  fs::create_directories(drives.Drive('c') / "GPR_Output");
  // The file does not exist yet, so only the folder part can be matched; the last component is
  // created as spelled here. Without the match, a new file could not be opened in "gpr_output".
  std::FILE* file = OpenFile("c:\\gpr_output\\output.txt", "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(fs::exists(drives.Drive('c') / "GPR_Output" / "output.txt"));
  EXPECT_FALSE(fs::exists(drives.Drive('c') / "gpr_output"));
}

TEST(ResolvePath, RelativeNamesStayRelativeToTheCurrentFolder) {
  TempDrives drives;
  WriteFileText(fs::current_path() / "Notes" / "a.TXT", "x");
  EXPECT_EQ(ResolvePath("notes\\A.txt"), "Notes/a.TXT");
}

TEST(FolderListing, HoldsTheFolderEntriesIgnoringCase) {
  TempDrives drives;
  WriteFileText(drives.Drive('c') / "Raw" / "FILE____001.dzt", "x");
  // The trailing backslash is accepted here, while FindName refuses it.
  const FolderListing listing("c:\\RAW\\");
  EXPECT_TRUE(listing.Contains("file____001.DZT"));
  EXPECT_FALSE(listing.Contains("FILE____002.DZT"));
  EXPECT_FALSE(listing.Contains("Raw")) << "the folder's own name is not an entry of it";
  // A folder that is not found acts as an empty listing, so callers need no separate check before
  // asking.
  EXPECT_FALSE(FolderListing("c:\\nowhere").Contains("FILE____001.DZT"));
}

TEST(FindName, TellsFilesFromFoldersAndRefusesATrailingSeparator) {
  TempDrives drives;
  WriteFileText(drives.Drive('c') / "GPR_working" / "FILE1.DZT", "x");
  EXPECT_EQ(FindName("c:\\GPR_working"), FoundKind::kFolder);
  EXPECT_EQ(FindName("c:\\gpr_working\\file1.dzt"), FoundKind::kFile);
  // The same folder as found above, differing only by the final backslash. A caller holding a
  // folder name with a separator has to strip it before asking.
  EXPECT_EQ(FindName("c:\\GPR_working\\"), FoundKind::kNothing);
  EXPECT_EQ(FindName("c:\\missing"), FoundKind::kNothing);
  EXPECT_EQ(FindName(""), FoundKind::kNothing);
}

TEST(FileServices, CopyReplacesTheTargetAndDeleteRemovesIt) {
  TempDrives drives;
  WriteFileText(drives.Drive('c') / "a.txt", "new");
  // Longer than the new text, so a copy that overwrites without truncating would leave a tail
  // behind.
  WriteFileText(drives.Drive('c') / "b.txt", "old contents");
  EXPECT_TRUE(CopyFileReplace("c:\\a.txt", "c:\\b.txt"));
  EXPECT_EQ(test::ReadFileText(drives.Drive('c') / "b.txt"), "new");
  // Both names resolve to the same file. A copy that opened its target for writing first would
  // empty its own source.
  EXPECT_TRUE(CopyFileReplace("c:\\a.txt", "c:\\A.TXT")) << "copying a file onto itself keeps it";
  EXPECT_EQ(test::ReadFileText(drives.Drive('c') / "a.txt"), "new");
  EXPECT_FALSE(CopyFileReplace("c:\\missing.txt", "c:\\b.txt"));
  // Also shows that the failed copy just before did not take the existing target away.
  EXPECT_TRUE(DeleteFileNamed("c:\\B.txt"));
  EXPECT_FALSE(PathExists("c:\\b.txt"));
  EXPECT_FALSE(DeleteFileNamed("c:\\b.txt"));
}

TEST(FileServices, CopyKeepsTheSourcePermissions) {
  TempDrives drives;
  const std::filesystem::path program = drives.Drive('c') / "tool";
  WriteFileText(program, "#!/bin/sh\n");
  // Mode 0700 includes the execute bit, which a newly created ordinary file would lack, so
  // equality below means the mode was carried over.
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  ASSERT_TRUE(CopyFileReplace("c:\\tool", "c:\\copy"));
  EXPECT_EQ(std::filesystem::status(drives.Drive('c') / "copy").permissions(), std::filesystem::perms::owner_all);
}

TEST(FileServices, CopyThatCannotFinishLeavesTheOlderTarget) {
  TempDrives drives;
  WriteFileText(drives.Drive('c') / "big.txt", std::string(64 * 1024, 'x'));
  std::filesystem::create_directory(drives.Drive('c') / "full");
  test::FullDisk disk(drives.Drive('c') / "full");
  // The older target must be written before Fill(), while there is still room for it. The 64 KiB
  // source lies outside the filled folder.
  WriteFileText(drives.Drive('c') / "full" / "b.txt", "old");
  disk.Fill();
  EXPECT_FALSE(CopyFileReplace("c:\\big.txt", "c:\\full\\b.txt")) << disk.How();
  EXPECT_EQ(test::ReadFileText(drives.Drive('c') / "full" / "b.txt"), "old");
  // Besides the old target only the filler may remain; another name would be a partial copy that
  // was not cleaned up.
  for (const auto& entry : std::filesystem::directory_iterator(drives.Drive('c') / "full")) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "b.txt" || name == "filler") << name << " left behind";
  }
}

TEST(FileServices, ExplainsWhyAFileCannotBeOpened) {
  TempDrives drives;
  EXPECT_EQ(ExplainOpenFailure("c:\\nothing.dzt"), OpenFailure::kNotFound);
  WriteFileText(drives.Drive('c') / "present.dzt", "x");
  // A file that is present and readable has no specific reason to report, so the answer falls back
  // to kOther.
  EXPECT_EQ(ExplainOpenFailure("c:\\present.dzt"), OpenFailure::kOther);
  EXPECT_EQ(FileSize("c:\\present.dzt"), 1);
  // -1 sets a missing file apart from an empty one, whose size is 0.
  EXPECT_EQ(FileSize("c:\\nothing.dzt"), -1);
}

}  // namespace
}  // namespace karvel
