/*
 * Converts between two-way time and depth through ground of one velocity or of several stacked
 * intervals. Parse builds the intervals from text and keeps them ordered and joined end to end;
 * Depth and Time rely on that as they add up thickness from the first interval down. Half of
 * velocity times time is depth, as the wave travels down and back.
 */
#include "core/depth/velocity_model.h"

#include "core/formats/text/number_field.h"
#include "core/formats/text/string_printf.h"

namespace karvel {
namespace {

bool ParseVelocity(const std::string& text, double& velocity, std::string& error) {
  // Written as !(velocity > 0) so that a NaN is refused too.
  if (!ParseRealField(text, velocity) || !(velocity > 0) || velocity > kMaxGroundVelocity) {
    error = StringPrintf("a velocity must be above 0 and at most %g m/ns (faster than light), not \"%s\"",
                         kMaxGroundVelocity, text.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool VelocityModel::Parse(const std::string& text, std::string& error) {
  std::vector<VelocityInterval> intervals;
  if (text.find(':') == std::string::npos) {
    // The zero times are placeholders: with one interval, Depth and Time use its velocity alone.
    VelocityInterval all{0, 0, 0};
    if (!ParseVelocity(text, all.velocity, error)) return false;
    intervals.push_back(all);
  } else {
    std::size_t start = 0;
    // With <=, the empty item after a trailing comma is still examined and refused; after the last
    // item `start` is size + 1, which ends the loop.
    while (start <= text.size()) {
      const std::size_t comma = std::min(text.find(',', start), text.size());
      const std::string item = text.substr(start, comma - start);
      start = comma + 1;
      const std::size_t colon = item.find(':');
      // The dash between the times is the first one after the first digit,
      // so a negative start ("-5-20") reads as such.
      const std::size_t dash = colon == std::string::npos ? std::string::npos : item.find('-', 1);
      VelocityInterval interval;
      if (dash == std::string::npos || dash > colon || !ParseRealField(item.substr(0, dash), interval.from_ns) ||
          !ParseRealField(item.substr(dash + 1, colon - dash - 1), interval.to_ns)) {
        error = "\"" + item + "\" is not FROM-TO:VELOCITY (two-way times in ns, velocity in m/ns)";
        return false;
      }
      if (!ParseVelocity(item.substr(colon + 1), interval.velocity, error)) return false;
      if (!(interval.to_ns > interval.from_ns)) {
        error = "the interval \"" + item + "\" must end after it starts";
        return false;
      }
      // Exact comparison is enough, since the same number written twice parses to the same value.
      if (!intervals.empty() && interval.from_ns != intervals.back().to_ns) {
        error = StringPrintf("the interval \"%s\" must start where the one before it ends (%g ns): intervals may "
                             "neither overlap nor leave a gap",
                             item.c_str(), intervals.back().to_ns);
        return false;
      }
      intervals.push_back(interval);
    }
  }
  // Reached only when the whole text is good, so a failed Parse leaves the earlier model in place.
  text_ = text;
  intervals_ = std::move(intervals);
  return true;
}

double VelocityModel::Depth(double ns) const {
  if (intervals_.empty()) return 0;
  if (intervals_.size() == 1) return intervals_[0].velocity * ns / 2;
  // Depth of the first interval's start, then interval by interval; the
  // outer intervals reach on beyond their ends.
  double depth = intervals_[0].velocity * intervals_[0].from_ns / 2;
  // For "0-20:0.1,20-50:0.08" and 30 ns, the first interval adds 1 m and the second 0.08 * 10 / 2
  // = 0.4 m, giving 1.4 m.
  for (std::size_t i = 0; i < intervals_.size(); ++i) {
    const VelocityInterval& in = intervals_[i];
    const bool first = i == 0, last = i + 1 == intervals_.size();
    if ((ns <= in.to_ns || last) && (ns >= in.from_ns || first)) {
      return depth + in.velocity * (ns - in.from_ns) / 2;
    }
    depth += in.velocity * (in.to_ns - in.from_ns) / 2;
  }
  return depth;
}

double VelocityModel::Time(double metres) const {
  if (intervals_.empty()) return 0;
  if (intervals_.size() == 1) return 2 * metres / intervals_[0].velocity;
  double depth = intervals_[0].velocity * intervals_[0].from_ns / 2;
  for (std::size_t i = 0; i < intervals_.size(); ++i) {
    const VelocityInterval& in = intervals_[i];
    const double bottom = depth + in.velocity * (in.to_ns - in.from_ns) / 2;
    // Inverse of Depth: 1.4 m in that example lies 0.4 m into the second interval, so 20 + 2 * 0.4
    // / 0.08 = 30 ns. The last interval takes whatever lies deeper.
    if (metres <= bottom || i + 1 == intervals_.size()) return in.from_ns + 2 * (metres - depth) / in.velocity;
    depth = bottom;
  }
  return 0;
}

}  // namespace karvel
