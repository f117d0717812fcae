// Slice sets written whole by SaveSliceSet and read back only as a whole:
// the INF file's record of its run and the checks of its extents against the
// TXT files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/slice/output/slice_outputs.h"
#include "core/viewer/slice_set.h"
#include "export/slice_set_fixture.h"
#include "support/small_slice_job.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;
using test::SliceSetFixture;
using test::WriteFileText;

void EditFile(const fs::path& path, const std::string& from, const std::string& to) {
  std::string text = ReadFileText(path);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  WriteFileText(path, text.replace(at, from.size(), to));
}

// The line of `text` that starts with `head`, without its line end.
std::string LineStarting(const std::string& text, const std::string& head) {
  const std::size_t at = text.find("\n" + head);
  if (at == std::string::npos) return "";
  return text.substr(at + 1, text.find('\r', at) - at - 1);
}

// A set written whole into c:\out (and, for other cell values, c:\other).
class RecordedSet : public ::testing::Test {
 public:
  void SetUp() override {
    temp.MakeDir("drives/c/out");
    temp.MakeDir("drives/c/other");
    Write("c:\\out\\grid", 0);
  }
  // Writes the small set under `templ` (and its INF beside it), its values
  // raised by `raise` eighths.
  void Write(const std::string& templ, int raise) {
    SliceRun run = test::SmallSliceRun(2);
    run.job.txt_outfilename = templ;
    run.job.inf_outfilename = templ + ".INF";
    for (std::size_t i = 0; i < run.volume.size(); ++i) run.volume[i] = static_cast<uint16_t>(run.volume[i] + raise);
    const SliceSetSaved saved = SaveSliceSet(run);
    ASSERT_EQ(saved.data, SaveSlicesStatus::kSaved);
    ASSERT_EQ(saved.info, SaveInfStatus::kSaved);
  }
  fs::path Out() const { return temp.Drive() / "out"; }
  SliceSetStatus Read(std::string& reason) {
    SliceSet set;
    const SliceSetStatus status = ReadSliceSet("c:\\out\\grid.INF", set, &reason);
    EXPECT_EQ(set.slices.empty(), status != kSliceSetRead);
    return status;
  }

  test::TempDrives temp;
};

TEST_F(RecordedSet, TheInfRecordsEveryFileAndARepeatedRunWritesTheSameInf) {
  const std::string inf = ReadFileText(Out() / "grid.INF");
  // The record follows everything else: the extents and the empty cells.
  const std::string run = LineStarting(inf, "Run identifier = ");
  ASSERT_EQ(run.size(), std::string("Run identifier = ").size() + 8) << inf;
  EXPECT_NE(inf.find("    4      6.0000     10.0000\r\n\r\n" + run + "\r\n"), std::string::npos) << inf;
  for (int k = 1; k <= 4; ++k) {
    const std::string name = "GRID0" + std::to_string(k) + ".TXT";
    const std::size_t at = inf.find(" " + name + "\r\n");
    ASSERT_NE(at, std::string::npos) << name;
    const std::size_t start = inf.rfind("Slice file = ", at);
    const std::string listed = inf.substr(start, at - start);
    EXPECT_EQ(std::stoull(listed.substr(13)), fs::file_size(Out() / name)) << listed;
  }
  std::string reason;
  EXPECT_EQ(Read(reason), kSliceSetRead) << reason;
  Write("c:\\out\\grid", 0);
  EXPECT_EQ(ReadFileText(Out() / "grid.INF"), inf);
  // Other values: another run.
  Write("c:\\out\\grid", 8);
  EXPECT_NE(LineStarting(ReadFileText(Out() / "grid.INF"), "Run identifier = "), run);
  EXPECT_EQ(Read(reason), kSliceSetRead) << reason;
}

// A recorded set mixed with another run's files or with a record spoilt.
struct MixCase {
  const char* what;
  void (*mix)(RecordedSet& set);
  SliceSetStatus status;
  const char* reason;  // the start of what the reader says
};

const MixCase kMixes[] = {
    {"a slice of another run moved in",
     [](RecordedSet& s) {
       s.Write("c:\\other\\grid", 8);
       fs::copy_file(s.temp.Drive() / "other" / "GRID02.TXT", s.Out() / "GRID02.TXT", fs::copy_options::overwrite_existing);
     },
     kSliceSetMixedRuns, "GRID02.TXT is not the file run "},
    {"the older INF over the newer slices",
     [](RecordedSet& s) {
       s.Write("c:\\other\\grid", 8);
       fs::copy_file(s.temp.Drive() / "other" / "grid.INF", s.Out() / "grid.INF", fs::copy_options::overwrite_existing);
     },
     kSliceSetMixedRuns, "GRID01.TXT is not the file run "},
    {"one value changed, the size kept",
     [](RecordedSet& s) { EditFile(s.Out() / "GRID01.TXT", " 13\r\n", " 14\r\n"); }, kSliceSetMixedRuns,
     "GRID01.TXT is not the file run "},
    {"a slice left out of the record",
     [](RecordedSet& s) {
       const std::string inf = ReadFileText(s.Out() / "grid.INF");
       const std::size_t end = inf.find(" GRID04.TXT\r\n") + 13;
       const std::size_t start = inf.rfind("Slice file = ", end);
       WriteFileText(s.Out() / "grid.INF", inf.substr(0, start) + inf.substr(end));
     },
     kSliceSetMixedRuns, "the INF file's run "},
    {"a record line garbled", [](RecordedSet& s) { EditFile(s.Out() / "grid.INF", "Slice file = ", "Slice file = x"); },
     kSliceSetNotInf, "the INF file has a garbled line"},
    {"a file listed twice",
     [](RecordedSet& s) { EditFile(s.Out() / "grid.INF", " GRID02.TXT\r\n", " GRID01.TXT\r\n"); }, kSliceSetNotInf,
     "the INF file lists GRID01.TXT twice"},
    {"files listed with no run",
     [](RecordedSet& s) { EditFile(s.Out() / "grid.INF", "Run identifier = ", "Run = "); }, kSliceSetNotInf,
     "the INF file lists slice files but records no run"},
};

TEST_F(RecordedSet, ASetMixedWithAnotherRunOrWithItsRecordSpoiltIsRefused) {
  for (const MixCase& m : kMixes) {
    SCOPED_TRACE(m.what);
    Write("c:\\out\\grid", 0);
    m.mix(*this);
    std::string reason;
    EXPECT_EQ(Read(reason), m.status) << reason;
    EXPECT_EQ(reason.rfind(m.reason, 0), 0u) << reason;
  }
}

// An INF file of the older kind (no record) with one figure spoilt, and the
// start of what the reader says.
struct ExtentCase {
  const char* from;
  const char* to;
  SliceSetStatus status;
  const char* reason;
};

const ExtentCase kExtents[] = {
    {"X_first =      0.0000", "X_first =         nan", kSliceSetNotInf,
     "the INF file gives X an extent that is not a finite number"},
    {"X_last =      2.0000", "X_last =         inf", kSliceSetNotInf,
     "the INF file gives X an extent that is not a finite number"},
    {"Z_first =      2.0000", "Z_first =        -inf", kSliceSetNotInf,
     "the INF file gives Z an extent that is not a finite number"},
    {"Y_first =      0.0000", "Y_first =      5.0000", kSliceSetNotInf,
     "the INF file gives Y an extent or cell size that does not rise"},
    {"Z_last =     10.0000", "Z_last =      1.0000", kSliceSetNotInf,
     "the INF file gives Z an extent or cell size that does not rise"},
    {"cell_Xsize =      1.0000", "cell_Xsize =     -1.0000", kSliceSetNotInf,
     "the INF file gives X an extent or cell size that does not rise"},
    {"cell_Ysize =      1.0000", "cell_Ysize =         nan", kSliceSetNotInf,
     "the INF file gives Y an extent or cell size that does not rise"},
    {"cell_Zsize =      2.0000", "cell_Zsize =      3.0000", kSliceSetNotInf,
     "the INF file's Z cell size does not divide its window into its layers"},
    {"    1      0.0000      4.0000", "    1         nan      4.0000", kSliceSetNotInf,
     "the INF file's slice window 1 does not run from a number to a greater one"},
    {"    2      2.0000      6.0000", "    2      6.0000      2.0000", kSliceSetNotInf,
     "the INF file's slice window 2 does not run from a number to a greater one"},
    // Figures that hold together but are not the TXT files' coordinates.
    {"X_first =      0.0000", "X_first =      1.0000", kSliceSetBadExtent,
     "GRID01.TXT runs X from 0.0000 to 2.0000 where the INF file gives 1.0000 to 2.0000"},
    {"X_last =      2.0000", "X_last =      4.0000", kSliceSetBadExtent,
     "GRID01.TXT runs X from 0.0000 to 2.0000 where the INF file gives 0.0000 to 4.0000"},
    {"Y_last =      1.0000", "Y_last =      1.5000", kSliceSetBadExtent,
     "GRID01.TXT runs Y from 0.0000 to 1.0000 where the INF file gives 0.0000 to 1.5000"},
};

TEST(ReadSliceSet, AnInfWhoseExtentIsBrokenOrNotItsSlicesIsRefused) {
  for (const ExtentCase& e : kExtents) {
    SCOPED_TRACE(std::string(e.from) + " -> " + e.to);
    SliceSetFixture fixture;
    EditFile(fixture.Out() / "grid.INF", e.from, e.to);
    SliceSet set;
    std::string reason;
    EXPECT_EQ(ReadSliceSet(SliceSetFixture::kInf, set, &reason), e.status) << reason;
    EXPECT_EQ(reason.rfind(e.reason, 0), 0u) << reason;
    EXPECT_TRUE(set.slices.empty());
  }
}

TEST(ReadSliceSet, VerticalSlicesAreCheckedAlongTheirTimeAxis) {
  SliceSetFixture fixture(0);
  SliceSet set;
  std::string reason;
  ASSERT_EQ(ReadSliceSet(SliceSetFixture::kInf, set, &reason), kSliceSetRead) << reason;
  // Z 2..10 ns in 4 layers puts the centres at 2, 4, 6 and 8 ns; a window of
  // 16 ns puts them 4 ns apart, which the TXT files' z do not show.
  EditFile(fixture.Out() / "grid.INF", "Z_last =     10.0000", "Z_last =     18.0000");
  EditFile(fixture.Out() / "grid.INF", "cell_Zsize =      2.0000", "cell_Zsize =      4.0000");
  EXPECT_EQ(ReadSliceSet(SliceSetFixture::kInf, set, &reason), kSliceSetBadExtent) << reason;
  EXPECT_EQ(reason, "GRID01.TXT runs Z from 2.0000 to 8.0000 where the INF file gives 2.0000 to 14.0000");
}

}  // namespace
}  // namespace karvel
