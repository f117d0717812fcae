#include "core/slice/output/slice_outputs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/sliceset/inf_record.h"
#include "core/formats/sliceset/inf_writer.h"
#include "core/formats/sliceset/slice_file_name.h"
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

// Upper case of the ASCII letters, whatever the locale.
std::string UpperCase(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Slice files written under temporary names, waiting to be moved into place.
using StagedFiles = std::vector<std::unique_ptr<AtomicOutput>>;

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

// The INF record of `run`, its output names upper-cased in the job first.
InfRecord InfRecordOf(SliceRun& run) {
  SliceJob& job = run.job;
  for (std::string* name : {&job.inf_outfilename, &job.txt_outfilename, &job.pcx_outfilename}) *name = UpperCase(*name);
  InfRecord record;
  record.version = kTomogridVersion;
  record.buildDate = BuildDate();
  record.buildTime = BuildTime();
  record.numFiles = job.num_files;
  record.inputFiles = job.data_infilenames;
  record.infName = job.inf_outfilename;
  record.txtTemplate = job.txt_outfilename;
  record.pcxTemplate = job.pcx_outfilename;
  record.overwriteProtect = job.overwrite_protect != 0;
  const double first[3] = {job.X_first, job.Y_first, job.Z_first};
  const double last[3] = {job.X_last, job.Y_last, job.Z_last};
  const int counts[3] = {job.X_columns, job.Y_rows, job.Z_layers};
  const double cell[3] = {job.cell_Xsize, job.cell_Ysize, job.cell_Zsize};
  const double box[3] = {job.box_Xsize, job.box_Ysize, job.box_Zsize};
  for (int a = 0; a < 3; ++a) {
    record.first[a] = first[a];
    record.last[a] = last[a];
    record.counts[a] = counts[a];
    record.cell[a] = cell[a];
    record.box[a] = box[a];
  }
  record.ampMethod = job.amp_method;
  record.startTime = job.start_time;
  record.envelope = job.envelope == 1;
  record.sliceDir = job.slice_dir;
  record.minAmp = run.results.min_amp;
  record.maxAmp = run.results.max_amp;
  record.expanded = job.expand == 1;
  record.emptyCells = run.results.num_empty_cells;
  record.empty = [&run](int c, int r, int k) {
    const std::size_t i = CellIndex(run.job, c, r, k);
    return i < run.cell_info.size() && run.cell_info[i].count <= 0;
  };
  record.interpolation = job.interpolation;
  record.filledPerSlice = run.results.filled_per_slice;
  if (run.results.filled.size() == run.cell_info.size()) {
    record.filled = [&run](int c, int r, int k) {
      const std::size_t i = CellIndex(run.job, c, r, k);
      return i < run.cell_info.size() && run.results.filled[i] != 0;
    };
  }
  record.extraLines = run.inf_extra_lines;
  return record;
}

// Writes the INF file under its temporary name into `file`, with `extra`
// (lines ending in "\n") after everything else.
SaveInfStatus StageInf(SliceRun& run, const std::string& extra, AtomicOutput& file) {
  if (!file.is_open()) return SaveInfStatus::kNotOpened;
  const InfRecord record = InfRecordOf(run);
  // A full disk shows here at the latest: the INF is then not moved into
  // place, and the run reports the failure instead of completion.
  return WriteInf(file.file(), record, extra) && file.Finish() ? SaveInfStatus::kSaved : SaveInfStatus::kNotSaved;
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
