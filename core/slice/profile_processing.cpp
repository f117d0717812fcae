/*
 * Runs a job's processing chain over the 16-bit grid of the file in progress. Start parses the
 * chain and clears the state the files share, so it comes before Level and Process. Both of these
 * build a signed float profile through Profiled; Level only measures it, while Process applies the
 * chain and writes the result back into the grid. The first processed file with a nonzero peak
 * fixes the scale for those after it, so the order of files matters.
 */
#include "core/slice/profile_processing.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/formats/gpr_file_type.h"
#include "core/formats/read_dzt_header.h"
#include "core/slice/parallel_for.h"

namespace karvel {
namespace {

constexpr double kGridZero = 32768;
constexpr std::size_t kGrain = std::size_t{1} << 16;

void RunParallel(std::size_t count, std::size_t grain, const std::function<void(std::size_t, std::size_t)>& body) {
  ParallelFor(count, grain, body);
}

// Time zero from the header of a DZT file, when it has one.
std::optional<double> HeaderTimeZero(const std::string& name, int fileType) {
  if (fileType != FILE_DZT && fileType != FILE_MOD_DZT) return std::nullopt;
  int headers = 0, traces = 0;
  DztHeader header{};
  if (!DztHeaderChecked(ReadOneDztHeader(name.c_str(), &headers, &traces, 0, nullptr, &header))) return std::nullopt;
  // The position of the first sample from time zero: negative when time
  // zero lies later in the trace.
  const double position = header.rhf_position_ns();
  // A position of -5 ns puts time zero 5 ns into the trace; a positive or non-finite position
  // counts as no time zero.
  return std::isfinite(position) && position <= 0 ? std::optional<double>(-position) : std::nullopt;
}

}  // namespace

std::string GridProcessing::Start(SliceJob& job) {
  chain_ = ProcessingChain();
  scale_ = 0;
  clipped_ = 0;
  // A parse fault returns before the job is touched, so its processing text and start time stay as
  // they were.
  if (std::string fault = ProcessingChain::Parse(job.processing, chain_); !fault.empty()) return fault;
  job.processing = chain_.Describe();
  if (chain_.ShiftsTimeZero()) job.start_time = 0;
  return "";
}

std::string GridProcessing::Profiled(const SliceRun& run, int fileIndex, Profile& profile) const {
  const FileInProgress& file = run.file;
  profile.traces = file.grid_cols;
  profile.samples = file.grid_rows;
  profile.ns_per_sample = file.ns_per_sample;
  profile.values.resize(file.grid.size());
  ParallelFor(file.grid.size(), kGrain, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) profile.values[i] = static_cast<float>(file.grid[i] - kGridZero);
  });
  // Distance along the line, from the positions the marks gave each trace.
  const std::size_t traces = std::min(file.trace_Xval.size(), file.trace_Yval.size());
  // Distances are filled only when every trace has both coordinates; otherwise they are left as
  // they were.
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

// Works on a float copy, so the grid is unchanged, and sets level only on success.
std::string GridProcessing::Level(const SliceRun& run, int fileIndex, double& level) const {
  Profile profile;
  if (std::string fault = Profiled(run, fileIndex, profile); !fault.empty()) return fault;
  const std::optional<double> found = chain_.SurveyLevel(profile, RunParallel);
  if (!found) return "not enough memory to process " + run.job.data_infilenames[static_cast<std::size_t>(fileIndex)];
  level = *found;
  return "";
}

std::string GridProcessing::Process(SliceRun& run, int fileIndex, double surveyLevel) {
  Profile profile;
  if (std::string fault = Profiled(run, fileIndex, profile); !fault.empty()) return fault;
  if (!chain_.Apply(profile, RunParallel, surveyLevel)) {
    return "not enough memory to process " + run.job.data_infilenames[static_cast<std::size_t>(fileIndex)];
  }
  if (scale_ == 0) {
    float peak = 0;
    for (float value : profile.values)
      if (std::isfinite(value)) peak = std::max(peak, std::fabs(value));
    // A peak of 8000 gives a scale of about 4.096, filling the 16-bit range. Later files reuse it,
    // which keeps their amplitudes comparable. A file without a finite nonzero peak leaves scale_
    // at 0, so the next one chooses.
    if (peak > 0) scale_ = 32767 / double{peak};
  }
  const double scale = scale_ > 0 ? scale_ : 1;
  std::atomic<int64_t> clipped{0};
  ParallelFor(profile.values.size(), kGrain, [&](std::size_t begin, std::size_t end) {
    int64_t outside = 0;
    for (std::size_t i = begin; i < end; ++i) {
      // NaN becomes the zero level. With that scale, -8000 is stored as 1, while 9000 in a later
      // file gives 69631, which is held at 65535 and counted as clipped. Infinite values go to the
      // nearer bound.
      const double value = std::isnan(profile.values[i]) ? kGridZero : std::round(profile.values[i] * scale) + kGridZero;
      const bool fits = value >= 0 && value <= 65535;
      outside += fits ? 0 : 1;
      run.file.grid[i] = static_cast<uint16_t>(fits ? value : value > 65535 ? 65535 : 0);
    }
    // Blocks may run on several threads, so each counts locally and adds to the atomic total once.
    clipped += outside;
  });
  clipped_ += clipped;
  // The row figures gathered while loading describe the grid as it was.
  run.file.row_statistics.Clear();
  return "";
}

}  // namespace karvel
