// Navigation files written onto a full disk: the write is reported as failed
// and the older file of the same name is left as it was, never cut short.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/survey/make_xyz_files.h"
#include "core/formats/nav/medt_file.h"
#include "support/full_disk.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

constexpr int kMarks = 200;  // enough lines to overflow any room left

std::vector<int32_t> Marks() {
  std::vector<int32_t> marks;
  for (int32_t k = 1; k <= kMarks; ++k) marks.push_back(10 * k);
  return marks;
}

struct NavigationWrite {
  const char* what;
  const char* file;  // in c:\full
  std::function<bool()> write;  // true when the writer reports success
};

class NavigationWriteOnAFullDisk : public testing::TestWithParam<NavigationWrite> {};

TEST_P(NavigationWriteOnAFullDisk, FailsAndKeepsTheOlderFile) {
  test::TempDrives drives;
  drives.MakeDir("drives/c/work");
  drives.MakeDir("drives/c/full");
  const std::filesystem::path folder = drives.Drive() / "full";
  test::FullDisk disk(folder);
  test::WriteFileText(folder / GetParam().file, "older");
  disk.Fill();
  EXPECT_FALSE(GetParam().write()) << disk.How();
  EXPECT_EQ(test::ReadFileText(folder / GetParam().file), "older");
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == GetParam().file || name == "filler") << name << " left behind";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Survey, NavigationWriteOnAFullDisk,
    testing::Values(
        NavigationWrite{"xyz", "FILE1.XYZ",
                        [] { return SaveXyzFile("C:\\full\\FILE1.XYZ", 0, kMarks, 0, 1, 0) == WriteResult::kWritten; }},
        NavigationWrite{"medt", "FILE1.MEDT",
                        [] { return SaveMedtFile("C:\\full\\FILE1.MEDT", kMarks, Marks()) == WriteResult::kWritten; }},
        NavigationWrite{"mrk", "FILE1.MRK",
                        [] {
                          // A listing as the mark search writes it, outside the full folder.
                          EXPECT_EQ(SaveMedtFile("C:\\work\\FILE1.MEDT", kMarks, Marks()), WriteResult::kWritten);
                          return ParseMedtFile("C:\\work\\FILE1.MEDT", "C:\\full\\FILE1.MRK", kMarks) !=
                                 ParseMedtFileStatus::kMrkNotWritten;
                        }}),
    [](const testing::TestParamInfo<NavigationWrite>& param) { return std::string(param.param.what); });

}  // namespace
}  // namespace karvel
