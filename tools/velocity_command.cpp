// karvel-cli velocity: the radar wave's velocity in the ground measured from
// the data, on a diffraction hyperbola of a profile or from the semblance
// of a common-midpoint gather.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/text/string_printf.h"
#include "core/formats/text/text_fields.h"
#include "core/profileview/profile_view.h"
#include "core/velocity/cmp_semblance.h"
#include "core/velocity/gather_offsets.h"
#include "core/velocity/hyperbola_fit.h"
#include "core/velocity/semblance_picture.h"
#include "tools/commands.h"
#include "tools/outcome_text.h"

namespace karvel::cli {
namespace {

constexpr const char* kUsage =
    "usage: karvel-cli velocity hyperbola PROFILE --trace N --time T [--traces K] [--fixed-apex]\n"
    "       karvel-cli velocity cmp GATHER [--first-offset M --step M] [--vmin V] [--vmax V] [--vstep V]\n"
    "                                      [--gate NS] [--window NS] [--plot PNG]\n";

// The best velocity is listed for windows of t₀ this long unless --window says.
constexpr double kListingWindowNs = 10;

constexpr const char* kCommand = "velocity";

int Usage(const std::string& problem) { return UsageError(kCommand, problem, kUsage); }

// The command line after the mode: one file, options with a value, and
// the flags among `flags`.
struct Options {
  // Empty until ReadOptions meets the file, which is also how a second file is recognised.
  std::string file;
  // Values stay as typed. Number turns them into numbers on request, while --plot is used as text.
  std::map<std::string, std::string> values;
  std::map<std::string, bool> flags;
};

// "" or what is wrong with `args` for options `valued` and `flags`.
std::string ReadOptions(const Args& args, const std::vector<std::string>& valued, const std::vector<std::string>& flags,
                        Options& options) {
  // Counting starts at 1 because args[0] is the mode word that RunVelocity has already matched.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
      // A flag is entered only when given, so callers test for its presence with count().
      options.flags[arg] = true;
    } else if (std::find(valued.begin(), valued.end(), arg) != valued.end()) {
      if (i + 1 >= args.size()) return arg + " needs a value";
      // The step of i consumes the value, so it is never examined as an option itself; a negative
      // number or a name starting with dashes is accepted here. When an option is repeated, the
      // last value wins.
      options.values[arg] = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      // Two leading dashes are needed to count as an unknown option. An argument such as "-a"
      // falls through to the next branch and is taken as the file.
      return "unknown option " + arg;
    } else if (options.file.empty()) {
      options.file = arg;
    } else {
      return "one file only, not also " + arg;
    }
  }
  return options.file.empty() ? "the file is required" : "";
}

// The number of option `name`, `fallback` when not given; nullopt (and
// `problem` set) when given and not a number.
std::optional<double> Number(const Options& options, const std::string& name, std::optional<double> fallback,
                             std::string& problem) {
  const auto found = options.values.find(name);
  if (found == options.values.end()) {
    // An empty fallback marks the option as required. `problem` is written only on failure and
    // never cleared, so a caller can make several calls and test it once; if more than one fails,
    // the last message is the one shown.
    if (!fallback) problem = name + " is required";
    return fallback;
  }
  const std::optional<double> value = FieldDouble(found->second);
  if (!value) problem = name + " takes a number, not \"" + found->second + "\"";
  return value;
}

int RunHyperbola(const Args& args) {
  Options options;
  std::string problem = ReadOptions(args, {"--trace", "--time", "--traces"}, {"--fixed-apex"}, options);
  if (!problem.empty()) return Usage(problem);
  const std::optional<double> trace = Number(options, "--trace", std::nullopt, problem);
  const std::optional<double> time = Number(options, "--time", std::nullopt, problem);
  // The default comes from a fresh HyperbolaRequest, so the number of traces is not repeated here.
  const std::optional<double> each = Number(options, "--traces", HyperbolaRequest{}.tracesEachSide, problem);
  // This return must stay ahead of the dereferences below: Number gives an empty optional only
  // together with a problem.
  if (!problem.empty()) return Usage(problem);
  // The range is written as a negated "and" so that NaN, for which each comparison is false, is
  // refused too. The upper bound keeps the later cast to int in range, and the floor test turns
  // away fractions: 12.5 differs from 12.
  if (!(*trace >= 0 && *trace <= 1e9) || *trace != std::floor(*trace)) return Usage("--trace takes a trace number from 0");
  if (!(*each >= 2 && *each <= 100000) || *each != std::floor(*each)) {
    return Usage("--traces takes a whole number of traces each side, 2 to 100000");
  }
  HyperbolaRequest request;
  request.apexTrace = static_cast<int>(*trace);
  request.apexNs = *time;
  request.tracesEachSide = static_cast<int>(*each);
  request.refineApex = !options.flags.count("--fixed-apex");

  ViewProfile view;
  const std::string unread = ReadViewProfile(options.file, view);
  if (!unread.empty()) return Refused(kCommand, unread);
  // The distances are worked out here from the marks and the scale that were read with the
  // profile, and have to be in place before FitHyperbola gets it.
  view.profile.distance = TraceDistances(view.profile.traces, view.marks, view.metresPerMark, view.scansPerMetre);
  HyperbolaFit fit;
  const HyperbolaStatus status = FitHyperbola(view.profile, request, fit);
  // Message receives the request and the fit in both outcomes, so one call words the refusal here
  // and the result line below.
  if (status != HyperbolaStatus::kFitted) return Refused(kCommand, options.file + ": " + Message(status, request, fit));
  std::printf("%s\n", Message(status, request, fit).c_str());
  std::printf("trace distance_m time_ns\n");
  for (const EchoPick& pick : fit.picks) std::printf("%d %.3f %.3f\n", pick.trace, pick.distance, pick.ns);
  return kExitOk;
}

int RunCmp(const Args& args) {
  Options options;
  std::string problem = ReadOptions(
      args, {"--first-offset", "--step", "--vmin", "--vmax", "--vstep", "--gate", "--window", "--plot"}, {}, options);
  if (!problem.empty()) return Usage(problem);
  // An untouched request supplies the fallbacks, while `request` collects the values that are
  // actually used.
  const SemblanceRequest defaults;
  SemblanceRequest request;
  const std::optional<double> vmin = Number(options, "--vmin", defaults.vmin, problem);
  const std::optional<double> vmax = Number(options, "--vmax", defaults.vmax, problem);
  const std::optional<double> vstep = Number(options, "--vstep", defaults.vstep, problem);
  const std::optional<double> gate = Number(options, "--gate", defaults.gateNs, problem);
  const std::optional<double> window = Number(options, "--window", kListingWindowNs, problem);
  // Giving either offset option makes both required. With --step 0.1 alone, the first Number call
  // below sets "--first-offset is required".
  const bool offsetsGiven = options.values.count("--first-offset") || options.values.count("--step");
  std::optional<double> first, step;
  if (offsetsGiven) {
    first = Number(options, "--first-offset", std::nullopt, problem);
    step = Number(options, "--step", std::nullopt, problem);
  }
  if (!problem.empty()) return Usage(problem);
  // first and step hold values only when offsetsGiven is true, so that test has to come first. The
  // negated comparisons also refuse NaN.
  if (offsetsGiven && (!(*first >= 0) || !(*step > 0))) return Usage("--first-offset takes 0 m or more, --step above 0 m");
  request.vmin = *vmin, request.vmax = *vmax, request.vstep = *vstep, request.gateNs = *gate;

  ViewProfile view;
  const std::string unread = ReadViewProfile(options.file, view);
  if (!unread.empty()) return Refused(kCommand, unread);
  if (offsetsGiven) {
    // Offsets from the command line take precedence: GatherOffsetsFromHd is not consulted when
    // they are given.
    request.offsets = EvenOffsets(view.profile.traces, *first, *step);
  } else {
    const std::string noOffsets = GatherOffsetsFromHd(options.file, view.profile.traces, request.offsets);
    if (!noOffsets.empty()) return Refused(kCommand, noOffsets);
  }
  SemblanceSpectrum spectrum;
  const SemblanceStatus status = ComputeSemblance(view.profile, request, spectrum);
  if (status != SemblanceStatus::kDone) {
    return Refused(kCommand, options.file + ": " + Message(status, request, view.profile.traces));
  }
  // The window can be checked only now, because the row spacing and the time of the last row come
  // from the computed spectrum. The default goes through the same test: if the last row lies at 8
  // ns, the 10 ns default is refused and --window has to be given.
  if (!(*window >= spectrum.nsPerRow) || *window > spectrum.RowNs(spectrum.rows - 1)) {
    return Refused(kCommand, StringPrintf("%s: --window must span at least one sample (%g ns) and at most the record, not %g ns",
                                options.file.c_str(), spectrum.nsPerRow, *window));
  }
  // The picks serve twice, for the table and for the picture.
  const std::vector<VelocityPick> picks = BestVelocities(spectrum, *window);
  std::printf("from_ns to_ns t0_ns velocity_m_per_ns semblance depth_m\n");
  for (const VelocityPick& pick : picks) {
    std::printf("%.2f %.2f %.2f %.4f %.3f %.3f\n", pick.fromNs, pick.toNs, pick.ns, pick.velocity, pick.semblance,
                DepthOfTime(pick.ns, pick.velocity));
  }
  const auto plot = options.values.find("--plot");
  // The table is already on standard output when the picture is written. A failed picture
  // therefore changes the exit code and adds a line to standard error, but the listing remains
  // complete.
  if (plot != options.values.end() && !WriteSemblancePng(plot->second, spectrum, picks)) {
    std::fprintf(stderr, "karvel-cli velocity: %s: the picture could not be written\n", plot->second.c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

// The mode word is left in the arguments handed on, and ReadOptions skips it. Removing it here
// would make ReadOptions miss the first real argument.
int RunVelocity(const Args& args) {
  if (args.empty()) return Usage("hyperbola or cmp is required");
  if (args[0] == "hyperbola") return RunHyperbola(args);
  if (args[0] == "cmp") return RunCmp(args);
  return Usage("unknown mode \"" + args[0] + "\"; hyperbola or cmp");
}

}  // namespace karvel::cli
