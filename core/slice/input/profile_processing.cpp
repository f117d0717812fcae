/*
 * Turns the loaded 16-bit grid into signed float amplitudes, runs the processing chain on them and
 * writes the result back over the grid. Start comes first and resets everything kept for a run.
 * When lines are tied, Level has to see the profiles and FitTies has to follow before Process can
 * look up a file's gain. Level and Process each refill the one shared profile_ from the grid, so
 * calls on the same object cannot overlap; the scale, the clip count and the tie results carry
 * over from profile to profile.
 */
#include "core/slice/input/profile_processing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>

#include "core/formats/dzt/dzt_time_zero.h"
#include "core/formats/gpr_file_type.h"
#include "core/formats/dzt/dzt_header_reader.h"
#include "core/formats/text/string_printf.h"
#include "platform/parallel/parallel_for.h"

namespace karvel {
namespace {

constexpr double kGridZero = 32768;
// Values handed to a thread at a time, 65536, so that short profiles are not split into tiny
// tasks.
constexpr std::size_t kGrain = std::size_t{1} << 16;

// Time zero from the header of a DZT file, when it has one.
std::optional<double> HeaderTimeZero(const std::string& name, int fileType) {
  if (fileType != FILE_DZT && fileType != FILE_MOD_DZT) return std::nullopt;
  int headers = 0, traces = 0;
  DztHeader header{};
  if (!DztHeaderChecked(ReadOneDztHeader(name.c_str(), &headers, &traces, 0, nullptr, &header))) return std::nullopt;
  return TimeZeroAfterFirstSample(header.rhf_position_ns());
}

// The profile's RMS in each cell of the job's grid its traces reach, a
// trace counted in the cell whose centre is nearest to it; the traces'
// mean squares are in `squares`.
std::vector<std::pair<std::size_t, double>> CellLevels(const SliceRun& run, const std::vector<double>& squares) {
  const SliceJob& job = run.job;
  const FileInProgress& file = run.file;
  // Ordered by cell index, so the levels come out in ascending cell order.
  std::map<std::size_t, std::pair<double, int>> cells;
  const std::size_t traces = std::min({squares.size(), file.trace_Xval.size(), file.trace_Yval.size()});
  // Written as a negated comparison so that a NaN cell size is refused along with zero and
  // negative ones.
  if (!(job.cell_Xsize > 0) || !(job.cell_Ysize > 0)) return {};
  for (std::size_t t = 0; t < traces; ++t) {
    // With X_first 10, cells of 0.5 and first_column 0, a trace at X 10.3 gives round(0.6) = 1,
    // column 1.
    const double c = std::round((file.trace_Xval[t] - job.X_first) / job.cell_Xsize) - job.first_column;
    const double r = std::round((file.trace_Yval[t] - job.Y_first) / job.cell_Ysize) - job.first_row;
    // The test is made on doubles before any cast, so a NaN or far-off position is skipped instead
    // of being converted to an invalid index.
    if (!(c >= 0 && c < job.X_columns && r >= 0 && r < job.Y_rows)) continue;
    // Cells run down a column first: with 50 rows, column 2, row 3 is cell 103.
    const std::size_t cell =
        static_cast<std::size_t>(c) * static_cast<std::size_t>(job.Y_rows) + static_cast<std::size_t>(r);
    auto& [sum, count] = cells[cell];
    sum += squares[t];
    ++count;
  }
  std::vector<std::pair<std::size_t, double>> levels;
  levels.reserve(cells.size());
  // Mean squares are averaged before the root is taken: traces of 4 and 16 give sqrt(10), about
  // 3.16, not the 3 that averaging their RMS values would. A cell exists only once a trace has
  // fallen in it, so the count is at least 1.
  for (const auto& [cell, total] : cells) levels.emplace_back(cell, std::sqrt(total.first / total.second));
  return levels;
}

const char* DirectionName(LineDirection direction) {
  switch (direction) {
    case LineDirection::kAlongX: return "along X";
    case LineDirection::kAlongY: return "along Y";
    case LineDirection::kNone: break;
  }
  return "standing still";
}

}  // namespace

// Results of an earlier run are dropped before parsing, and a parse fault returns before the job
// is changed.
std::string GridProcessing::Start(SliceJob& job) {
  chain_ = ProcessingChain();
  scale_ = 0;
  clipped_ = 0;
  tieLines_.clear();
  ties_ = {};
  if (std::string fault = ProcessingChain::Parse(job.processing, chain_); !fault.empty()) return fault;
  job.processing = chain_.Describe();
  if (chain_.ShiftsTimeZero()) job.start_time = 0;
  return "";
}

std::string GridProcessing::Profiled(const SliceRun& run, int fileIndex) {
  const FileInProgress& file = run.file;
  Profile& profile = profile_;
  profile.traces = file.grid_cols;
  profile.samples = file.grid_rows;
  profile.ns_per_sample = file.ns_per_sample;
  // Sized to the grid each time, so a shorter profile leaves no values of the one before it.
  profile.values.resize(file.grid.size());
  ParallelFor(file.grid.size(), kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) profile.values[i] = static_cast<float>(file.grid[i] - kGridZero);
  });
  // A DZT's samples 0 and 1 are the unit's words (a scan counter, the mark
  // word), no echo: the chain sees the first echo sample in their place
  // rather than spikes that would ring through the filters and set the scale.
  if ((file.file_type == FILE_DZT || file.file_type == FILE_MOD_DZT) && profile.samples > 2) {
    for (int t = 0; t < profile.traces; ++t) {
      std::span<float> trace = profile.Trace(t);
      trace[0] = trace[1] = trace[2];
    }
  }
  // Distance along the line, from the positions the marks gave each trace.
  const std::size_t traces = std::min(file.trace_Xval.size(), file.trace_Yval.size());
  profile.distance.clear();
  // Distances are given only when every trace has a position; otherwise the list stays empty.
  // Positions (0,0), (3,4), (3,10) give 0, 5, 11.
  if (traces == static_cast<std::size_t>(profile.traces) && traces > 0) {
    profile.distance.assign(traces, 0);
    for (std::size_t t = 1; t < traces; ++t) {
      profile.distance[t] = profile.distance[t - 1] +
                            std::hypot(file.trace_Xval[t] - file.trace_Xval[t - 1], file.trace_Yval[t] - file.trace_Yval[t - 1]);
    }
  }
  const std::string& name = run.job.data_infilenames[static_cast<std::size_t>(fileIndex)];
  profile.header_time_zero_ns = HeaderTimeZero(name, file.file_type);
  if (std::string fault = chain_.Check(profile); !fault.empty()) return name + ": " + fault;
  return "";
}

std::string GridProcessing::Level(const SliceRun& run, int fileIndex, double& level) {
  if (std::string fault = Profiled(run, fileIndex); !fault.empty()) return fault;
  std::vector<double> squares;
  const std::optional<double> found = chain_.SurveyLevel(profile_, RunParallel, TiesLines() ? &squares : nullptr);
  if (!found) return "not enough memory to process " + run.job.data_infilenames[static_cast<std::size_t>(fileIndex)];
  level = *found;
  if (TiesLines()) {
    const auto index = static_cast<std::size_t>(fileIndex);
    // Each line is stored under its file index, not in order of arrival, so that its gain is later
    // found under the same index; files passed over keep an empty entry.
    if (tieLines_.size() <= index) tieLines_.resize(index + 1);
    TieLine& line = tieLines_[index];
    line.direction = TrackDirection(run.file.trace_Xval, run.file.trace_Yval);
    line.cells = CellLevels(run, squares);
  }
  return "";
}

std::string GridProcessing::FitTies() {
  const TieFitStatus status = FitTieGains(tieLines_, ties_);
  return status == TieFitStatus::kDone ? "" : Message(status);
}

std::vector<std::string> GridProcessing::TieSummary(const SliceJob& job) const {
  if (ties_.gains.empty()) return {};
  std::vector<std::string> lines = {StringPrintf("Tie levelling of crossing lines: %d cells reached by lines of both "
                                                 "directions; gain of each line:",
                                                 ties_.crossing_cells)};
  for (std::size_t i = 0; i < ties_.gains.size(); ++i) {
    const std::string name = i < job.data_infilenames.size() ? job.data_infilenames[i] : std::to_string(i + 1);
    const int count = ties_.crossings[i];
    const std::string crossings = count == 0   ? std::string("no crossing, left as it is")
                                  : count == 1 ? std::string("1 crossing")
                                               : std::to_string(count) + " crossings";
    lines.push_back(StringPrintf("  %s (%s, %s): %.4g", name.c_str(), DirectionName(tieLines_[i].direction),
                                 crossings.c_str(), ties_.gains[i]));
  }
  return lines;
}

std::string GridProcessing::TieInfLine() const {
  if (ties_.gains.empty()) return "";
  std::string line = "Tie-levelling gains, file by file =";
  for (double gain : ties_.gains) line += StringPrintf(" %.4g", gain);
  return line;
}

std::string GridProcessing::Process(SliceRun& run, int fileIndex, double surveyLevel) {
  if (std::string fault = Profiled(run, fileIndex); !fault.empty()) return fault;
  Profile& profile = profile_;
  // With tied lines the file's fitted gain is used and surveyLevel is ignored; at() throws if no
  // gain was fitted for this file.
  const bool applied = TiesLines()
                           ? chain_.ApplyGain(profile, RunParallel, ties_.gains.at(static_cast<std::size_t>(fileIndex)))
                           : chain_.Apply(profile, RunParallel, surveyLevel);
  if (!applied) {
    return "not enough memory to process " + run.job.data_infilenames[static_cast<std::size_t>(fileIndex)];
  }
  // Set once and then kept, so amplitudes stay comparable between profiles: a first peak of 2000
  // gives 16.3835 for the whole run. Infinite and NaN values are left out of the peak, as an
  // infinite one would make the scale 0. A profile without signal leaves the scale unset for the
  // next and is written with factor 1.
  if (scale_ == 0) {
    float peak = 0;
    for (float value : profile.values)
      if (std::isfinite(value)) peak = std::max(peak, std::fabs(value));
    if (peak > 0) scale_ = 32767 / double{peak};
  }
  const auto scale = static_cast<float>(scale_ > 0 ? scale_ : 1);
  // Each task counts in a local variable and adds its total once, so threads do not contend for
  // the atomic at every clipped sample.
  std::atomic<int64_t> clipped{0};
  ParallelFor(profile.values.size(), kGrain, [&](std::size_t begin, std::size_t end) {
    int64_t outside = 0;
    for (std::size_t i = begin; i < end; ++i) {
      // Rounded half up by truncating value + 0.5 above 0, without a call
      // into the maths library for each sample; NaN is zero amplitude.
      const float value = profile.values[i] * scale;
      uint16_t level = 32768;
      // A value of 100.5 becomes 33269 and -0.4 becomes 32768. The range is tested before the
      // cast, because converting a float that does not fit the integer is undefined; NaN fails all
      // three tests and keeps the level set above.
      if (value >= -32768.0f && value <= 32767.0f) {
        level = static_cast<uint16_t>(static_cast<int32_t>(value + 32768.5f));
      } else if (value > 32767.0f) {
        level = 65535;
        ++outside;
      } else if (value < -32768.0f) {
        level = 0;
        ++outside;
      }
      // Values return place for place, so the chain must not leave more of them than the grid
      // holds.
      run.file.grid[i] = level;
    }
    clipped += outside;
  });
  clipped_ += clipped;
  // The row figures gathered while loading describe the grid as it was.
  run.file.row_statistics.Clear();
  return "";
}

}  // namespace karvel
