/*
 * Turns a text such as "dewow:window=10 migrate:velocity=0.1" into a chain of steps and runs it
 * over profiles. Parse looks each word up in one static table and lets that entry's maker read its
 * parameters through StepParameters; Check then tests a profile before Apply changes it. Equalise
 * needs the whole survey, so it takes two passes: SurveyLevel runs the steps before it and
 * measures, and Apply runs the full chain with the level agreed on. The helpers at the end give
 * the steps time windows, parallel chunks and number texts.
 */
#include "core/processing/processing_chain.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <new>

#include "core/formats/text/string_printf.h"
#include "core/processing/processing_step.h"

namespace karvel {
namespace {

// Ties what users are told about a step to the function that builds it.
struct StepEntry {
  StepInfo info;
  StepMaker make;
};

// Parsing, fault messages and ProcessingSteps all draw on this table, in this order. The limits
// here are words for the user; the makers enforce them in code, as MakeMigrateStep does with 0 to
// 0.3 for velocity, so both places must change together.
const std::vector<StepEntry>& Entries() {
  static const std::vector<StepEntry> entries = {
      {{"dc",
        "subtract each trace's mean",
        {{"from", "ns", "0 ns or more", "", false}, {"to", "ns", "above from", "", false}}},
       MakeDcStep},
      {{"dewow", "subtract a centred running mean", {{"window", "ns", "above 0 ns, at least two samples", "10", true}}},
       MakeDewowStep},
      {{"timezero",
        "move time zero to the first sample",
        {{"at", "ns", "header, auto or a time of 0 ns or more", "auto", true},
         {"threshold", "", "above 0 and at most 1", "", false}}},
       MakeTimeZeroStep},
      {{"gain",
        "amplify later samples",
        {{"type", "", "power, sec or agc", "power", true},
         {"exponent", "", "0 to 4", "1", false},
         {"alpha", "1/ns", "0 to 1 1/ns", "", false},
         {"window", "ns", "above 0 ns, at least two samples", "", false}}},
       MakeGainStep},
      {{"bandpass",
        "zero-phase band-pass filter",
        {{"low", "MHz", "above 0 MHz", "50", true}, {"high", "MHz", "above low, below the Nyquist frequency", "300", true}}},
       MakeBandpassStep},
      {{"envelope", "magnitude of the analytic signal", {}}, MakeEnvelopeStep},
      {{"background",
        "subtract the mean trace",
        {{"window", "traces", "0 (the whole profile) or 2 to 100000 traces", "", false}}},
       MakeBackgroundStep},
      {{"equalise",
        "scale each profile to the survey's median RMS",
        {{"from", "ns", "0 ns or more", "", false},
         {"to", "ns", "above from", "", false},
         {"ties", "", "yes or no", "", false}}},
       MakeEqualiseStep},
      {{"migrate", "constant-velocity f-k migration", {{"velocity", "m/ns", "above 0 and at most 0.3 m/ns", "0.1", true}}},
       MakeMigrateStep},
  };
  return entries;
}

// The match is exact, case included. The pointer stays valid because the table is a static that
// never changes.
const StepEntry* FindEntry(std::string_view name) {
  for (const StepEntry& entry : Entries())
    if (name == entry.info.name) return &entry;
  return nullptr;
}

std::string StepNames() {
  std::string names;
  for (const StepEntry& entry : Entries()) names += (names.empty() ? "" : ", ") + std::string(entry.info.name);
  return names;
}

std::string ParameterNames(const StepInfo& info) {
  if (info.parameters.empty()) return std::string(info.name) + " takes no parameters";
  std::string names;
  for (const ParameterInfo& parameter : info.parameters) names += (names.empty() ? "" : ", ") + std::string(parameter.name);
  return std::string(info.name) + " takes " + names;
}

// One step of the text: "name" or "name:key=value,key=value".
std::string ParseStep(std::string_view word, std::shared_ptr<const ProcessingStep>& step) {
  // Without a colon `colon` is npos, and substr then takes the whole word as the name.
  const std::size_t colon = word.find(':');
  const std::string name(word.substr(0, colon));
  const StepEntry* entry = FindEntry(name);
  if (!entry) return "unknown step \"" + name + "\" (the steps are " + StepNames() + ")";
  std::map<std::string, std::string> given;
  if (colon != std::string_view::npos) {
    // Each round takes the text up to the next comma. "dc:" and a trailing comma both leave an
    // empty pair, which is refused for want of an "=".
    std::string_view rest = word.substr(colon + 1);
    while (true) {
      const std::size_t comma = rest.find(',');
      const std::string_view pair = rest.substr(0, comma);
      // The first "=" splits the pair, so a value may be empty or contain another "="; judging it
      // is left to the maker.
      const std::size_t equals = pair.find('=');
      if (equals == std::string_view::npos || equals == 0) {
        return name + ": expected parameter=value, not \"" + std::string(pair) + "\"";
      }
      const std::string key(pair.substr(0, equals));
      const bool known = std::any_of(entry->info.parameters.begin(), entry->info.parameters.end(),
                                     [&](const ParameterInfo& p) { return key == p.name; });
      if (!known) return name + ": unknown parameter \"" + key + "\" (" + ParameterNames(entry->info) + ")";
      // emplace does not overwrite, and its false result reveals the repeated key.
      if (!given.emplace(key, std::string(pair.substr(equals + 1))).second) return name + ": " + key + " is given twice";
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
    }
  }
  StepParameters parameters(entry->info, std::move(given));
  std::unique_ptr<ProcessingStep> made = entry->make(parameters);
  // A maker that returns null must have recorded an error: an empty string means success here, and
  // Parse would then store a null step.
  if (!parameters.error.empty() || !made) return parameters.error;
  step = std::move(made);
  return "";
}

}  // namespace

// The serial runner: the grain is ignored and the whole range goes to `body` in one call, or none
// when it is empty.
void RunInOrder(std::size_t count, std::size_t, const std::function<void(std::size_t, std::size_t)>& body) {
  if (count > 0) body(0, count);
}

// Copied from the table once, so references and the pointers from FindProcessingStep stay valid.
const std::vector<StepInfo>& ProcessingSteps() {
  static const std::vector<StepInfo> steps = [] {
    std::vector<StepInfo> infos;
    for (const StepEntry& entry : Entries()) infos.push_back(entry.info);
    return infos;
  }();
  return steps;
}

const StepInfo* FindProcessingStep(std::string_view name) {
  for (const StepInfo& info : ProcessingSteps())
    if (name == info.name) return &info;
  return nullptr;
}

// The result is built aside, so a fault leaves `chain` as it was. Blank text is valid and gives an
// empty chain.
std::string ProcessingChain::Parse(std::string_view text, ProcessingChain& chain) {
  ProcessingChain built;
  std::size_t at = 0;
  while (true) {
    at = text.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) break;
    // For the last word find_first_of gives npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find_first_of(" \t", at), text.size());
    std::shared_ptr<const ProcessingStep> step;
    if (std::string fault = ParseStep(text.substr(at, end - at), step); !fault.empty()) return fault;
    // The equalise step is also held under its own type, with the index it is about to take in
    // `steps_`. ApplySteps relies on that index, so it must be recorded before the push below.
    if (auto equalise = std::dynamic_pointer_cast<const EqualiseStep>(step)) {
      if (built.equalise_) return "equalise: given twice (the survey is levelled once)";
      built.equalise_ = equalise;
      built.equaliseAt_ = built.steps_.size();
    }
    built.steps_.push_back(std::move(step));
    at = end;
  }
  chain = std::move(built);
  return "";
}

std::string ProcessingChain::Describe() const {
  std::string text;
  for (const auto& step : steps_) text += (text.empty() ? "" : " ") + step->Describe();
  return text;
}

bool ProcessingChain::ShiftsTimeZero() const {
  return std::any_of(steps_.begin(), steps_.end(), [](const auto& step) { return step->ShiftsTimeZero(); });
}

// An empty chain accepts any profile. Otherwise every step is asked about the profile as it stands
// before processing, and the first fault is returned.
std::string ProcessingChain::Check(const Profile& profile) const {
  if (steps_.empty()) return "";
  // Written as a negation so that a NaN interval is refused too.
  if (profile.traces <= 0 || profile.samples < 2 || !(profile.ns_per_sample > 0)) {
    return "processing needs a profile of traces of two samples or more with a sample interval";
  }
  if (profile.values.size() != static_cast<std::size_t>(profile.traces) * static_cast<std::size_t>(profile.samples)) {
    return "processing: the profile's values do not match its traces and samples";
  }
  for (const auto& step : steps_)
    if (std::string fault = step->Check(profile); !fault.empty()) return fault;
  return "";
}

// Runs the steps before `end` in order and calls `level` in place of the equalise step. Steps work
// on the profile itself, so after false it may be partly processed.
bool ProcessingChain::ApplySteps(Profile& profile, const ParallelRunner& run, std::size_t end,
                                 const std::function<void(Profile&)>& level) const {
  try {  // plans and whole-profile buffers are made outside the chunks
    for (std::size_t i = 0; i < end && i < steps_.size(); ++i) {
      if (equalise_ && i == equaliseAt_) {
        level(profile);
      } else if (!steps_[i]->Apply(profile, run)) {
        return false;
      }
    }
  } catch (const std::bad_alloc&) {
    // Lack of memory is reported like a failed step; RunChunks does the same for its chunks.
    return false;
  }
  return true;
}

bool ProcessingChain::TiesLines() const { return equalise_ && equalise_->Ties(); }

// Leaves the profile processed up to the equalise step. Without such a step nothing runs and the
// level is 0, whereas nullopt means that a step failed.
std::optional<double> ProcessingChain::SurveyLevel(Profile& profile, const ParallelRunner& run,
                                                   std::vector<double>* traceMeanSquares) const {
  if (!equalise_) return 0.0;
  // The empty `level` is never called, because the loop ends just before the equalise step.
  if (!ApplySteps(profile, run, equaliseAt_, {})) return std::nullopt;
  if (traceMeanSquares) equalise_->TraceMeanSquares(profile, *traceMeanSquares);
  return equalise_->Level(profile);
}

// Starts from the first step again, so it needs the profile as read, not one that SurveyLevel has
// already processed.
bool ProcessingChain::Apply(Profile& profile, const ParallelRunner& run, double surveyLevel) const {
  return ApplySteps(profile, run, steps_.size(), [&](Profile& levelled) { equalise_->ScaleTo(levelled, surveyLevel); });
}

// Like Apply, but the equalise step multiplies by a factor the caller has worked out instead of
// scaling to a level.
bool ProcessingChain::ApplyGain(Profile& profile, const ParallelRunner& run, double gain) const {
  return ApplySteps(profile, run, steps_.size(),
                    [&](Profile& levelled) { EqualiseStep::Scale(levelled, static_cast<float>(gain)); });
}

// Levels that are zero, negative or NaN are dropped: silent profiles would pull the median down,
// and NaN would break the order std::sort needs. 0 means that none was left.
double MedianLevel(std::vector<double> levels) {
  std::erase_if(levels, [](double level) { return !(level > 0); });
  if (levels.empty()) return 0;
  std::sort(levels.begin(), levels.end());
  const std::size_t middle = levels.size() / 2;
  // {4, 0, 1, 2} leaves 1, 2, 4 and gives 2; {1, 2, 4, 10} gives (2 + 4) / 2 = 3.
  return levels.size() % 2 ? levels[middle] : (levels[middle - 1] + levels[middle]) / 2;
}

// --- parameters -------------------------------------------------------------

const ParameterInfo* StepParameters::Info(const char* name) const {
  for (const ParameterInfo& parameter : info_.parameters)
    if (std::string_view(name) == parameter.name) return &parameter;
  return nullptr;
}

// Null means not given, which differs from a value given as empty text.
const std::string* StepParameters::Text(const char* name) const {
  const auto found = given_.find(name);
  return found == given_.end() ? nullptr : &found->second;
}

void StepParameters::Fail(const std::string& what) {
  // The first fault is kept; later ones may merely follow from it.
  if (error.empty()) error = step_ + ": " + what;
}

// The wording comes from the step table: velocity=0.5 gives: velocity must be above 0 and at most
// 0.3 m/ns, not "0.5".
void StepParameters::Refuse(const char* name) {
  const ParameterInfo* info = Info(name);
  const std::string* text = Text(name);
  Fail(std::string(name) + " must be " + (info ? info->allowed : "given") + (text ? ", not \"" + *text + "\"" : ""));
}

// Both limits are allowed values unless `aboveLow` excludes the lower one. A fallback is returned
// without a range check. Every nullopt comes with a recorded error, so a maker can simply return
// null.
std::optional<double> StepParameters::Number(const char* name, double low, double high, bool aboveLow,
                                             std::optional<double> fallback) {
  const std::string* text = Text(name);
  if (!text) {
    if (!fallback) {
      const ParameterInfo* info = Info(name);
      Fail(std::string(name) + " is missing (" + (info ? info->allowed : "") + ")");
    }
    return fallback;
  }
  double value = 0;
  const char* end = text->data() + text->size();
  const auto [stop, failure] = std::from_chars(text->data(), end, value);
  const bool inRange = aboveLow ? value > low : value >= low;
  // from_chars stops at the first character it cannot use, so "10ns" is caught by `stop` falling
  // short of the end. It also accepts "inf" and "nan", hence the isfinite test.
  if (text->empty() || failure != std::errc() || stop != end || !std::isfinite(value) || !inRange || value > high) {
    Refuse(name);
    return std::nullopt;
  }
  return value;
}

// --- shared helpers ---------------------------------------------------------

bool TimeWindow::Read(StepParameters& parameters) {
  // `from` is read first because it is the exclusive lower limit of `to`: from=5,to=5 is refused.
  const std::optional<double> start = parameters.Number("from", 0, 1e9, false, 0.0);
  if (!start) return false;
  from = *start;
  // Asked first, since Number without a fallback would report a missing `to` as a fault. Left
  // unset, it means the end of the profile.
  if (parameters.Given("to")) {
    to = parameters.Number("to", from, 1e9, true);
    if (!to) return false;
  }
  return true;
}

// Begins with the colon so that it can follow a step's name directly, and leaves out defaults:
// from 0 to 20 gives ":to=20", the full range nothing.
std::string TimeWindow::Describe() const {
  std::string text;
  if (from != 0) text += "from=" + FormatNumber(from);
  if (to) text += (text.empty() ? "" : ",") + std::string("to=") + FormatNumber(*to);
  return text.empty() ? "" : ":" + text;
}

// Gives a half-open range of sample indices. At 0.5 ns a sample, 1.2 to 3 ns becomes ceil(2.4) = 3
// and floor(6) + 1 = 7, so samples 3 to 6.
std::pair<int, int> TimeWindow::Samples(const Profile& profile) const {
  const double dt = profile.ns_per_sample;
  // The small tolerance keeps a sample that lies on a limit despite rounding: 0.3 / 0.1 comes out
  // just under 3, and a bare floor would lose sample 3.
  const double first = std::ceil(from / dt - 1e-9);
  const double last = to ? std::floor(*to / dt + 1e-9) : profile.samples - 1.0;
  // Clamped while still a double, as a limit of up to 1e9 ns over a short interval can exceed the
  // range of int.
  const int begin = static_cast<int>(std::clamp(first, 0.0, static_cast<double>(profile.samples)));
  const int end = static_cast<int>(std::clamp(last + 1, 0.0, static_cast<double>(profile.samples)));
  return {begin, std::max(begin, end)};
}

std::string TimeWindow::Check(const std::string& step, const Profile& profile) const {
  const auto [begin, end] = Samples(profile);
  if (begin < end) return "";
  return step + ": the window" + Describe() + " holds no sample of this profile (" +
         FormatNumber(profile.ns_per_sample * (profile.samples - 1)) + " ns long)";
}

long long WindowSamples(double ns, const Profile& profile) {
  // The cap keeps the quotient within what llround can return.
  return std::llround(std::min(ns / profile.ns_per_sample, 1e12));
}

std::string CheckWindow(const std::string& step, const char* name, double ns, const Profile& profile) {
  // Rounding to the nearest count makes 1.5 samples the shortest window accepted, the figure the
  // message names: at 0.5 ns a sample, 0.75 ns rounds up to 2.
  if (WindowSamples(ns, profile) >= 2) return "";
  return step + ": " + name + "=" + FormatNumber(ns) + " ns is shorter than two samples of this profile (" +
         FormatNumber(profile.ns_per_sample) + " ns a sample); it must be at least " +
         FormatNumber(1.5 * profile.ns_per_sample) + " ns";
}

// An exception must not leave a chunk, which may run on another thread, so lack of memory is
// turned into a flag and the other chunks go on. The runner has to return after its last chunk, as
// the flag is read then.
bool RunChunks(const ParallelRunner& run, std::size_t count, std::size_t grain,
               const std::function<void(std::size_t, std::size_t)>& body) {
  std::atomic<bool> failed{false};
  (run ? run : ParallelRunner(RunInOrder))(count, grain, [&](std::size_t begin, std::size_t end) {
    try {
      body(begin, end);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
  });
  return !failed;
}

// %g keeps six significant digits and drops trailing zeros: 0.10 is shown as 0.1.
std::string FormatNumber(double value) { return StringPrintf("%g", value); }

}  // namespace karvel
