// The slice job an import proposes for the survey it made: extent, cells
// and time window worked out from the profiles and their positions, written
// as a job file with a comment on every choice.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/positions/track.h"
#include "core/slice/job/slice_job.h"

namespace karvel {

struct ProposedProfile {
  std::vector<PositionFix> points;  // control points in grid metres, in trace order
  float range_ns = 0;               // the time window of a trace
  float time_zero_ns = 0;           // time of time zero after the first sample
  int samples = 0;
  std::string label;                // FILEn and the source name, for notes
};

struct JobChoices {
  bool linesAlongX = true;         // the lines run along grid X, so Y is across them
  std::optional<double> cell;      // m; otherwise from the line and trace spacing
  std::optional<int> slices;       // otherwise 20, or as many of slice_ns as fit
  std::optional<double> slice_ns;
};

struct ProposedJob {
  SliceSettings settings;
  std::string text;                // the job file, with its comments
  std::vector<std::string> notes;  // advice for the summary
  double cell = 0;                           // m
  double lineSpacing = 0, traceSpacing = 0;  // medians, m (0 when not known)
};

// The name of the proposed job's INF and TXT files.
inline constexpr const char* kOutNameInJob = "SLICE";

// The default number of slices.
inline constexpr int kDefaultSlices = 20;

// Proposes the job over `profiles` (FILE1 .. FILEn in order) for the data
// folder `dataDirectory`. Returns "" or why no job can be proposed (no
// time window left after time zero, more slices than samples).
std::string ProposeSliceJob(const std::vector<ProposedProfile>& profiles, const JobChoices& choices,
                            const std::string& dataDirectory, ProposedJob& job);

// The largest value of the 1-2-5 series (..., 0.1, 0.2, 0.5, 1, 2, ...) not
// above `value` (positive).
double OneTwoFiveBelow(double value);

}  // namespace karvel
