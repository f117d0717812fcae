// The steps of a processing chain (see processing_chain.h): one class per
// step, its parameters read and checked by its maker.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/processing/processing_chain.h"

namespace karvel {

class ProcessingStep {
 public:
  virtual ~ProcessingStep() = default;
  // The step as chain text ("dewow:window=10").
  virtual std::string Describe() const = 0;
  // "" when the step can run on `profile`, otherwise why not.
  virtual std::string Check(const Profile&) const { return ""; }
  // False when storage ran out.
  virtual bool Apply(Profile& profile, const ParallelRunner& run) const = 0;
  virtual bool ShiftsTimeZero() const { return false; }
};

// The parameters given to one step, read against its StepInfo. The first
// fault met is kept in `error`.
class StepParameters {
 public:
  StepParameters(const StepInfo& info, std::map<std::string, std::string> given)
      : info_(info), given_(std::move(given)) {}

  // The number given for `name` within [low, high] (above low when
  // `aboveLow`), or `fallback` when it is not given; nullopt (and `error`
  // set) when it is missing without a fallback, not a number or out of range.
  std::optional<double> Number(const char* name, double low, double high, bool aboveLow,
                               std::optional<double> fallback = std::nullopt);
  // The text given for `name`, or null.
  const std::string* Text(const char* name) const;
  bool Given(const char* name) const { return Text(name) != nullptr; }
  // Records "step: name must be <allowed>, not "value"" as the fault.
  void Refuse(const char* name);
  // Records "step: what" as the fault.
  void Fail(const std::string& what);
  const std::string& Step() const { return step_; }

  std::string error;

 private:
  const ParameterInfo* Info(const char* name) const;

  const StepInfo& info_;
  std::map<std::string, std::string> given_;
  std::string step_ = info_.name;
};

using StepMaker = std::unique_ptr<ProcessingStep> (*)(StepParameters&);

std::unique_ptr<ProcessingStep> MakeDcStep(StepParameters& parameters);
std::unique_ptr<ProcessingStep> MakeDewowStep(StepParameters& parameters);
std::unique_ptr<ProcessingStep> MakeTimeZeroStep(StepParameters& parameters);
std::unique_ptr<ProcessingStep> MakeGainStep(StepParameters& parameters);
std::unique_ptr<ProcessingStep> MakeBandpassStep(StepParameters& parameters);
std::unique_ptr<ProcessingStep> MakeEnvelopeStep(StepParameters& parameters);
std::unique_ptr<ProcessingStep> MakeBackgroundStep(StepParameters& parameters);
std::unique_ptr<ProcessingStep> MakeEqualiseStep(StepParameters& parameters);
std::unique_ptr<ProcessingStep> MakeMigrateStep(StepParameters& parameters);

// A time window of a trace, from `from` ns to `to` ns (the end when not
// given), as dc and equalise take it.
struct TimeWindow {
  double from = 0;
  std::optional<double> to;

  // Reads "from" and "to" of `parameters`; false on a fault.
  bool Read(StepParameters& parameters);
  // ":from=F,to=T" for what was given, "" for the whole trace.
  std::string Describe() const;
  // The first and one-past-last sample of the window on `profile`; empty
  // when it holds no sample.
  std::pair<int, int> Samples(const Profile& profile) const;
  // "" or why the window holds no sample of `profile`.
  std::string Check(const std::string& step, const Profile& profile) const;
};

// equalise: the profile scaled so its RMS in the window is the survey's;
// with `ties`, scaled by the gain tie levelling fitted for its line.
class EqualiseStep : public ProcessingStep {
 public:
  EqualiseStep(TimeWindow window, bool ties) : window_(window), ties_(ties) {}
  std::string Describe() const override;
  std::string Check(const Profile& profile) const override;
  bool Apply(Profile&, const ParallelRunner&) const override { return true; }
  bool Ties() const { return ties_; }
  // RMS of the profile's samples in the window.
  double Level(const Profile& profile) const;
  // Mean square of each trace's samples in the window, trace by trace.
  void TraceMeanSquares(const Profile& profile, std::vector<double>& squares) const;
  void ScaleTo(Profile& profile, double level) const;
  static void Scale(Profile& profile, float factor);

 private:
  TimeWindow window_;
  bool ties_;
};

// A window of `ns` ns as a sample count on `profile` (rounded).
long long WindowSamples(double ns, const Profile& profile);
// "" or why a window of `ns` ns is shorter than two samples of `profile`,
// for parameter `name` of `step`.
std::string CheckWindow(const std::string& step, const char* name, double ns, const Profile& profile);

// Runs body over chunks of [0, count) through `run`; false when a chunk
// ran out of storage (the others still run).
bool RunChunks(const ParallelRunner& run, std::size_t count, std::size_t grain,
               const std::function<void(std::size_t, std::size_t)>& body);

// `value` printed with "%g".
std::string FormatNumber(double value);

}  // namespace karvel
