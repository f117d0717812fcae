/*
 * Runs one tile as a slice job of its own in its own folder and leaves a record there once its
 * outputs are written. RunTile removes the old record, runs the slices through a reporter that
 * notes failures, writes the cell values as a volume and commits the new record last; this order
 * is what lets a record stand for a finished tile. ReadTileRecord reads it back, so its keys and
 * field order must match RecordText.
 */
#include "core/tiles/tile_run.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "core/formats/text/string_printf.h"
#include "core/formats/text/text_fields.h"
#include "core/slice/slice_run.h"
#include "core/tiles/tile_volume.h"
#include "platform/atomic_output.h"
#include "platform/files.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRecordFirstLine = "# Karvel tile: written once every output of the tile is complete";
constexpr std::size_t kRecordLimit = 64 << 10;

// Passes the run's messages on and tells whether any reported a failure.
// A tile at the survey's edge has empty cells, which is no failure of the tile.
class TileReporter : public Reporter {
 public:
  explicit TileReporter(Reporter& out) : out_(out) {}
  bool failed() const { return failed_; }

 protected:
  MessageAnswer Show(const std::string& text, const std::string& title, MessageButtons buttons) override {
    // Tested before the title, so this message is neither shown nor counted as a failure, whatever
    // title it carries. The comparison is exact, line breaks included.
    if (text == "\n" + std::string(kSliceEmptyCells) + "\n") return MessageAnswer::kOk;
    if (title == kSliceErrorTitle) failed_ = true;
    // Plain messages are answered here with kOk; a question goes to the outer reporter, whose
    // answer returns to the run.
    return buttons == MessageButtons::kOk ? (out_.Message(text, title), MessageAnswer::kOk) : out_.Ask(text, title);
  }

 private:
  Reporter& out_;
  bool failed_ = false;
};

// The last component of a program file name ("C:\GPR_DATA\\DEMO" gives "DEMO").
std::string BaseName(const std::string& name) {
  // Both kinds of slash and the drive colon end a folder part, so "C:DEMO" also gives "DEMO". A
  // name ending in a separator gives an empty string.
  const std::size_t at = name.find_last_of("\\/:");
  return at == std::string::npos ? name : name.substr(at + 1);
}

// Writes eight keys, the number ReadTileRecord insists on, so a new line here needs a new branch
// and a new count there. Amplitudes carry 17 digits so that they read back as the same doubles.
std::string RecordText(const TileRecord& r) {
  return std::string(kRecordFirstLine) + "\n" + StringPrintf("job_checksum = %016" PRIx64 "\n", r.job_checksum) +
         "tiles = " + TileSplitText(r.split) + "\n" + StringPrintf("tile = %d,%d\n", r.index.i, r.index.j) +
         StringPrintf("cells = %d %d %d %d %d\n", r.cells.first_column, r.cells.columns, r.cells.first_row,
                      r.cells.rows, r.layers) +
         StringPrintf("min_amp = %.17g\nmax_amp = %.17g\nempty_cells = %" PRId64 "\n", r.min_amp, r.max_amp,
                      r.empty_cells) +
         "volume = " + r.volume + "\n";
}

}  // namespace

std::string RunTile(const SliceJob& job, const TilePlan& plan, const TileSplit& split, const TileIndex& index,
                    const std::string& outRoot, Reporter& reporter, const std::vector<std::string>& infExtraLines,
                    const ProgressFn& progress) {
  if (std::string wrong = CheckTileSplit(job, split); !wrong.empty()) return wrong;
  if (std::string wrong = CheckTileIndex(split, index); !wrong.empty()) return wrong;
  if (std::string wrong = CheckStartTime(job, plan.extents, plan.names); !wrong.empty()) return wrong;
  const TileCells cells = CellsOfTile(job, split, index);
  // Tiles are stored row after row: tile (1, 2) of a 3x4 split is at 2 * 3 + 1 = 7.
  const std::size_t planned = static_cast<std::size_t>(index.j) * static_cast<std::size_t>(split.nx) +
                              static_cast<std::size_t>(index.i);
  // The plan's own profile list holds for its own split alone. For another split the list is
  // worked out from the plan's extents, so one plan can serve both.
  const std::vector<int> profiles = split == plan.split && planned < plan.tiles.size()
                                        ? plan.tiles[planned].profiles
                                        : ProfilesOfTile(job, cells, plan.extents);

  const fs::path folder = fs::path(outRoot) / TileFolderName(index);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // A record left by an earlier run of the tile would vouch for outputs
  // this run is about to replace.
  fs::remove(folder / kTileRecordName, ec);
  if (!fs::is_directory(folder)) return "cannot make the folder " + folder.string();

  SliceJob tile = TileJob(job, cells);
  tile.data_infilenames.clear();
  for (const int p : profiles) tile.data_infilenames.push_back(job.data_infilenames[static_cast<std::size_t>(p)]);
  // Must follow the shortened name list, as the copied job still has the whole job's file count.
  tile.num_files = static_cast<int32_t>(tile.data_infilenames.size());
  const std::string name = BaseName(job.txt_outfilename.empty() ? job.inf_outfilename : job.txt_outfilename);
  // Each output name keeps its last part and moves into the tile's folder. An empty name is left
  // empty, since joining it to the folder would give the folder's own path.
  if (!job.txt_outfilename.empty()) tile.txt_outfilename = (folder / BaseName(job.txt_outfilename)).string();
  if (!job.inf_outfilename.empty()) tile.inf_outfilename = (folder / BaseName(job.inf_outfilename)).string();
  if (!job.pcx_outfilename.empty()) tile.pcx_outfilename = (folder / BaseName(job.pcx_outfilename)).string();

  TileReporter tileReporter(reporter);
  SliceRun run{.job = tile};
  // Set before the run, because the values it keeps are what WriteTileVolume stores below.
  run.keep_cell_values = true;
  run.inf_extra_lines = infExtraLines;
  RunSliceJob(run, tileReporter, {}, progress);
  const std::string where = "tile " + TileIndexText(index);
  // Failure is recognised in two ways: an error message seen by the reporter, or a run that ended
  // without cell values.
  if (tileReporter.failed() || run.cell_values.empty()) return where + ": the slice run failed";

  // The checksum is that of the whole job, not of the tile's job, whose file list and output names
  // differ, so all tiles of one job carry the same value. The values must stand in the order of
  // TileRecord's fields.
  TileRecord record{JobChecksum(job), split, index, cells, job.Z_layers, run.results.min_amp, run.results.max_amp,
                    run.results.num_empty_cells, name + "_tile.tif"};
  if (std::string failed = WriteTileVolume((folder / record.volume).string(), job, cells, run.cell_values);
      !failed.empty()) {
    return where + ": " + failed;
  }
  const std::string text = RecordText(record);
  AtomicOutput out((folder / kTileRecordName).string(), "w");
  // Commit is reached after every byte was written, so a short write ends in the error message
  // instead.
  if (!out.is_open() || std::fwrite(text.data(), 1, text.size(), out.file()) != text.size() || !out.Commit()) {
    return where + ": cannot write " + (folder / kTileRecordName).string();
  }
  return "";
}

// Returns a phrase without a subject, such as "has no ...", for the caller to put the tile's name
// before. The caller's record is assigned on success alone.
std::string ReadTileRecord(const std::string& folder, TileRecord& record) {
  const std::string path = (fs::path(folder) / kTileRecordName).string();
  std::string text;
  if (ReadWholeNativeFile(path, text, kRecordLimit) != WholeFileRead::kRead) {
    return "has no " + std::string(kTileRecordName) + ": it is missing, failed or was stopped before it finished";
  }
  TileRecord read;
  int found = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t equals = line.find(" = ");
    if (equals == std::string::npos) return "has a damaged " + std::string(kTileRecordName);
    const std::string key = line.substr(0, equals), value = line.substr(equals + 3);
    std::istringstream in(value);
    // Stays false for a key that no branch knows, so an unknown line is refused as damage.
    bool taken = false;
    if (key == "job_checksum") {
      const std::optional<std::uint64_t> checksum = FieldUnsigned(value, 16);
      if ((taken = checksum.has_value())) read.job_checksum = *checksum;
    } else if (key == "tiles") {
      const std::optional<TileSplit> split = ParseTileSplit(value);
      if ((taken = split.has_value())) read.split = *split;
    } else if (key == "tile") {
      const std::optional<TileIndex> index = ParseTileIndex(value);
      if ((taken = index.has_value())) read.index = *index;
    } else if (key == "cells") {
      taken = static_cast<bool>(in >> read.cells.first_column >> read.cells.columns >> read.cells.first_row >>
                                read.cells.rows >> read.layers);
    } else if (key == "min_amp") {
      taken = static_cast<bool>(in >> read.min_amp);
    } else if (key == "max_amp") {
      taken = static_cast<bool>(in >> read.max_amp);
    } else if (key == "empty_cells") {
      taken = static_cast<bool>(in >> read.empty_cells) && read.empty_cells >= 0;
    } else if (key == "volume") {
      read.volume = value;
      // The volume must be a bare file name without a slash, as RunTile writes it beside the
      // record.
      taken = !value.empty() && value.find('/') == std::string::npos;
    }
    if (!taken) return "has a damaged " + std::string(kTileRecordName) + " (" + key + ")";
    ++found;
  }
  // A record cut short at a line's end has well-formed lines but fewer than eight, and is caught
  // here.
  if (found != 8) return "has an incomplete " + std::string(kTileRecordName);
  record = read;
  return "";
}

}  // namespace karvel
