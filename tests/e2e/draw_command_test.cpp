// karvel-cli draw: pictures of slice files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/full_disk.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::RunProgram;
using test::TempDrives;
using test::WriteFileText;

// A 3 x 2 slice, x fastest, as the slice writer lays it out.
const char* const kSlice =
    "\r\n      0.0000      0.0000 10\r\n      1.0000      0.0000 20\r\n      2.0000      0.0000 30\r\n"
    "      0.0000      1.0000 40\r\n      1.0000      1.0000 50\r\n      2.0000      1.0000 60.5\r\n";

// The range in a picture's name is the slice's smallest and largest value, here 10 and 60.5. The
// second slice is asked for in lower case, yet its picture carries DEMO02, as the file on disk is
// spelled.
TEST(DrawCommand, WritesOnePictureASliceNamedByItsRangeAndAnOverview) {
  TempDrives drives;
  WriteFileText(drives.Drive() / "GPR_working" / "DEMO01.TXT", kSlice);
  WriteFileText(drives.Drive() / "GPR_working" / "DEMO02.TXT", kSlice);
  const fs::path out = drives.Root() / "images";
  const test::ProgramRun run = RunProgram(
      test::KarvelCliPath(), {"draw", out.string(), "c:\\GPR_working\\DEMO01.TXT", "c:\\gpr_working\\demo02.txt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(test::IsPngFile(out / "DEMO01_values_10-60.5.png"));
  EXPECT_TRUE(test::IsPngFile(out / "DEMO02_values_10-60.5.png"));
  EXPECT_TRUE(test::IsPngFile(out / "all_slices.png"));
}

TEST(DrawCommand, RefusesFilesThatHoldNoFullGrid) {
  TempDrives drives;
  WriteFileText(drives.Drive() / "A.TXT", kSlice);
  // Three points of a 2 x 2 grid: the value at (1, 1) is missing.
  WriteFileText(drives.Drive() / "B.TXT", "0 0 1\n1 0 2\n0 1 3\n");
  // A complete grid of 1 x 2 points, so it can be refused only for differing from the 3 x 2 grid
  // of A.TXT.
  WriteFileText(drives.Drive() / "C.TXT", "0 0 1\n0 1 2\n");
  const std::string out = (drives.Root() / "images").string();
  EXPECT_EQ(RunProgram(test::KarvelCliPath(), {"draw", out, "c:\\B.TXT"}).status, 1);
  EXPECT_EQ(RunProgram(test::KarvelCliPath(), {"draw", out, "c:\\missing.TXT"}).status, 1);
  const test::ProgramRun mixed = RunProgram(test::KarvelCliPath(), {"draw", out, "c:\\A.TXT", "c:\\C.TXT"});
  EXPECT_EQ(mixed.status, 1);
  EXPECT_NE(mixed.err.find("has another grid than the first slice"), std::string::npos) << mixed.err;
  // Naming no slice is a usage error, status 2; slices that cannot be drawn give status 1.
  EXPECT_EQ(RunProgram(test::KarvelCliPath(), {"draw", out}).status, 2);
}

// Drawing several pictures must succeed or fail as a whole: after running out of room, the folder
// may hold neither new pictures nor damaged old ones.
TEST(DrawCommand, PicturesThatCannotAllBeWrittenLeaveTheOlderOnesAsTheyWere) {
  TempDrives drives;
  for (const char* name : {"A01.TXT", "A02.TXT", "A03.TXT"}) WriteFileText(drives.Drive() / name, kSlice);
  const fs::path out = drives.Root() / "images";
  fs::create_directories(out);
  test::FullDisk disk(out);
  // Two of the names this run would replace, listed in sorted order because the directory listing
  // is sorted before the comparison. Capitals sort before small letters.
  const std::vector<std::string> older = {"A01_values_10-60.5.png", "all_slices.png"};
  for (const std::string& name : older) WriteFileText(out / name, "older");
  disk.Fill(8192);
  const test::ProgramRun run =
      RunProgram(test::KarvelCliPath(), {"draw", out.string(), "c:\\A01.TXT", "c:\\A02.TXT", "c:\\A03.TXT"});
  EXPECT_EQ(run.status, 1) << disk.How();
  // Either text will do: a full device reports the first, a limit on file size the second.
  EXPECT_TRUE(run.err.find("No space left on device") != std::string::npos ||
              run.err.find("File too large") != std::string::npos)
      << run.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(out)) {
    if (entry.path().filename() != "filler") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  // Pictures of A02 and A03, or temporary files left behind, would show up here as extra names.
  EXPECT_EQ(names, older);
  // The names alone would not reveal an old picture that had been overwritten, so the contents are
  // checked too.
  for (const std::string& name : older) EXPECT_EQ(test::ReadFileText(out / name), "older") << name;
}

}  // namespace
}  // namespace karvel
