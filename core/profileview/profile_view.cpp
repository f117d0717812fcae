/*
 * Reads a radar file into amplitudes, marks and timing, and converts between traces, metres, time
 * and depth. ReadViewProfile loads the samples, while ReadProfileTiming takes only the header's
 * figures, which SuggestedSliceWindow turns into form values. The remaining functions are plain
 * calculations that share no state.
 */
#include "core/profileview/profile_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/convert/gpr_source.h"
#include "core/convert/sample_format.h"
#include "core/formats/dzt/dzt_time_zero.h"
#include "core/survey/dzt_marks.h"
#include "platform/files.h"

namespace karvel {
namespace {

// Profiles larger than this are not read whole for viewing.
constexpr std::size_t kMaxProfileBytes = std::size_t{1} << 30;

}  // namespace

std::string ReadViewProfile(const std::string& name, ViewProfile& view) {
  GprSource source;
  const ConvertResult opened = OpenGprSource(name, source);
  if (!opened.ok()) return opened.message;
  if (source.samples < 1 || source.traces < 1) return name + ": the file holds no traces.";
  std::string bytes;
  if (ReadWholeFile(name, bytes, kMaxProfileBytes) != WholeFileRead::kRead) return name + ": the file cannot be read.";
  const long long group = source.GroupBytes();
  if (source.data_start < 0 || group <= 0 ||
      source.traces > (static_cast<long long>(bytes.size()) - source.data_start) / group) {
    return name + ": the file is shorter than its header's traces.";
  }
  ViewProfile read;
  Profile& profile = read.profile;
  profile.traces = static_cast<int>(source.traces);
  profile.samples = source.samples;
  profile.values.resize(static_cast<std::size_t>(profile.traces) * static_cast<std::size_t>(profile.samples));
  profile.ns_per_sample = source.figures.range_ns > 0 ? source.figures.range_ns / source.samples : 0;
  profile.header_time_zero_ns = TimeZeroAfterFirstSample(source.figures.position_ns);
  FloatSampleDecoder decoder(source.format, source.samples);
  // Moves forward once alongside k, so the listed marks must be in increasing order.
  auto listed = source.listed_marks.begin();
  for (int k = 0; k < profile.traces; ++k) {
    const auto* record = reinterpret_cast<const uint8_t*>(bytes.data()) + source.data_start + k * group;
    const uint8_t* samples = record + source.trace_header_bytes;
    std::span<float> trace = profile.Trace(k);
    decoder.Decode(samples, trace);
    // The unit's trace counter and mark word are no echo.
    if (source.unit_words) std::fill_n(trace.begin(), std::min(2, source.samples), 0.0f);
    while (listed != source.listed_marks.end() && *listed < k) ++listed;
    // Tests the raw record, as the decoded trace may have had its first two values cleared.
    const bool flagged = source.flag_bits != 0 &&
                         IsMarkedScan({record, static_cast<std::size_t>(group)}, source.flag_bits, source.samples);
    // A trace that is both listed and flagged is added once, so the marks increase strictly.
    if ((listed != source.listed_marks.end() && *listed == k) || flagged) read.marks.push_back(k);
  }
  read.description = source.description;
  read.metresPerMark = source.figures.m_per_mark;
  read.scansPerMetre = source.figures.scans_per_m;
  view = std::move(read);
  return "";
}

std::string ReadProfileTiming(const std::string& name, ProfileTiming& timing) {
  GprSource source;
  const ConvertResult opened = OpenGprSource(name, source);
  if (!opened.ok()) return opened.message;
  if (source.samples < 1 || !(source.figures.range_ns > 0)) return name + ": the header gives no time range.";
  timing = {source.samples, source.figures.range_ns, TimeZeroAfterFirstSample(source.figures.position_ns).value_or(0)};
  return "";
}

SliceTimeWindow SuggestedSliceWindow(const ProfileTiming& timing) {
  constexpr double kLayerNs = 2;
  SliceTimeWindow window;
  // The test for 0 avoids a start time of negative zero.
  window.startTime = timing.timeZeroNs > 0 ? -timing.timeZeroNs : 0.0;
  window.zFirst = 0;
  window.zLast = std::max(0.0, timing.rangeNs - timing.timeZeroNs);
  // A range of 100 ns with time zero at 10 ns starts at -10, ends at 90 and gets 45 layers. The
  // inner max keeps the clamp's upper bound from falling below 1.
  window.layers = std::clamp(static_cast<int>(std::lround(window.zLast / kLayerNs)), 1, std::max(1, timing.samples));
  return window;
}

std::vector<double> TraceDistances(int traces, const std::vector<int>& marks, double spacing, double scansPerMetre) {
  std::vector<double> distance;
  if (traces < 1) return distance;
  if (marks.size() >= 2 && spacing > 0) {
    distance.resize(static_cast<std::size_t>(traces));
    for (int k = 0; k < traces; ++k) {
      // The pair of marks around trace k, or the nearest pair at either end.
      const auto upper = std::upper_bound(marks.begin(), marks.end(), k);
      // Clamping the index makes traces outside the marks use the first or last pair.
      const std::size_t right = std::clamp<std::size_t>(static_cast<std::size_t>(upper - marks.begin()), 1, marks.size() - 1);
      const int a = marks[right - 1], b = marks[right];
      const double metresPerTrace = b > a ? spacing / (b - a) : 0;
      // For marks 10, 30, 60 at 5 m, trace 20 lies at 2.5 m, trace 0 at -2.5 m and trace 90 at 5 +
      // 60 / 6 = 15 m.
      distance[static_cast<std::size_t>(k)] = static_cast<double>(right - 1) * spacing + (k - a) * metresPerTrace;
    }
  } else if (scansPerMetre > 0) {
    for (int k = 0; k < traces; ++k) distance.push_back(k / scansPerMetre);
  }
  return distance;
}

// Halved because the time covers the way down and back: 50 ns at 0.1 m/ns is 2.5 m.
double DepthOfTime(double ns, double velocity) { return velocity * ns / 2; }
double TimeOfDepth(double metres, double velocity) { return velocity > 0 ? 2 * metres / velocity : 0; }

double HyperbolaTime(double x, double apexX, double apexNs, double velocity) {
  if (!(velocity > 0)) return apexNs;
  // The extra two-way time for the sideways distance, at a right angle to the apex time. At 0.1
  // m/ns, 2 m aside adds 40 ns, so an apex at 30 ns is seen at 50 ns. Without a positive velocity
  // the curve is flat.
  const double offset = 2 * (x - apexX) / velocity;
  return std::sqrt(apexNs * apexNs + offset * offset);
}

}  // namespace karvel
