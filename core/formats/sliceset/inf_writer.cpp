/*
 * Prints an INF file from an InfRecord in one pass from top to bottom: program header and file
 * names, transforming parameters, slice layout, amplitude notes, window table, cell lists, extra
 * lines and the tail. The text is built with plain "\n" and goes through a single InfLines, which
 * converts the line ends and keeps one flag for the whole file. A failed write does not stop the
 * printing; it only shows in the result at the end.
 */
#include "core/formats/sliceset/inf_writer.h"

#include <iterator>

#include "core/formats/sliceset/inf_lines.h"
#include "core/formats/text/string_printf.h"

namespace karvel {
namespace {

constexpr const char* kInfFreeText = "Amplitude slices of a GPR survey volume, made by Karvel.";

// Writes the INF lines, with CR LF for every line end, and remembers
// whether every write went through.
class InfLines {
 public:
  explicit InfLines(std::FILE* file) : file_(file) {}
  // Adds no line end of its own, so one call may carry several lines or part of one. Text must
  // come with bare "\n": a "\r\n" passed in would leave as CR CR LF.
  void Line(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '\n')
        out += "\r\n";
      else
        out += c;
    }
    // No later success sets the flag again. An empty text asks for 0 bytes and gets 0, so it does
    // not count as a failure.
    if (std::fwrite(out.data(), 1, out.size(), file_) != out.size()) written_ = false;
  }
  // Covers what fwrite reported; bytes still in the stdio buffer can yet fail when the file is
  // flushed or closed.
  bool Written() const { return written_; }

 private:
  std::FILE* file_;
  bool written_ = true;
};

// Lists the cells (column, row, layer, from 1) for which `listed` holds, a
// line each, written in pieces so a long list never sits whole in memory.
void WriteCellList(const InfRecord& record, InfLines& out, const InfListedCell& listed) {
  std::string lines;
  for (int c = 0; c < record.counts[0]; ++c) {
    for (int r = 0; r < record.counts[1]; ++r) {
      for (int k = 0; k < record.counts[2]; ++k) {
        // `listed` is asked with indices from 0 and the line shows them from 1: cell (0, 2, 4)
        // prints as 1, 3, 5.
        if (listed(c, r, k)) lines += StringPrintf(kInfCellRow, c + 1, r + 1, k + 1);
      }
      // Tested once per row, after all its layers, so the text can pass 64 KiB by up to counts[2]
      // lines.
      if (lines.size() > (1 << 16)) {
        out.Line(lines);
        lines.clear();
      }
    }
  }
  out.Line(lines);
}

}  // namespace

bool WriteInf(std::FILE* file, const InfRecord& record, const std::string& tail) {
  InfLines out(file);
  const std::string version = StringPrintf("%4.2f", record.version);
  out.Line(StringPrintf("\nTomogrid v. %s (Latest Program Compile Date = %s at %s):\n", version.c_str(),
                        record.buildDate.c_str(), record.buildTime.c_str()));
  out.Line(std::string(kInfFreeText) + "\n");
  // No command file or output folder is ever used, and no BIN file written:
  // their lines stay empty or out.
  out.Line("cmd_filename = \n");
  out.Line(StringPrintf("input data files [%d]:\n", record.numFiles));
  std::string names;
  for (std::size_t i = 0; i < record.inputFiles.size(); ++i) {
    names += StringPrintf("%15s", record.inputFiles[i].c_str());
    // Five names to a line: seven files give a line of five and one of two, ended by the "\n"
    // added below. Exactly five end with an empty line after them.
    if ((i + 1) % 5 == 0) names += "\n";
  }
  out.Line(names + "\n");
  out.Line("out_directory            = \n");
  if (!record.infName.empty()) out.Line(StringPrintf("inf_outfilename          = %s\n", record.infName.c_str()));
  if (!record.txtTemplate.empty())
    out.Line(StringPrintf("txt_outfilename template = %s\n", record.txtTemplate.c_str()));
  if (!record.pcxTemplate.empty())
    out.Line(StringPrintf("pcx_outfilename template = %s\n", record.pcxTemplate.c_str()));
  out.Line(StringPrintf("Overwrite protection of output files is %s\n", record.overwriteProtect ? "ON" : "OFF"));

  out.Line("\nTRANSFORMING PARAMETERS:\n");
  out.Line(StringPrintf(kInfFirstLine, record.first[0], record.first[1], record.first[2]));
  out.Line(StringPrintf(kInfLastLine, record.last[0], record.last[1], record.last[2]));
  out.Line(StringPrintf(kInfCountsLine, record.counts[0], record.counts[1], record.counts[2]));
  out.Line(StringPrintf(kInfCellSizeLine, record.cell[0], record.cell[1], record.cell[2]));
  out.Line(StringPrintf(" box_Xsize = %11.4f  box_Ysize = %11.4f   box_Zsize = %11.4f\n", record.box[0], record.box[1],
                        record.box[2]));
  out.Line("Method for converting stacked trace in search box:\n");
  static const char* const kMethods[] = {"    (as they are)\n", "    ABSOLUTE VALUE\n", "    SQUARE\n",
                                         "    INSTANTANEOUS AMPLITUDE\n", "    INSTANTANEOUS POWER\n"};
  // The method number is the index into the table, so the order of its entries matters. A number
  // outside it leaves the heading with no line below.
  if (record.ampMethod >= 0 && record.ampMethod < static_cast<int>(std::size(kMethods)))
    out.Line(kMethods[record.ampMethod]);
  out.Line(StringPrintf("Start time of first sample is %g ns\n", record.startTime));
  out.Line(record.envelope ? "Values from ENVELOPE connecting positive peaks was saved.\n" : "No envelope was used.\n");

  // The slice axis and the slices' row and column axes, by direction.
  static constexpr const char* kAxisNames[3] = {"X", "Y", "Z"};
  // Each pair is {row axis, column axis}: direction 0 gives rows along Z and columns along Y,
  // direction 2 rows along Y and columns along X.
  static constexpr int kPlaneAxes[3][2] = {{2, 1}, {2, 0}, {1, 0}};
  const int dir = record.sliceDir;
  // Guards each use of `dir` as an index; any other direction leaves out the slice layout and the
  // window table.
  const bool sliced = dir >= 0 && dir <= 2;
  if (sliced) {
    const int rows = kPlaneAxes[dir][0], columns = kPlaneAxes[dir][1];
    out.Line(StringPrintf("Slices are %s planes perpendicular to the %s axis.\n", dir == 2 ? "horizontal" : "vertical",
                          kAxisNames[dir]));
    out.Line(StringPrintf("Number of slices (%s direction) = %d\n", kAxisNames[dir], record.counts[dir]));
    out.Line(StringPrintf("Number of rows (%s direction) in each slice = %d\n", kAxisNames[rows], record.counts[rows]));
    out.Line(StringPrintf("Number of columns (%s direction) in each slice = %d\n", kAxisNames[columns],
                          record.counts[columns]));
  }
  out.Line(StringPrintf("Original minimum amplitude value = %g\nOriginal maximum amplitude value = %g\n", record.minAmp,
                        record.maxAmp));
  if (record.expanded) out.Line("NOTE: amplitude values above were expanded to range from 0 to 65535\n");
  if (!record.txtTemplate.empty()) out.Line("NOTE: amplitude values for text file have been divided by 8\n");
  if (sliced) {
    out.Line("\n" + StringPrintf(kInfWindowHeading, kAxisNames[dir]));
    // Centres advance by the cell size, by repeated addition as in SliceTextWriter, while a window
    // reaches half a box to either side. With first 1, cell 0.5 and box 1 the windows are 0.5 to
    // 1.5, then 1 to 2, so they overlap whenever the box is larger than the cell.
    double centre = record.first[dir];
    for (int j = 1; j <= record.counts[dir]; ++j) {
      out.Line(StringPrintf(kInfWindowRow, j, centre - record.box[dir] / 2, centre + record.box[dir] / 2));
      centre += record.cell[dir];
    }
  }

  // The heading takes its count from the record and the list comes from the predicate, so the two
  // must describe the same cells.
  if (record.emptyCells > 0 && record.empty) {
    out.Line("\n" + StringPrintf(kInfEmptyCellsHeading, record.emptyCells) + kInfCellColumns);
    WriteCellList(record, out, record.empty);
  }
  if (!record.filledPerSlice.empty()) {
    out.Line(StringPrintf("\nCells filled between lines (%s):\nSlice     Filled\n", record.interpolation.c_str()));
    std::string lines;
    int64_t filled = 0;
    for (std::size_t j = 0; j < record.filledPerSlice.size(); ++j) {
      lines += StringPrintf(" %4zu %10lld\n", j + 1, static_cast<long long>(record.filledPerSlice[j]));
      filled += record.filledPerSlice[j];
    }
    out.Line(lines);
    // The per-slice table is printed even when all its counts are 0; the cell list needs at least
    // one filled cell and a predicate to find it.
    if (filled > 0 && record.filled) {
      out.Line("\n" + StringPrintf(kInfFilledCellsHeading, static_cast<long long>(filled)) + kInfCellColumns);
      WriteCellList(record, out, record.filled);
    }
  }
  // Extra lines get their line end here, whereas `tail` must bring its own.
  for (const std::string& line : record.extraLines) out.Line(line + "\n");
  out.Line(tail);
  return out.Written();
}

}  // namespace karvel
