// Processing chains: radar processing steps run in order over each profile
// before it is sliced, written as the text "STEP STEP ..." where a step is
// its name, or "name:param=value,param=value" (times in ns, frequencies in
// MHz), e.g. "dewow:window=10 timezero:at=auto bandpass:low=50,high=300
// envelope equalise".
//
// A chain is checked when it is built (every parameter against its range)
// and again against each profile (windows of at least two samples, the
// Nyquist frequency, a header time zero, trace positions) before any of it
// runs; both return "" or the fault, naming the step, the parameter and the
// allowed range.
//
// Outcomes in core/processing: a fault is the text above ("" when none),
// since it names the figures the user gave; the tie fit returns a scoped
// TieFitStatus whose text Message gives.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/processing/profile.h"

namespace karvel {

// A step's parameter as the user sees it, for messages and the forms.
struct ParameterInfo {
  const char* name;
  const char* unit;     // "ns", "MHz", "m/ns", "1/ns", "traces" or ""
  const char* allowed;  // the values it takes, as told in messages
  const char* initial;  // a sensible first value for a form, "" for none
  bool required;
};

struct StepInfo {
  const char* name;
  const char* purpose;  // one line
  std::vector<ParameterInfo> parameters;
};

// Every step, in the order the forms list them.
const std::vector<StepInfo>& ProcessingSteps();
// The step named `name`, or null.
const StepInfo* FindProcessingStep(std::string_view name);

class ProcessingStep;
class EqualiseStep;

class ProcessingChain {
 public:
  // Builds `chain` from `text` (blank: no steps); returns "" or the first
  // fault. `chain` is left untouched on a fault.
  static std::string Parse(std::string_view text, ProcessingChain& chain);

  bool Empty() const { return steps_.empty(); }
  // The chain in its text form, each number printed with "%g".
  std::string Describe() const;
  // Whether the chain moves time zero to the first sample.
  bool ShiftsTimeZero() const;
  // Whether the chain levels profiles against the survey (equalise), which
  // needs SurveyLevel of every profile first.
  bool NeedsSurveyLevel() const { return equalise_ != nullptr; }
  // Whether equalise levels crossing lines against each other (ties=yes).
  bool TiesLines() const;

  // "" when every step can run on `profile`, otherwise why not.
  std::string Check(const Profile& profile) const;
  // Runs the steps before equalise on `profile` and returns its RMS in
  // equalise's window (0 without equalise), and each trace's mean square
  // there in `traceMeanSquares` when given; nullopt when storage ran out.
  std::optional<double> SurveyLevel(Profile& profile, const ParallelRunner& run,
                                    std::vector<double>* traceMeanSquares = nullptr) const;
  // Runs every step on `profile`; equalise scales it to `surveyLevel` (the
  // median of the profiles' SurveyLevel). False when storage ran out, with
  // the profile half processed.
  bool Apply(Profile& profile, const ParallelRunner& run, double surveyLevel = 0) const;
  // Runs every step on `profile`; equalise multiplies it by `gain` (its
  // line's tie-levelling gain).
  bool ApplyGain(Profile& profile, const ParallelRunner& run, double gain) const;

 private:
  // Runs the steps before `end`, `level` in equalise's place.
  bool ApplySteps(Profile& profile, const ParallelRunner& run, std::size_t end,
                  const std::function<void(Profile&)>& level) const;

  std::vector<std::shared_ptr<const ProcessingStep>> steps_;
  std::shared_ptr<const EqualiseStep> equalise_;
  std::size_t equaliseAt_ = 0;
};

// The median of `levels` (the mean of the middle two for an even count),
// skipping zeros; 0 when none is above 0.
double MedianLevel(std::vector<double> levels);

}  // namespace karvel
