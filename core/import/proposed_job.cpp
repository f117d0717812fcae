/*
 * Turns the control points and time windows of a set of profiles into a slice job. The order
 * matters: the median spacings give the cell, the cell rounds the extent and sizes the search
 * boxes, and the time left after time zero is cut into slices. The outcome goes into job.settings
 * and, with its reasons, into job.text, so a change to one must be made in the other. A refusal
 * can come midway and leave job partly filled, so callers go by the returned string.
 */
#include "core/import/proposed_job.h"

#include <algorithm>
#include <cmath>

#include "core/formats/text/string_printf.h"
#include "core/slice/job/slice_parameters.h"

namespace karvel {
namespace {

// Fallback cell when a survey gives no spacing to go by (one line of one
// point cannot make a grid anyway).
constexpr double kFallbackCell = 0.25;

// Takes its own copy because it sorts. An empty list gives 0, which the cell choice reads as not
// known; an even count gives the mean of the middle two, so 1, 2, 4, 9 gives 3.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Median distance between neighbouring lines: each line's mean across
// them, lines at the same place counted once.
double MedianLineSpacing(const std::vector<ProposedProfile>& profiles, bool linesAlongX) {
  std::vector<double> across;
  for (const ProposedProfile& profile : profiles) {
    if (profile.points.empty()) continue;
    double sum = 0;
    for (const PositionFix& point : profile.points) sum += linesAlongX ? point.y : point.x;
    across.push_back(sum / static_cast<double>(profile.points.size()));
  }
  std::sort(across.begin(), across.end());
  std::vector<double> gaps;
  for (size_t k = 1; k < across.size(); ++k) {
    // Lines within 1 cm of the one before add no gap, or repeated lines would pull the median
    // towards 0. Means of 0, 0.5, 0.5 and 1 give two gaps of 0.5.
    if (across[k] - across[k - 1] > 0.01) gaps.push_back(across[k] - across[k - 1]);
  }
  return Median(gaps);
}

// Median distance between neighbouring traces: each line's length over its traces.
double MedianTraceSpacing(const std::vector<ProposedProfile>& profiles) {
  std::vector<double> spacings;
  for (const ProposedProfile& profile : profiles) {
    const std::vector<PositionFix>& points = profile.points;
    // The size is tested first, since front and back need a point; a trace range of 0 or less
    // would spoil the division below.
    if (points.size() < 2 || points.back().trace <= points.front().trace) continue;
    double length = 0;
    for (size_t k = 1; k < points.size(); ++k)
      length += std::hypot(points[k].x - points[k - 1].x, points[k].y - points[k - 1].y);
    spacings.push_back(length / static_cast<double>(points.back().trace - points.front().trace));
  }
  return Median(spacings);
}

std::string Number(double value) { return StringPrintf("%.6g", value); }

}  // namespace

double OneTwoFiveBelow(double value) {
  // The power of ten at or below the value: for 0.25 it is 0.1, so 0.5 is too large and 0.2 is
  // returned. The value must be above 0 for the logarithm.
  const double decade = std::pow(10.0, std::floor(std::log10(value)));
  for (const double step : {5.0, 2.0, 1.0}) {
    if (step * decade <= value * (1 + 1e-9)) return step * decade;
  }
  return decade;
}

std::string ProposeSliceJob(const std::vector<ProposedProfile>& profiles, const JobChoices& choices,
                            const std::string& dataDirectory, ProposedJob& job) {
  job = ProposedJob();
  if (profiles.empty()) return "no profiles to slice.";

  // Cells: half the line spacing, so every cell between two lines is within
  // reach of one, at most four traces long, on a 1-2-5 step.
  job.lineSpacing = MedianLineSpacing(profiles, choices.linesAlongX);
  job.traceSpacing = MedianTraceSpacing(profiles);
  double cell = kFallbackCell;
  std::string cellWhy = "no line or trace spacing to go by";
  if (choices.cell) {
    cell = *choices.cell;
    cellWhy = "as given with --cell";
  } else {
    double wanted = 0;
    if (job.lineSpacing > 0) wanted = job.lineSpacing / 2;
    if (job.traceSpacing > 0) wanted = wanted > 0 ? std::min(wanted, job.traceSpacing * 4) : job.traceSpacing * 4;
    if (wanted > 0) {
      cell = OneTwoFiveBelow(wanted);
      cellWhy = "half the median line spacing (" + Number(job.lineSpacing) + " m), at most four times the median "
                "trace spacing (" + Number(job.traceSpacing) + " m), down to a 1-2-5 step";
    }
  }

  // The infinities give way to the first point; without any point they stay, and the test below
  // refuses.
  double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
  for (const ProposedProfile& profile : profiles) {
    for (const PositionFix& point : profile.points) {
      minX = std::min(minX, point.x), maxX = std::max(maxX, point.x);
      minY = std::min(minY, point.y), maxY = std::max(maxY, point.y);
    }
  }
  if (!std::isfinite(minX)) return "no positions to lay the grid over.";
  // The traces' bounding box rounded out to whole cells, at least two cells
  // on each axis.
  const auto axis = [cell](double low, double high, float& first, float& last, int32_t& count) {
    // The tolerance keeps an extent that already ends on a cell border from gaining a cell through
    // rounding. In cells of 0.5 m, 0.3 to 4.9 becomes 0 to 5.
    double a = std::floor(low / cell + 1e-9) * cell, b = std::ceil(high / cell - 1e-9) * cell;
    if (b <= a) b = a + cell;
    // First and last are both centres, hence one more than the steps between them: 0 to 5 m in
    // cells of 0.5 m is 11.
    count = static_cast<int32_t>(std::lround((b - a) / cell)) + 1;
    first = static_cast<float>(a), last = static_cast<float>(b);
  };

  // Time: the median profile's time zero at 0 ns, down to the shortest
  // window after it.
  std::vector<const ProposedProfile*> byTimeZero;
  for (const ProposedProfile& profile : profiles) byTimeZero.push_back(&profile);
  std::sort(byTimeZero.begin(), byTimeZero.end(),
            [](const ProposedProfile* a, const ProposedProfile* b) { return a->time_zero_ns < b->time_zero_ns; });
  // For an even count this takes the lower of the middle two, so the time zero is one that a
  // profile really has.
  const double timeZero = byTimeZero[(byTimeZero.size() - 1) / 2]->time_zero_ns;
  double bottom = INFINITY;
  int fewestSamples = profiles.front().samples;
  for (const ProposedProfile& profile : profiles) {
    // Measured from the common time zero, not the profile's own: windows of 60 and 50 ns with a
    // time zero of 5 ns leave 45 ns.
    bottom = std::min(bottom, profile.range_ns - timeZero);
    fewestSamples = std::min(fewestSamples, profile.samples);
    const double interval = profile.samples > 1 ? profile.range_ns / (profile.samples - 1.0) : 0;
    // Up to two sample intervals of difference pass. With 501 samples over 50 ns that is 0.2 ns;
    // beyond it the profile gets a note but stays in the job.
    if (std::fabs(profile.time_zero_ns - timeZero) > 2 * interval) {
      job.notes.push_back(profile.label + ": time zero at " + Number(profile.time_zero_ns) + " ns, not " +
                          Number(timeZero) + " ns as the median profile; add processing = timezero:at=header "
                          "to the job to align it.");
    }
  }
  if (!(bottom > 0)) {
    return "the shortest time window (" + Number(bottom + timeZero) + " ns) ends before the time zero of " +
           Number(timeZero) + " ns: nothing to slice.";
  }
  int slices = choices.slices.value_or(kDefaultSlices);
  std::string slicesWhy = choices.slices ? "as given with --slices" : "the default";
  // A given count wins over a given thickness. The thickness is worked out again below from the
  // count, so 5 ns asked of a 47 ns window gives 9 slices of about 5.22 ns.
  if (choices.slice_ns && !choices.slices) {
    slices = std::max(1, static_cast<int>(std::floor(bottom / *choices.slice_ns + 1e-9)));
    slicesWhy = "as many slices of " + Number(*choices.slice_ns) + " ns as the window holds";
  }
  if (slices < 1 || slices > fewestSamples) {
    return std::to_string(slices) + " slices: between 1 and the " + std::to_string(fewestSamples) +
           " samples of a trace can be made.";
  }
  const double thickness = bottom / slices;
  job.cell = cell;

  SliceSettings& s = job.settings;
  // The defaults replace the whole struct, so they must come before the fields set below.
  s = SetSliceDefaults(SurveyParameters());
  s.background_text = "TRUE", s.envelope_text = "FALSE", s.expand_text = "FALSE";
  s.out_name = kOutNameInJob;
  s.slice_dir = 2;
  s.amp_choice = 1;
  s.start_time = static_cast<float>(-timeZero);
  axis(minX, maxX, s.X_first, s.X_last, s.X_columns);
  axis(minY, maxY, s.Y_first, s.Y_last, s.Y_rows);
  // Boxes of one cell, but across the lines at least the line spacing, so
  // that the box of a cell between two lines reaches one of them.
  const double acrossBox = std::max(cell, job.lineSpacing);
  // With lines along X 1 m apart and cells of 0.2 m, the box is 0.2 m by 1 m. An unknown spacing
  // is 0 and leaves boxes of one cell.
  s.box_Xsize = static_cast<float>(choices.linesAlongX ? cell : acrossBox);
  s.box_Ysize = static_cast<float>(choices.linesAlongX ? acrossBox : cell);
  s.Z_layers = slices;
  s.box_Zsize = static_cast<float>(thickness);
  s.Z_first = static_cast<float>(thickness / 2);
  // For 45 ns in 9 slices the centres run from 2.5 to 42.5 ns, yet Z_last is 47.5 ns, unlike
  // X_last and Y_last, which are the last centres themselves.
  s.Z_last = static_cast<float>(thickness / 2 + slices * thickness);
  s.first_file = 1;
  s.last_file = static_cast<int32_t>(profiles.size());

  std::string& t = job.text;
  t = "# Slice job proposed by karvel-cli import; run it with karvel-cli slice. Every value may be changed.\n";
  t += "data_directory = " + dataDirectory + "\n";
  t += "first_file = 1\nlast_file = " + std::to_string(profiles.size()) + "\n";
  t += "out_name = " + s.out_name + "\n\n";
  t += "# Cells of " + Number(cell) + " m: " + cellWhy + ".\n";
  t += "# X and Y: the traces' bounding box (X " + Number(minX) + " to " + Number(maxX) + " m, Y " + Number(minY) +
       " to " + Number(maxY) + " m) rounded out to whole cells; first and last are cell centres.\n";
  t += "X_first = " + Number(s.X_first) + "\nX_last = " + Number(s.X_last) + "\nX_columns = " +
       std::to_string(s.X_columns) + "\n";
  t += "Y_first = " + Number(s.Y_first) + "\nY_last = " + Number(s.Y_last) + "\nY_rows = " +
       std::to_string(s.Y_rows) + "\n";
  t += "# Search boxes of one cell, as the slice form's default, but across the lines as wide as their spacing,\n"
       "# so that the box of a cell between two lines reaches one of them.\n";
  t += "box_Xsize = " + Number(s.box_Xsize) + "\nbox_Ysize = " + Number(s.box_Ysize) + "\n\n";
  // Adding 0.0f turns the negative zero that a time zero of 0 gives into plain 0, which would
  // otherwise print as -0.
  t += "# Time zero of the median profile at 0 ns: every trace starts " + Number(timeZero) +
       " ns before it.\nstart_time = " + Number(s.start_time + 0.0f) + "\n";
  t += "# " + std::to_string(slices) + " horizontal slices (" + slicesWhy + ") of " + Number(thickness) +
       " ns from 0 ns down to " + Number(bottom) + " ns, the shortest time window after time zero.\n";
  t += "# Z_first and Z_last are layer centres: the first slice spans 0 to " + Number(thickness) +
       " ns, and Z_last is one slice below the last centre.\n";
  t += "slice_dir = 2\nZ_first = " + Number(s.Z_first) + "\nZ_last = " + Number(s.Z_last) + "\nZ_layers = " +
       std::to_string(slices) + "\nbox_Zsize = " + Number(thickness) + "\n\n";
  // The values written here repeat the settings assigned above as literals and do not follow them.
  t += "# Squared amplitudes, each profile's mean trace removed, no envelope or stretch.\n";
  t += "amp_choice = 1\nbackground_text = TRUE\nenvelope_text = FALSE\nexpand_text = FALSE\n";
  return "";
}

}  // namespace karvel
