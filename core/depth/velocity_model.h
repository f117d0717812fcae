// The radar wave's velocity in the ground, which turns two-way times into
// depths below time zero (d = v·t/2). Written as a slice job writes it: one
// velocity for every time ("0.1", m/ns), or a velocity per interval of
// two-way time ("0-20:0.12,20-60:0.10", ns), the intervals in order and
// meeting end to end. Times before the first interval take its velocity,
// times after the last take the last one's.
//
// Outcomes in core/depth: Parse refuses a text with the reason, naming the
// interval at fault, for the job file's message.
#pragma once

#include <string>
#include <vector>

namespace karvel {

// Faster than this, no wave travels in the ground (light in air is 0.2998 m/ns).
inline constexpr double kMaxGroundVelocity = 0.3;

struct VelocityInterval {
  double from_ns = 0;
  double to_ns = 0;
  double velocity = 0;  // m/ns
};

class VelocityModel {
 public:
  // False, with the reason in `error`, for a text that is not a velocity
  // model: a velocity not above 0 or above kMaxGroundVelocity, an interval
  // whose end is not after its start, intervals that overlap or leave a gap.
  bool Parse(const std::string& text, std::string& error);

  bool Empty() const { return intervals_.empty(); }
  bool Constant() const { return intervals_.size() == 1; }
  double FirstVelocity() const { return intervals_.empty() ? 0 : intervals_.front().velocity; }
  // The model as the job gave it, for reports.
  const std::string& Text() const { return text_; }

  // Depth (m below time zero) of two-way time `ns`; negative before time zero.
  double Depth(double ns) const;
  // Two-way time (ns) of depth `metres`: the inverse of Depth.
  double Time(double metres) const;

 private:
  std::string text_;
  std::vector<VelocityInterval> intervals_;
};

}  // namespace karvel
