#include "core/slice/output/slice_outputs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/sliceset/inf_lines.h"
#include "core/formats/sliceset/slice_file_name.h"
#include "core/formats/text/string_printf.h"
#include "core/slice/stacking/stacking.h"
#include "core/formats/sliceset/slice_set_record.h"
#include "core/formats/sliceset/slice_text_file.h"
#include "platform/atomic_output.h"
#include "platform/clock.h"
#include "platform/interruption.h"
#include "platform/path.h"
#include "platform/temporary_names.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kInfFreeText = "Amplitude slices of a GPR survey volume, made by Karvel.";

// Upper case of the ASCII letters, whatever the locale.
std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Slice files written under temporary names, waiting to be moved into place.
using StagedFiles = std::vector<std::unique_ptr<AtomicOutput>>;

// Writes the INF lines, with CR LF for every line end, and remembers
// whether every write went through.
class InfWriter {
 public:
  explicit InfWriter(std::FILE* file) : file_(file) {}
  void Line(const std::string& text) {
    std::string out;
    for (char c : text) {
      if (c == '\n') out += kTextLineEnd;
      else out += c;
    }
    if (std::fwrite(out.data(), 1, out.size(), file_) != out.size()) written_ = false;
  }
  bool Written() const { return written_; }

 private:
  std::FILE* file_;
  bool written_ = true;
};

}  // namespace

std::string SliceTextFileName(const SliceJob& job, int number) {
  return UpperCase(SliceFileName(job.txt_outfilename, number, ".TXT"));
}

namespace {

// Writes every slice file along the slice direction under its temporary
// name, none moved into place yet, with each file's size and checksum in
// `records`. On failure the files written so far are still in `staged`, to
// be abandoned with it.
SaveSlicesStatus StageSlices(const SliceRun& run, bool sync, StagedFiles& staged,
                             std::vector<SliceFileRecord>& records) {
  const SliceJob& job = run.job;
  if (job.txt_outfilename.empty()) return SaveSlicesStatus::kSaved;
  if (run.volume.size() != CellCount(job)) return SaveSlicesStatus::kTxtNotSaved;
  // No slice direction: no slices to write.
  if (job.slice_dir < 0 || job.slice_dir > 2) return SaveSlicesStatus::kSaved;
  const SliceTextVolume volume{job.slice_dir,
                               {job.X_columns, job.Y_rows, job.Z_layers},
                               {job.X_first, job.Y_first, job.Z_first},
                               {job.cell_Xsize, job.cell_Ysize, job.cell_Zsize},
                               {run.volume.data(), run.volume.size()}};
  SliceTextWriter writer(volume);
  for (int s = 0; s < writer.SliceCount(); ++s) {
    auto file = std::make_unique<AtomicOutput>(SliceTextFileName(job, s + 1), "wb");
    if (!file->is_open()) return SaveSlicesStatus::kTxtNotOpened;
    if (sync) file->SyncToDisk();
    SliceFileRecord record;
    record.name = fs::path(file->path()).filename().string();
    const bool written = writer.Write(file->file(), s, record) && file->Finish();
    const SaveSlicesStatus status = written ? SaveSlicesStatus::kSaved : SaveSlicesStatus::kTxtNotSaved;
    staged.push_back(std::move(file));
    if (status != SaveSlicesStatus::kSaved) return status;
    records.push_back(std::move(record));
  }
  return SaveSlicesStatus::kSaved;
}

// Moves every staged file into place, in order. False at the first that
// cannot be moved.
bool CommitAll(StagedFiles& staged) {
  for (const std::unique_ptr<AtomicOutput>& file : staged) {
    if (!file->Commit()) return false;
  }
  return true;
}

// Lists the cells (column, row, layer, from 1) for which `listed` holds, a
// line each, written in pieces so a long list never sits whole in memory.
template <typename Listed>
void WriteCellList(const SliceRun& run, InfWriter& out, const Listed& listed) {
  const SliceJob& job = run.job;
  std::string lines;
  for (int c = 0; c < job.X_columns; ++c) {
    for (int r = 0; r < job.Y_rows; ++r) {
      for (int k = 0; k < job.Z_layers; ++k) {
        const std::size_t i = CellIndex(job, c, r, k);
        if (i < run.cell_info.size() && listed(i)) lines += StringPrintf(kInfCellRow, c + 1, r + 1, k + 1);
      }
      if (lines.size() > (1 << 16)) {
        out.Line(lines);
        lines.clear();
      }
    }
  }
  out.Line(lines);
}

// Writes the INF file under its temporary name into `file`, with `extra`
// (lines ending in "\n") after everything else.
SaveInfStatus StageInf(SliceRun& run, const std::string& extra, AtomicOutput& file) {
  SliceJob& job = run.job;
  if (!file.is_open()) return SaveInfStatus::kNotOpened;
  InfWriter out(file.file());

  const std::string version = StringPrintf("%4.2f", kTomogridVersion);
  out.Line(StringPrintf("\nTomogrid v. %s (Latest Program Compile Date = %s at %s):\n", version.c_str(),
                  BuildDate().c_str(), BuildTime().c_str()));
  out.Line(std::string(kInfFreeText) + "\n");
  for (std::string* name : {&job.inf_outfilename, &job.txt_outfilename, &job.pcx_outfilename}) *name = UpperCase(*name);
  // No command file or output folder is ever used, and no BIN file written:
  // their lines stay empty or out.
  out.Line("cmd_filename = \n");
  out.Line(StringPrintf("input data files [%d]:\n", job.num_files));
  std::string names;
  for (std::size_t i = 0; i < job.data_infilenames.size(); ++i) {
    names += StringPrintf("%15s", job.data_infilenames[i].c_str());
    if ((i + 1) % 5 == 0) names += "\n";
  }
  out.Line(names + "\n");
  out.Line("out_directory            = \n");
  if (!job.inf_outfilename.empty()) out.Line(StringPrintf("inf_outfilename          = %s\n", job.inf_outfilename.c_str()));
  if (!job.txt_outfilename.empty()) out.Line(StringPrintf("txt_outfilename template = %s\n", job.txt_outfilename.c_str()));
  if (!job.pcx_outfilename.empty()) out.Line(StringPrintf("pcx_outfilename template = %s\n", job.pcx_outfilename.c_str()));
  out.Line(StringPrintf("Overwrite protection of output files is %s\n", job.overwrite_protect ? "ON" : "OFF"));

  out.Line("\nTRANSFORMING PARAMETERS:\n");
  out.Line(StringPrintf(kInfFirstLine, job.X_first, job.Y_first, job.Z_first));
  out.Line(StringPrintf(kInfLastLine, job.X_last, job.Y_last, job.Z_last));
  out.Line(StringPrintf(kInfCountsLine, job.X_columns, job.Y_rows, job.Z_layers));
  out.Line(StringPrintf(kInfCellSizeLine, job.cell_Xsize, job.cell_Ysize, job.cell_Zsize));
  out.Line(StringPrintf(" box_Xsize = %11.4f  box_Ysize = %11.4f   box_Zsize = %11.4f\n", job.box_Xsize, job.box_Ysize,
                  job.box_Zsize));
  out.Line("Method for converting stacked trace in search box:\n");
  static const char* const kMethods[] = {"    (as they are)\n", "    ABSOLUTE VALUE\n", "    SQUARE\n",
                                         "    INSTANTANEOUS AMPLITUDE\n", "    INSTANTANEOUS POWER\n"};
  if (job.amp_method >= 0 && job.amp_method < static_cast<int>(std::size(kMethods))) out.Line(kMethods[job.amp_method]);
  out.Line(StringPrintf("Start time of first sample is %g ns\n", job.start_time));
  out.Line(job.envelope == 1 ? "Values from ENVELOPE connecting positive peaks was saved.\n"
                             : "No envelope was used.\n");

  // The slice axis: its name, slice count, first centre, cell and box size.
  struct Axis {
    const char* name;
    int slices;
    double first, cell, box;
  };
  const Axis* axis = nullptr;
  const Axis axes[] = {{"X", job.X_columns, job.X_first, job.cell_Xsize, job.box_Xsize},
                       {"Y", job.Y_rows, job.Y_first, job.cell_Ysize, job.box_Ysize},
                       {"Z", job.Z_layers, job.Z_first, job.cell_Zsize, job.box_Zsize}};
  switch (job.slice_dir) {
    case 0:
      axis = &axes[0];
      out.Line("Slices are vertical planes perpendicular to the X axis.\n");
      out.Line(StringPrintf("Number of slices (X direction) = %d\n", job.X_columns));
      out.Line(StringPrintf("Number of rows (Z direction) in each slice = %d\n", job.Z_layers));
      out.Line(StringPrintf("Number of columns (Y direction) in each slice = %d\n", job.Y_rows));
      break;
    case 1:
      axis = &axes[1];
      out.Line("Slices are vertical planes perpendicular to the Y axis.\n");
      out.Line(StringPrintf("Number of slices (Y direction) = %d\n", job.Y_rows));
      out.Line(StringPrintf("Number of rows (Z direction) in each slice = %d\n", job.Z_layers));
      out.Line(StringPrintf("Number of columns (X direction) in each slice = %d\n", job.X_columns));
      break;
    case 2:
      axis = &axes[2];
      out.Line("Slices are horizontal planes perpendicular to the Z axis.\n");
      out.Line(StringPrintf("Number of slices (Z direction) = %d\n", job.Z_layers));
      out.Line(StringPrintf("Number of rows (Y direction) in each slice = %d\n", job.Y_rows));
      out.Line(StringPrintf("Number of columns (X direction) in each slice = %d\n", job.X_columns));
      break;
    default:
      break;
  }
  out.Line(StringPrintf("Original minimum amplitude value = %g\nOriginal maximum amplitude value = %g\n", run.results.min_amp,
                  run.results.max_amp));
  if (job.expand == 1) out.Line("NOTE: amplitude values above were expanded to range from 0 to 65535\n");
  if (!job.txt_outfilename.empty()) out.Line("NOTE: amplitude values for text file have been divided by 8\n");
  if (axis) {
    out.Line("\n" + StringPrintf(kInfWindowHeading, axis->name));
    double centre = axis->first;
    for (int j = 1; j <= axis->slices; ++j) {
      out.Line(StringPrintf(kInfWindowRow, j, centre - axis->box / 2, centre + axis->box / 2));
      centre += axis->cell;
    }
  }

  if (run.results.num_empty_cells > 0) {
    out.Line("\n" + StringPrintf(kInfEmptyCellsHeading, run.results.num_empty_cells) + kInfCellColumns);
    WriteCellList(run, out, [&](std::size_t i) { return run.cell_info[i].count <= 0; });
  }
  if (!run.results.filled_per_slice.empty()) {
    out.Line(StringPrintf("\nCells filled between lines (%s):\nSlice     Filled\n", job.interpolation.c_str()));
    std::string lines;
    int64_t filled = 0;
    for (std::size_t j = 0; j < run.results.filled_per_slice.size(); ++j) {
      lines += StringPrintf(" %4zu %10lld\n", j + 1, static_cast<long long>(run.results.filled_per_slice[j]));
      filled += run.results.filled_per_slice[j];
    }
    out.Line(lines);
    if (filled > 0 && run.results.filled.size() == run.cell_info.size()) {
      out.Line("\n" + StringPrintf(kInfFilledCellsHeading, static_cast<long long>(filled)) + kInfCellColumns);
      WriteCellList(run, out, [&](std::size_t i) { return run.results.filled[i] != 0; });
    }
  }
  for (const std::string& line : run.inf_extra_lines) out.Line(line + "\n");
  out.Line(extra);
  // A full disk shows here at the latest: the INF is then not moved into
  // place, and the run reports the failure instead of completion.
  return out.Written() && file.Finish() ? SaveInfStatus::kSaved : SaveInfStatus::kNotSaved;
}

}  // namespace

SaveSlicesStatus SaveTomogridData(const SliceRun& run) {
  StagedFiles staged;
  std::vector<SliceFileRecord> records;
  const SaveSlicesStatus status = StageSlices(run, false, staged, records);
  if (status != SaveSlicesStatus::kSaved) return status;
  return CommitAll(staged) ? SaveSlicesStatus::kSaved : SaveSlicesStatus::kTxtNotSaved;
}

SaveInfStatus SaveTomogridInfo(SliceRun& run) {
  AtomicOutput file(run.job.inf_outfilename, "wb");
  const SaveInfStatus status = StageInf(run, "", file);
  if (status != SaveInfStatus::kSaved) return status;
  return file.Commit() ? SaveInfStatus::kSaved : SaveInfStatus::kNotSaved;
}

SliceSetSaved SaveSliceSet(SliceRun& run) {
  SliceSetSaved saved;
  // Leftovers of a killed run beside the outputs go first.
  std::vector<std::string> folders;
  for (const std::string& name : {run.job.inf_outfilename, run.job.txt_outfilename}) {
    if (name.empty()) continue;
    const std::string folder = fs::path(ResolvePath(name)).parent_path().string();
    if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
    folders.push_back(folder);
    for (std::string& removed : RemoveStaleTemporaries(folder)) saved.removedTemporaries.push_back(std::move(removed));
  }
  StagedFiles staged;
  SliceSetRecord record;
  saved.data = StageSlices(run, true, staged, record.files);
  if (saved.data != SaveSlicesStatus::kSaved) return saved;
  record.run = RunIdentifierOf(record.files);
  AtomicOutput inf(run.job.inf_outfilename, "wb");
  inf.SyncToDisk();
  saved.info = StageInf(run, SliceSetRecordText(record), inf);
  if (saved.info != SaveInfStatus::kSaved) return saved;
  // Every file is whole on the disk by now. The slices replace their older
  // namesakes first and the INF last: until it does, the older INF's record
  // tells readers that its set is no longer whole. A stop by a signal waits
  // until all are in place.
  const UninterruptedSection whole;
  if (!CommitAll(staged)) {
    saved.data = SaveSlicesStatus::kTxtNotSaved;
    return saved;
  }
  if (!inf.Commit()) saved.info = SaveInfStatus::kNotSaved;
  return saved;
}

const char* Message(SaveSlicesStatus status) {
  switch (status) {
    case SaveSlicesStatus::kSaved: return "SaveTomogridData(): No errors.";
    case SaveSlicesStatus::kTxtNotOpened: return "SaveTomogridData() ERROR: Unable to open output TXT file.";
    case SaveSlicesStatus::kTxtNotSaved: return "SaveTomogridData() ERROR: Problem saving TXT data.";
  }
  return "";
}

const char* Message(SaveInfStatus status) {
  switch (status) {
    case SaveInfStatus::kSaved: return "SaveTomogridInfo(): No errors.";
    case SaveInfStatus::kNotOpened: return "SaveTomogridInfo() ERROR: Unable to open output TXT file.";
    case SaveInfStatus::kNotSaved: return "SaveTomogridData() ERROR: Problem saving TXT data.";
  }
  return "";
}

}  // namespace karvel
