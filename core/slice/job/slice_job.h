// The slice job and the records of its run. SliceSettings holds the slice
// form's values as a plain record, so the checks that turn it into a job
// (SliceJob) run without a user interface; a run (SliceRun) adds the file in
// progress, the volume and the results to its own copy of the job.
//
// Storage is held in std::vector / std::string; a field that is released is
// left empty, so FreeSliceRun is safe at any point of a run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/formats/nav/nav_file_readers.h"
#include "platform/parallel/large_allocator.h"

namespace karvel {

// Longest name the job holds, in characters.
inline constexpr std::size_t kMaxSliceNameLength = 119;

// The slice form's values, in the order the form exchanges them.
struct SliceSettings {
  std::string background_text;  // "FALSE" switches background removal off
  std::string envelope_text;    // "FALSE" switches the envelope off
  std::string expand_text;      // "FALSE" switches the expansion off
  std::string out_name;         // INF and TXT name, without folder or extension
  float start_time = 0;         // time of the first sample of every trace, ns
  int32_t slice_dir = 0;        // 0 across X, 1 across Y, 2 horizontal
  int32_t amp_choice = 0;       // 0 "Absolute value", 1 "Square", -1 none
  float box_Xsize = 0;
  int32_t X_columns = 0;
  float X_first = 0;
  float X_last = 0;
  float box_Ysize = 0;
  float Y_first = 0;
  float Y_last = 0;
  int32_t Y_rows = 0;
  float box_Zsize = 0;
  float Z_first = 0;
  float Z_last = 0;
  int32_t Z_layers = 0;
  int32_t first_file = 0;
  int32_t last_file = 0;
  // Processing chain run on every profile before slicing ("" for none).
  std::string processing;
};

// Accumulator of one volume cell. Both figures are single precision on
// purpose: every addition is rounded to float, and the volume depends on it.
// A plain pair, so that a large array of them can be set up in parallel
// (CellInfo{} is zero).
struct CellInfo {
  float count;
  float sum;
};

// The submitted job: the input files, the output names, the options and the
// volume's geometry. Submit Input builds it; every run reads its own copy.
struct SliceJob {
  int32_t num_files = 0;
  std::vector<std::string> data_infilenames;  // num_files names, file-number order
  std::string inf_outfilename;
  std::string pcx_outfilename;  // reported only; no PCX file is written
  std::string txt_outfilename;  // template; the writer adds slice number and ".TXT"
  int32_t overwrite_protect = 0;

  int32_t amp_method = 0;  // 0 as they are, 1 absolute value, 2 square, 3 inst. amplitude, 4 inst. power
  int32_t envelope = 0;
  int32_t background = 0;
  int32_t expand = 0;

  double X_first = 0;
  double cell_Xsize = 0;
  double Y_first = 0;
  double cell_Ysize = 0;
  double Z_first = 0;
  double cell_Zsize = 0;
  double X_last = 0;
  double Y_last = 0;
  double Z_last = 0;
  double start_time = 0;
  double box_Xsize = 0;
  double box_Ysize = 0;
  double box_Zsize = 0;
  double zero_level = 0;  // sample value of zero amplitude
  int32_t X_columns = 0;
  int32_t Y_rows = 0;
  int32_t Z_layers = 0;
  int32_t slice_dir = 0;
  // Processing chain run on every profile before slicing ("" for none).
  std::string processing;
  // A job over part of a larger grid (a tile): its columns and rows are
  // those from first_column and first_row on of the grid whose first cell
  // centres are X_first and Y_first. 0 for a whole job.
  int32_t first_column = 0;
  int32_t first_row = 0;

  // Filling of the cells no trace reached, layer by layer, from those that
  // traces reached: GDAL's algorithm text ("invdist:power=2:radius1=1.5:..."),
  // empty for none. Cells farther than blank_beyond metres from a reached
  // cell stay empty (0: no such limit).
  std::string interpolation;
  double blank_beyond = 0;

  // Slices at constant elevation: every trace is shifted later by the
  // two-way time (time_of_depth, ns) of its depth below datum_elevation (m),
  // its elevation splined from the profile's elevation file FILEn.ELV as X
  // and Y are from its coordinates.
  bool topography = false;
  double datum_elevation = 0;
  std::function<double(double)> time_of_depth;
};

// Figures of every sample row of a grid, one entry per row.
struct RowStatistics {
  std::vector<uint64_t> sums;
  std::vector<uint16_t> low;
  std::vector<uint16_t> high;

  bool Empty() const { return sums.empty(); }
  // Whether it holds figures for exactly `rows` rows.
  bool Covers(std::size_t rows) const { return sums.size() == rows && low.size() == rows && high.size() == rows; }
  void Clear() {
    sums.clear();
    low.clear();
    high.clear();
  }
  // `rows` rows, none yet added.
  void Start(std::size_t rows) {
    sums.assign(rows, 0);
    low.assign(rows, UINT16_MAX);
    high.assign(rows, 0);
  }
  // Takes in the figures of other values of the same rows.
  void Merge(const RowStatistics& other) {
    for (std::size_t d = 0; d < sums.size() && d < other.sums.size(); ++d) {
      sums[d] += other.sums[d];
      low[d] = std::min(low[d], other.low[d]);
      high[d] = std::max(high[d], other.high[d]);
    }
  }
};

// The data file in progress: its figures (as GetGprFileType reports them),
// its navigation, the position of every used trace and its samples.
struct FileInProgress {
  std::string mrk_infilename;
  std::string xyz_infilename;

  int32_t file_type = 0;
  int32_t input_datatype = 0;
  int32_t header_bytes = 0;
  int32_t trace_hdr_bytes = 0;
  int32_t num_samples = 0;
  int32_t num_traces = 0;
  int32_t first_trace = -1;  // first marked trace
  int32_t last_trace = -1;   // last marked trace
  // File headers in front of the data and channels per scan group, so that
  // multi-channel DZT files are read as their first channel.
  int32_t num_hdrs = 0;
  int32_t num_channels = 0;
  double total_time_ns = 0;
  double ns_per_sample = 0;

  int32_t num_ticks = 0;
  std::vector<int32_t> tick_tracenum;  // num_ticks trace numbers
  int32_t num_xyz = 0;
  std::vector<TickXyz> tick_xyz;       // num_xyz records
  // Position of every used trace: entry i is trace first_trace + i.
  std::vector<double> trace_Xval;
  std::vector<double> trace_Yval;
  std::vector<double> trace_Zval;

  int32_t grid_allocated = 0;
  // Samples of the used traces, column after column: column i (trace
  // first_trace + i) holds grid_rows values from grid[i * grid_rows] on.
  LargeVector<uint16_t> grid;
  int32_t grid_cols = 0;
  int32_t grid_rows = 0;
  // Sum, smallest and largest value of every sample row of the grid,
  // gathered as the grid is read when the background is removed; empty when
  // they were not gathered.
  RowStatistics row_statistics;
};

// What a run found: the smallest and largest non-empty cell value before any
// expansion, and the cells no trace reached.
struct SliceResults {
  double min_amp = 0;
  double max_amp = 0;
  int32_t num_empty_cells = 0;
  // With a processing chain: the factor its amplitudes were scaled by for
  // the 16-bit grid, and the samples clipped to fit it.
  double processing_scale = 0;
  int64_t clipped_samples = 0;
  // Warnings for the run's summary (see SliceRunWarnings), "" for none.
  std::string warnings;
  // The tie-levelling gains for the run's summary, one a line; empty
  // without tie levelling.
  std::vector<std::string> tie_summary;
  // Cells filled between lines, per slice along the slice direction; empty
  // when the job fills nothing.
  std::vector<int64_t> filled_per_slice;
  // 1 for each cell filled between lines, indexed as the volume; empty when
  // the job fills nothing.
  std::vector<uint8_t> filled;
};

// What the diagnostic log holds: its first line and then two lines for
// every empty search box of every file (full), one line per file counting
// its empty boxes (summary), or no log at all, the file left as it is (none).
enum class SliceLogDetail { kFull, kSummary, kNone };

// One run's working record: its own copy of the job (the start time is
// brought within each file's time range as the files are read), the file in
// progress, the volume with its cell accumulators, and the results.
struct SliceRun {
  SliceJob job;
  FileInProgress file;
  // The result volume, indexed [column][row][layer] (see CellIndex).
  LargeVector<uint16_t> volume;
  LargeVector<CellInfo> cell_info;  // same indexing as volume
  SliceResults results;
  SliceLogDetail log_detail = SliceLogDetail::kFull;
  // Set before the run to keep every cell's value before the 16-bit rounding
  // and expansion (its mean sample, within 0..65535; NaN where empty) in
  // cell_values, same indexing as volume. A result like `results`: the
  // release of the run's storage leaves it.
  bool keep_cell_values = false;
  LargeVector<float> cell_values;
  // Lines the INF file ends with after those every run writes (no line end).
  std::vector<std::string> inf_extra_lines;
};

// Number of cells of the job's volume.
inline std::size_t CellCount(const SliceJob& job) {
  if (job.X_columns <= 0 || job.Y_rows <= 0 || job.Z_layers <= 0) return 0;
  return static_cast<std::size_t>(job.X_columns) * static_cast<std::size_t>(job.Y_rows) *
         static_cast<std::size_t>(job.Z_layers);
}

// Index of cell (column c, row r, layer k) in volume and cell_info.
inline std::size_t CellIndex(const SliceJob& job, int c, int r, int k) {
  return (static_cast<std::size_t>(c) * static_cast<std::size_t>(job.Y_rows) + static_cast<std::size_t>(r)) *
             static_cast<std::size_t>(job.Z_layers) +
         static_cast<std::size_t>(k);
}

// Makes a job over part of a larger grid a job of its own cells: X_first,
// Y_first, X_last and Y_last become its own first and last cell centres.
void MoveToOwnCells(SliceJob& job);

}  // namespace karvel
