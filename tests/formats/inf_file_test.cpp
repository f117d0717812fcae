/*
 * Prints INF records with WriteInf and reads the text back with the reader's functions, so that
 * writer and reader are held to the same format. SmallRecord supplies the volume, Printed turns it
 * into text through a temporary file, and InfFileLines splits that text for the readers. The axes
 * have to be read first, since the cell lists are checked against them. Most readers here return a
 * reason, which is empty on success.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/formats/sliceset/inf_lines.h"
#include "core/formats/sliceset/inf_reader.h"
#include "core/formats/sliceset/inf_writer.h"

namespace karvel {
namespace {

using Cell = std::array<int, 3>;

// A 3 x 2 x 4 volume with cells 1 apart in X and Y and 2 ns in Z.
InfRecord SmallRecord(int sliceDir) {
  InfRecord record;
  record.version = 1.1;
  record.inputFiles = {"LINE01.DZT", "LINE02.DZT"};
  record.numFiles = 2;
  record.infName = "GRID.INF";
  record.txtTemplate = "OUT/GRID";
  // X and Y run from first to last centre, so 10 to 12 in steps of 1 is 3 cells. Z instead ends
  // where its last layer's step ends: 0 to 8 in steps of 2 is 4 layers, centred at 0, 2, 4 and 6.
  const double first[3] = {10, -5, 0}, last[3] = {12, -4, 8}, cell[3] = {1, 1, 2}, box[3] = {1.5, 1.5, 3};
  const int counts[3] = {3, 2, 4};
  for (int a = 0; a < 3; ++a) {
    record.first[a] = first[a];
    record.last[a] = last[a];
    record.cell[a] = cell[a];
    record.box[a] = box[a];
    record.counts[a] = counts[a];
  }
  record.ampMethod = 2;
  record.sliceDir = sliceDir;
  record.expanded = true;
  return record;
}

// The INF text `record` prints, with `tail` after it.
std::string Printed(const InfRecord& record, const std::string& tail = "") {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return "";
  EXPECT_TRUE(WriteInf(file, record, tail));
  // After writing, the stream's position is the length of the text; it must be taken before the
  // rewind.
  std::string text(static_cast<size_t>(std::ftell(file)), '\0');
  std::rewind(file);
  EXPECT_EQ(std::fread(text.data(), 1, text.size(), file), text.size());
  std::fclose(file);
  return text;
}

// Collects the cells handed to the callback into a set, so their order in the file does not
// matter, and passes the reader's complaint out through `reason`.
std::set<Cell> ListedCells(const std::vector<std::string>& lines, const InfAxes& axes, const char* heading,
                           const char* what, std::string& reason) {
  std::set<Cell> cells;
  reason = ReadInfListedCells(lines, axes, heading, what, [&](int c, int r, int k) { cells.insert({c, r, k}); });
  return cells;
}

TEST(InfFile, EveryLineEndsInCrLf) {
  const std::string text = Printed(SmallRecord(2), "Run = 1\n");
  // A line end at byte 0 would make at - 1 wrap round, so that is ruled out before the byte ahead
  // of it is looked at.
  ASSERT_FALSE(text.empty());
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    ASSERT_GT(at, 0u);
    EXPECT_EQ(text[at - 1], '\r') << "line end at byte " << at;
  }
  EXPECT_EQ(text.substr(text.size() - 9), "Run = 1\r\n");
}

TEST(InfFile, ReadsBackTheVolumeAndWindowsOfEachSliceDirection) {
  const struct {
    int dir;
    const char* axis;
    int slices;
    double firstFrom, lastTo;  // centre -/+ half the box
  } cases[] = {{0, "X", 3, 9.25, 12.75}, {1, "Y", 2, -5.75, -3.25}, {2, "Z", 4, -1.5, 7.5}};
  // For X the box is 1.5, giving 10 - 0.75 = 9.25 and 12 + 0.75 = 12.75. For Z the last centre is
  // 6, not 8, so the last window ends at 6 + 1.5 = 7.5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axis);
    const std::vector<std::string> lines = InfFileLines(Printed(SmallRecord(c.dir)));
    InfAxes axes;
    ASSERT_EQ(ReadInfAxes(lines, axes), "");
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(axes.first[a], SmallRecord(c.dir).first[a]);
      EXPECT_EQ(axes.last[a], SmallRecord(c.dir).last[a]);
      EXPECT_EQ(axes.count[a], SmallRecord(c.dir).counts[a]);
      EXPECT_DOUBLE_EQ(axes.cell[a], SmallRecord(c.dir).cell[a]);
    }
    EXPECT_EQ(ReadInfSliceDirection(lines), c.dir);
    std::vector<double> from, to;
    ASSERT_EQ(ReadInfWindows(lines, c.axis, c.slices, from, to), "");
    ASSERT_EQ(from.size(), static_cast<size_t>(c.slices));
    EXPECT_DOUBLE_EQ(from.front(), c.firstFrom);
    EXPECT_DOUBLE_EQ(to.back(), c.lastTo);
    // The window list holds no more rows than slices.
    from.clear();
    EXPECT_NE(ReadInfWindows(lines, c.axis, c.slices + 1, from, to), "");
    // The template was given as OUT/GRID; its folder does not come back.
    EXPECT_EQ(ReadInfTextTemplate(lines), "GRID");
    EXPECT_EQ(ReadInfAmplitudeMethod(lines), "SQUARE");
    EXPECT_TRUE(ReadInfExpanded(lines));
  }
}

TEST(InfFile, NoSliceDirectionWritesNoWindows) {
  // Directions 0 to 2 are the axes; 3 is none of them and reads back as -1.
  const std::vector<std::string> lines = InfFileLines(Printed(SmallRecord(3)));
  EXPECT_EQ(ReadInfSliceDirection(lines), -1);
  std::vector<double> from, to;
  EXPECT_NE(ReadInfWindows(lines, "Z", 4, from, to), "");
}

TEST(InfFile, ReadsBackTheEmptyAndFilledCellsItLists) {
  InfRecord record = SmallRecord(2);
  const std::set<Cell> empty = {{0, 0, 0}, {2, 1, 3}};
  const std::set<Cell> filled = {{1, 0, 2}};
  record.emptyCells = static_cast<int>(empty.size());
  // The callbacks hold references to the local sets, which must outlive the call to Printed.
  record.empty = [&](int c, int r, int k) { return empty.count({c, r, k}) > 0; };
  record.interpolation = "invdist";
  // One count per Z layer; the 1 in the third place matches the filled cell's layer, 2.
  record.filledPerSlice = {0, 0, 1, 0};
  record.filled = [&](int c, int r, int k) { return filled.count({c, r, k}) > 0; };
  const std::vector<std::string> lines = InfFileLines(Printed(record));
  InfAxes axes;
  ASSERT_EQ(ReadInfAxes(lines, axes), "");
  std::string reason;
  EXPECT_EQ(ListedCells(lines, axes, kInfEmptyCellsHeading, "empty", reason), empty);
  EXPECT_EQ(reason, "");
  EXPECT_EQ(ListedCells(lines, axes, kInfFilledCellsHeading, "filled", reason), filled);
  EXPECT_EQ(reason, "");
}

TEST(InfFile, ListsNoCellsWithoutCountsOrCells) {
  InfRecord record = SmallRecord(2);
  // Cells said empty with no count, and fills counted without the cells.
  record.empty = [](int, int, int) { return true; };
  record.filledPerSlice = {1, 0, 0, 0};
  const std::vector<std::string> lines = InfFileLines(Printed(record));
  InfAxes axes;
  ASSERT_EQ(ReadInfAxes(lines, axes), "");
  std::string reason;
  // A list that is absent is no error: no cells come back and the reason stays empty.
  EXPECT_TRUE(ListedCells(lines, axes, kInfEmptyCellsHeading, "empty", reason).empty());
  EXPECT_TRUE(ListedCells(lines, axes, kInfFilledCellsHeading, "filled", reason).empty());
  EXPECT_EQ(reason, "");
}

TEST(InfFile, RefusesCellListsThatDoNotFitTheVolume) {
  InfRecord record = SmallRecord(2);
  record.emptyCells = 2;  // one more than listed
  record.empty = [](int c, int r, int k) { return c == 0 && r == 0 && k == 0; };
  std::vector<std::string> lines = InfFileLines(Printed(record));
  InfAxes axes;
  ASSERT_EQ(ReadInfAxes(lines, axes), "");
  std::string reason;
  ListedCells(lines, axes, kInfEmptyCellsHeading, "empty", reason);
  EXPECT_EQ(reason, "the INF file lists fewer empty cells than the 2 it announces");

  // The count now agrees with the one cell listed, so the reader gets past the shortage above and
  // meets the layer check.
  record.emptyCells = 1;
  lines = InfFileLines(Printed(record));
  axes.count[2] = 0;  // the one listed layer lies outside
  ListedCells(lines, axes, kInfEmptyCellsHeading, "empty", reason);
  EXPECT_EQ(reason, "the INF file lists an empty cell outside the volume");
}

// On Linux, /dev/full opens normally but fails writes as a full disk would.
TEST(InfFile, WriteFailsOnAFullDisk) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  // Without a buffer the failure shows inside WriteInf; buffered, so short a text might not reach
  // the device until fclose. This has to be set before anything is written.
  std::setvbuf(full, nullptr, _IONBF, 0);
  EXPECT_FALSE(WriteInf(full, SmallRecord(2), ""));
  std::fclose(full);
}

}  // namespace
}  // namespace karvel
