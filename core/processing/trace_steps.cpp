// The steps that work on each trace by itself (dc, dewow, timezero, gain)
// and those over the whole profile in time (background, equalise).
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/processing/processing_step.h"

namespace karvel {
namespace {

// The steps that go trace by trace hand this to RunChunks as their grain; BackgroundStep goes row
// by row and gives its own.
constexpr std::size_t kTraceGrain = 16;

// Sums of `values` (squared when `squared`) from the start: entry i + 1
// holds values 0 .. i.
void PrefixSums(std::span<const float> values, std::vector<double>& sums, bool squared = false) {
  // One entry more than there are values, so the sum over from .. to - 1 is sums[to] - sums[from]
  // even when `to` is the size. Values 1, 2, 3 give 0, 1, 3, 6, and the last two sum to 6 - 1 = 5.
  sums.resize(values.size() + 1);
  sums[0] = 0;
  // Widened to double before the multiplication, so squaring a large float neither overflows nor
  // loses digits.
  for (std::size_t i = 0; i < values.size(); ++i) sums[i + 1] = sums[i] + (squared ? double{values[i]} * values[i] : values[i]);
}

// The centred window of `half` samples either side of i, within the trace.
std::pair<std::size_t, std::size_t> Around(std::size_t i, std::size_t half, std::size_t size) {
  // The end is exclusive. Testing i > half first keeps the unsigned subtraction from wrapping
  // below zero. With size 10 and half 2, i = 0 gives {0, 3}, i = 5 gives {3, 8} and i = 9 gives
  // {7, 10}. For i below size the window holds at least sample i, so callers can divide by its
  // length.
  return {i > half ? i - half : 0, std::min(size, i + half + 1)};
}

// Takes the mean of the samples inside the time window and subtracts it from the whole trace,
// samples outside the window included.
class DcStep : public ProcessingStep {
 public:
  explicit DcStep(TimeWindow window) : window_(window) {}
  std::string Describe() const override { return "dc" + window_.Describe(); }
  std::string Check(const Profile& profile) const override { return window_.Check("dc", profile); }
  bool Apply(Profile& profile, const ParallelRunner& run) const override {
    // Plain names, not a structured binding: the lambda below captures them.
    const std::pair<int, int> samples = window_.Samples(profile);
    const int begin = samples.first, end = samples.second;
    return RunChunks(run, static_cast<std::size_t>(profile.traces), kTraceGrain, [&](std::size_t first, std::size_t last) {
      for (std::size_t t = first; t < last; ++t) {
        std::span<float> trace = profile.Trace(static_cast<int>(t));
        double sum = 0;
        for (int i = begin; i < end; ++i) sum += trace[static_cast<std::size_t>(i)];
        // Summed in double and narrowed once at the end. The division needs a window of at least
        // one sample.
        const auto mean = static_cast<float>(sum / (end - begin));
        for (float& value : trace) value -= mean;
      }
    });
  }

 private:
  TimeWindow window_;
};

// Subtracts a running mean from each trace, which removes slow drift and keeps what changes faster
// than the window. The prefix sums make each mean one subtraction, so the cost does not grow with
// the window's length.
class DewowStep : public ProcessingStep {
 public:
  explicit DewowStep(double window) : window_(window) {}
  std::string Describe() const override { return "dewow:window=" + FormatNumber(window_); }
  std::string Check(const Profile& profile) const override { return CheckWindow("dewow", "window", window_, profile); }
  bool Apply(Profile& profile, const ParallelRunner& run) const override {
    // The window spans 2 * half + 1 samples, so 10 and 11 samples both give half 5 and a span of
    // 11. With half 0 each sample would be its own mean and the trace would turn to zeros.
    const auto half = static_cast<std::size_t>(WindowSamples(window_, profile) / 2);
    return RunChunks(run, static_cast<std::size_t>(profile.traces), kTraceGrain, [&](std::size_t first, std::size_t last) {
      // Declared inside the chunk function, so chunks share no scratch memory, while the traces of
      // one chunk reuse the allocation.
      std::vector<double> sums;
      for (std::size_t t = first; t < last; ++t) {
        std::span<float> trace = profile.Trace(static_cast<int>(t));
        // Must come before the loop that overwrites the trace: the means are then of the original
        // samples, not of ones already corrected.
        PrefixSums(trace, sums);
        for (std::size_t i = 0; i < trace.size(); ++i) {
          const auto [from, to] = Around(i, half, trace.size());
          // Divides by the window's actual length, which is shorter near both ends of the trace.
          trace[i] = static_cast<float>(trace[i] - (sums[to] - sums[from]) / static_cast<double>(to - from));
        }
      }
    });
  }

 private:
  double window_;
};

// Moves every trace towards its start so that time zero becomes the first sample. The header and
// time modes use one shift for the whole profile, the auto mode finds one for each trace.
class TimeZeroStep : public ProcessingStep {
 public:
  enum class Mode { kHeader, kAuto, kTime };
  TimeZeroStep(Mode mode, double at, std::optional<double> threshold) : mode_(mode), at_(at), threshold_(threshold) {}

  std::string Describe() const override {
    switch (mode_) {
      case Mode::kHeader: return "timezero:at=header";
      case Mode::kAuto: return "timezero:at=auto" + (threshold_ ? ",threshold=" + FormatNumber(*threshold_) : "");
      case Mode::kTime: break;
    }
    return "timezero:at=" + FormatNumber(at_);
  }
  std::string Check(const Profile& profile) const override {
    // Refusing this here means that the fallback to 0 in Apply does not quietly stand in for a
    // missing header value.
    if (mode_ == Mode::kHeader && !profile.header_time_zero_ns) {
      return "timezero: at=header needs the time zero of the file's header, and this file gives none (use at=auto "
             "or a time in ns)";
    }
    return "";
  }
  bool ShiftsTimeZero() const override { return true; }
  bool Apply(Profile& profile, const ParallelRunner& run) const override {
    const double dt = profile.ns_per_sample;
    const double fixed = mode_ == Mode::kHeader ? profile.header_time_zero_ns.value_or(0) : at_;
    // Bounded before rounding so the result fits a long long; a negative time gives no shift. For
    // example, 10.3 ns at 0.5 ns a sample is 20.6, a shift of 21 samples.
    const long long fixedShift = std::llround(std::clamp(fixed / dt, 0.0, 1e12));
    // The default for at=auto without a threshold: a fifth of the trace's largest magnitude.
    // Describe leaves it out unless it was given.
    const double threshold = threshold_.value_or(0.2);
    return RunChunks(run, static_cast<std::size_t>(profile.traces), kTraceGrain, [&](std::size_t first, std::size_t last) {
      for (std::size_t t = first; t < last; ++t) {
        std::span<float> trace = profile.Trace(static_cast<int>(t));
        const auto size = static_cast<long long>(trace.size());
        // Limited to the trace's length, so the iterators below stay in range and a time past the
        // end clears the trace.
        const long long shift = std::min(size, mode_ == Mode::kAuto ? FirstBreak(trace, threshold) : fixedShift);
        // Copying front to back suits a move towards the start, as each sample is read before it
        // is overwritten. With shift 3 in a trace of 8, samples 3 .. 7 land at 0 .. 4 and the last
        // three become 0.
        std::copy(trace.begin() + shift, trace.end(), trace.begin());
        std::fill(trace.end() - shift, trace.end(), 0.0f);
      }
    });
  }

 private:
  // The first sample whose magnitude reaches `threshold` of the trace's
  // largest, moved back over its half-wave to the preceding zero crossing:
  // the last sample before the half-wave (zero or of the other sign). The
  // walk back stops where the magnitude stops falling, so a long stretch of
  // one sign ahead of the arrival (a filter's halo) does not move it.
  static long long FirstBreak(std::span<const float> trace, double threshold) {
    float peak = 0;
    for (float value : trace) peak = std::max(peak, std::fabs(value));
    // A trace of zeros has no arrival and stays where it is.
    if (!(peak > 0)) return 0;
    std::size_t at = 0;
    while (at < trace.size() && !(std::fabs(trace[at]) >= threshold * peak)) ++at;
    // With a threshold of at most 1 the largest sample itself ends the search, so this covers a
    // threshold that no sample reaches.
    if (at == trace.size()) return 0;
    const bool positive = trace[at] > 0;
    // For 0, -1, 1, 4, 10, 3 and threshold 0.2 the limit is 2, first reached by the 4 at index 3.
    // The walk goes back to the 1 at index 2, stops at the -1, and the result is index 1.
    while (at > 0 && trace[at - 1] != 0 && (trace[at - 1] > 0) == positive &&
           std::fabs(trace[at - 1]) < std::fabs(trace[at])) {
      --at;
    }
    return static_cast<long long>(at > 0 ? at - 1 : 0);
  }

  Mode mode_;
  double at_;
  std::optional<double> threshold_;
};

// Raises weak late echoes either by a fixed function of time, the same for all traces, or by the
// local level of each trace (agc).
class GainStep : public ProcessingStep {
 public:
  enum class Type { kPower, kSec, kAgc };
  GainStep(Type type, double exponent, double alpha, double window)
      : type_(type), exponent_(exponent), alpha_(alpha), window_(window) {}

  std::string Describe() const override {
    switch (type_) {
      case Type::kPower: return "gain:type=power,exponent=" + FormatNumber(exponent_);
      case Type::kSec:
        return "gain:type=sec,alpha=" + FormatNumber(alpha_) + ",exponent=" + FormatNumber(exponent_);
      case Type::kAgc: break;
    }
    return "gain:type=agc,window=" + FormatNumber(window_);
  }
  std::string Check(const Profile& profile) const override {
    return type_ == Type::kAgc ? CheckWindow("gain", "window", window_, profile) : "";
  }
  bool Apply(Profile& profile, const ParallelRunner& run) const override {
    if (type_ == Type::kAgc) return ApplyAgc(profile, run);
    // The same factor for every trace: t^P, times e^(A t) for sec.
    std::vector<float> factor(static_cast<std::size_t>(profile.samples));
    for (std::size_t i = 0; i < factor.size(); ++i) {
      // Time counts from the first sample, so a positive exponent makes that sample 0, while
      // exponent 0 leaves its power factor at 1. With exponent 2 and 0.5 ns a sample, sample 4
      // lies at 2 ns and is multiplied by 4.
      const double t = static_cast<double>(i) * profile.ns_per_sample;
      factor[i] = static_cast<float>(std::pow(t, exponent_) * (type_ == Type::kSec ? std::exp(alpha_ * t) : 1.0));
    }
    return RunChunks(run, static_cast<std::size_t>(profile.traces), kTraceGrain, [&](std::size_t first, std::size_t last) {
      for (std::size_t t = first; t < last; ++t) {
        std::span<float> trace = profile.Trace(static_cast<int>(t));
        for (std::size_t i = 0; i < trace.size(); ++i) trace[i] *= factor[i];
      }
    });
  }

 private:
  // Each sample divided by the RMS of the centred window around it. The
  // divisor is at least a hundredth of the profile's RMS, so a quiet part of
  // a trace is raised at most a hundredfold and silence stays silence.
  bool ApplyAgc(Profile& profile, const ParallelRunner& run) const {
    double squares = 0;
    for (float value : profile.values) squares += double{value} * value;
    // Measured over the whole profile before any chunk changes a value, so the limit is the same
    // for every trace.
    const double floor = 0.01 * std::sqrt(squares / static_cast<double>(profile.values.size()));
    // The negated comparison also catches the NaN that an empty profile gives (0 / 0). Such a
    // profile, or one of zeros, is left as it is.
    if (!(floor > 0)) return true;
    const auto half = static_cast<std::size_t>(WindowSamples(window_, profile) / 2);
    return RunChunks(run, static_cast<std::size_t>(profile.traces), kTraceGrain, [&](std::size_t first, std::size_t last) {
      std::vector<double> powers;
      for (std::size_t t = first; t < last; ++t) {
        std::span<float> trace = profile.Trace(static_cast<int>(t));
        // Squares are summed before the trace is overwritten, so later windows do not see samples
        // that are already scaled.
        PrefixSums(trace, powers, true);
        for (std::size_t i = 0; i < trace.size(); ++i) {
          const auto [from, to] = Around(i, half, trace.size());
          const double rms = std::sqrt(std::max(0.0, powers[to] - powers[from]) / static_cast<double>(to - from));
          // With a profile RMS of 50 the floor is 0.5, so a sample of 0.1 in a window of RMS 0.1
          // becomes 0.2 and not 1.
          trace[i] = static_cast<float>(trace[i] / std::max(rms, floor));
        }
      }
    });
  }

  Type type_;
  double exponent_;
  double alpha_;
  double window_;
};

// Subtracts from each sample the mean of its row, the samples at the same time in neighbouring
// traces. This removes horizontal bands that run through many traces. A window of 0 stands for the
// whole profile.
class BackgroundStep : public ProcessingStep {
 public:
  explicit BackgroundStep(int window) : window_(window) {}
  std::string Describe() const override {
    return window_ == 0 ? "background" : "background:window=" + std::to_string(window_);
  }
  // Each sample row at a time: the mean over the profile's traces, or over
  // the `window_` traces centred on each.
  bool Apply(Profile& profile, const ParallelRunner& run) const override {
    const auto traces = static_cast<std::size_t>(profile.traces);
    const auto samples = static_cast<std::size_t>(profile.samples);
    // Chunks are ranges of sample rows, not of traces, so no two of them write the same value.
    return RunChunks(run, samples, 64, [&](std::size_t first, std::size_t last) {
      std::vector<float> row(traces);
      std::vector<double> sums;
      for (std::size_t d = first; d < last; ++d) {
        // Values are stored trace after trace, so one row is read with a stride of `samples`. The
        // copy also keeps the original values for the subtraction below, which writes into the
        // profile.
        for (std::size_t t = 0; t < traces; ++t) row[t] = profile.values[t * samples + d];
        PrefixSums(row, sums);
        for (std::size_t t = 0; t < traces; ++t) {
          // An even window takes in one trace more: 4 and 5 both give half 2 and span 5 traces
          // away from the ends.
          const auto [from, to] = window_ == 0 ? std::pair<std::size_t, std::size_t>{0, traces}
                                               : Around(t, static_cast<std::size_t>(window_) / 2, traces);
          profile.values[t * samples + d] =
              static_cast<float>(row[t] - (sums[to] - sums[from]) / static_cast<double>(to - from));
        }
      }
    });
  }

 private:
  int window_;
};

}  // namespace

std::string EqualiseStep::Describe() const {
  const std::string window = window_.Describe();
  if (!ties_) return "equalise" + window;
  // The ties part needs a colon when the window's text is empty, giving "equalise:ties=yes", and a
  // comma after it otherwise.
  return "equalise" + (window.empty() ? std::string(":") : window + ",") + "ties=yes";
}

std::string EqualiseStep::Check(const Profile& profile) const { return window_.Check("equalise", profile); }

// The RMS over the window of all traces together; a profile without traces or an empty window
// gives 0 instead of a division by zero.
double EqualiseStep::Level(const Profile& profile) const {
  const auto [begin, end] = window_.Samples(profile);
  double squares = 0;
  for (int t = 0; t < profile.traces; ++t) {
    std::span<const float> trace = profile.Trace(t);
    for (int i = begin; i < end; ++i) squares += double{trace[static_cast<std::size_t>(i)]} * trace[static_cast<std::size_t>(i)];
  }
  const double count = static_cast<double>(end - begin) * profile.traces;
  return count > 0 ? std::sqrt(squares / count) : 0;
}

// Replaces `squares` with one mean square a trace, in trace order and without the root. All traces
// share the same window, so the average of these entries is the square of Level. An empty window
// leaves zeros.
void EqualiseStep::TraceMeanSquares(const Profile& profile, std::vector<double>& squares) const {
  const auto [begin, end] = window_.Samples(profile);
  squares.assign(static_cast<std::size_t>(profile.traces), 0.0);
  if (end <= begin) return;
  for (int t = 0; t < profile.traces; ++t) {
    std::span<const float> trace = profile.Trace(t);
    double sum = 0;
    for (int i = begin; i < end; ++i) sum += double{trace[static_cast<std::size_t>(i)]} * trace[static_cast<std::size_t>(i)];
    squares[static_cast<std::size_t>(t)] = sum / (end - begin);
  }
}

// The level is measured in the window, but the factor applies to every sample. From 20 to a level
// of 50 the factor is 2.5. A silent window or a level that is not positive leaves the profile
// unchanged.
void EqualiseStep::ScaleTo(Profile& profile, double level) const {
  const double own = Level(profile);
  if (!(own > 0) || !(level > 0)) return;
  Scale(profile, static_cast<float>(level / own));
}

void EqualiseStep::Scale(Profile& profile, float factor) {
  for (float& value : profile.values) value *= factor;
}

// The Make functions share one contract: nullptr when a parameter is not accepted, otherwise a
// step that the caller owns. Limits that depend on a profile are left to the step's Check.
std::unique_ptr<ProcessingStep> MakeDcStep(StepParameters& parameters) {
  TimeWindow window;
  if (!window.Read(parameters)) return nullptr;
  return std::make_unique<DcStep>(window);
}

std::unique_ptr<ProcessingStep> MakeEqualiseStep(StepParameters& parameters) {
  TimeWindow window;
  if (!window.Read(parameters)) return nullptr;
  const std::string* ties = parameters.Text("ties");
  if (ties && *ties != "yes" && *ties != "no") {
    parameters.Refuse("ties");
    return nullptr;
  }
  // A missing `ties` counts as "no".
  return std::make_unique<EqualiseStep>(window, ties && *ties == "yes");
}

std::unique_ptr<ProcessingStep> MakeDewowStep(StepParameters& parameters) {
  const std::optional<double> window = parameters.Number("window", 0, 1e9, true);
  if (!window) return nullptr;
  return std::make_unique<DewowStep>(*window);
}

std::unique_ptr<ProcessingStep> MakeTimeZeroStep(StepParameters& parameters) {
  const std::string* at = parameters.Text("at");
  if (!at) {
    parameters.Number("at", 0, 0, false);  // reports it missing
    return nullptr;
  }
  std::optional<double> threshold;
  if (parameters.Given("threshold")) {
    // Refused rather than ignored, so the header and time modes below receive an empty threshold.
    if (*at != "auto") {
      parameters.Fail("threshold is only taken with at=auto");
      return nullptr;
    }
    threshold = parameters.Number("threshold", 0, 1, true);
    if (!threshold) return nullptr;
  }
  if (*at == "header") return std::make_unique<TimeZeroStep>(TimeZeroStep::Mode::kHeader, 0, threshold);
  if (*at == "auto") return std::make_unique<TimeZeroStep>(TimeZeroStep::Mode::kAuto, 0, threshold);
  // Any text other than the two keywords is read again as a time in ns.
  const std::optional<double> time = parameters.Number("at", 0, 1e9, false);
  if (!time) return nullptr;
  return std::make_unique<TimeZeroStep>(TimeZeroStep::Mode::kTime, *time, threshold);
}

std::unique_ptr<ProcessingStep> MakeGainStep(StepParameters& parameters) {
  const std::string* type = parameters.Text("type");
  if (!type || (*type != "power" && *type != "sec" && *type != "agc")) {
    if (type) parameters.Refuse("type");
    else parameters.Number("type", 0, 0, false);  // reports it missing
    return nullptr;
  }
  // Each type takes only its own parameters.
  const auto only = [&](std::initializer_list<const char*> taken) {
    for (const char* name : {"exponent", "alpha", "window"}) {
      // Wrapping the name in a string_view makes the search compare text, not the addresses of two
      // literals.
      if (parameters.Given(name) && std::find(taken.begin(), taken.end(), std::string_view(name)) == taken.end()) {
        parameters.Fail(std::string(name) + " is not taken with type=" + *type);
        return false;
      }
    }
    return true;
  };
  if (*type == "agc") {
    // Checked before its own parameters are read, so a stray one is refused even when the rest is
    // right.
    if (!only({"window"})) return nullptr;
    const std::optional<double> window = parameters.Number("window", 0, 1e9, true);
    if (!window) return nullptr;
    return std::make_unique<GainStep>(GainStep::Type::kAgc, 0, 0, *window);
  }
  if (*type == "power") {
    if (!only({"exponent"})) return nullptr;
    const std::optional<double> exponent = parameters.Number("exponent", 0, 4, false);
    if (!exponent) return nullptr;
    return std::make_unique<GainStep>(GainStep::Type::kPower, *exponent, 0, 0);
  }
  if (!only({"alpha", "exponent"})) return nullptr;
  const std::optional<double> alpha = parameters.Number("alpha", 0, 1, false);
  if (!alpha) return nullptr;
  const std::optional<double> exponent = parameters.Number("exponent", 0, 4, false, 0.0);
  if (!exponent) return nullptr;
  // Only "sec" is left here. The constructor takes the exponent before alpha; both are doubles, so
  // swapping them would still compile.
  return std::make_unique<GainStep>(GainStep::Type::kSec, *exponent, *alpha, 0);
}

std::unique_ptr<ProcessingStep> MakeBackgroundStep(StepParameters& parameters) {
  const std::optional<double> window = parameters.Number("window", 0, 100000, false, 0.0);
  if (!window) return nullptr;
  // A window of one trace would subtract each trace from itself and leave zeros. Whole numbers
  // within this range also convert to int exactly.
  if (*window != std::floor(*window) || *window == 1) {
    parameters.Refuse("window");
    return nullptr;
  }
  return std::make_unique<BackgroundStep>(static_cast<int>(*window));
}

}  // namespace karvel
