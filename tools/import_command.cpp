// karvel-cli import FIELD_DIR WORK_DIR [options]: a field folder as the unit
// left it made into a working survey (FILEn.DZT, FILEn.MRK, FILEn.XYZ,
// GRID.txt, import.csv) with a proposed slice job, survey.job.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/text/text_fields.h"
#include "core/import/field_import.h"
#include "tools/commands.h"

namespace karvel::cli {
namespace {

constexpr const char* kUsage =
    "usage: karvel-cli import FIELD_DIR WORK_DIR [--lines GLOB] [--positions none|dzg|gps|csv|PATTERN]\n"
    "         [--offset-along M] [--offset-across M] [--channel-offsets M,M,...] [--max-speed M/S]\n"
    "         [--lines-along x|y --spacing M --length M [--zigzag]]\n"
    "         [--cell M] [--slices N | --slice-ns T] [--replace]\n";

// Returns the exit status so that a caller can report and leave in one statement.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "karvel-cli import: %s\n%s", problem.c_str(), kUsage);
  return kExitUsage;
}

}  // namespace

// Works in three steps: one pass over the arguments, then the checks between options, which must
// wait until all are read because options come in any order, then the import. Nothing is handed to
// ImportFieldFolder until every check has passed.
int RunImport(const Args& args) {
  ImportRequest request;
  RegionLines region;
  bool regionGiven = false, spacingGiven = false, lengthGiven = false;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only a look ahead: i stays on the option, and each branch that uses the value must step i
    // itself, or the value would be read again as an argument of its own.
    const std::optional<std::string> value = i + 1 < args.size() ? std::optional(args[i + 1]) : std::nullopt;
    // Parses the value, and only on success stores it and steps past it. The test is written !(x >
    // 0) so that a NaN is refused too, which x <= 0 would let through.
    const auto number = [&](double& into, bool positive) -> std::string {
      const std::optional<double> parsed = value ? FieldDouble(*value) : std::nullopt;
      if (!parsed || (positive && !(*parsed > 0))) return arg + (positive ? " takes a number above 0" : " takes a number");
      into = *parsed;
      ++i;
      return "";
    };
    std::string problem;
    if (arg == "--replace") {
      request.replace = true;
    } else if (arg == "--zigzag") {
      region.zigzag = true;
    } else if (arg == "--lines") {
      if (!value || value->empty()) return Usage("--lines takes a pattern of profile names");
      request.linesGlob = *value, ++i;
    } else if (arg == "--positions") {
      if (!value || value->empty()) return Usage("--positions takes none, dzg, gps, csv or a file pattern");
      static const std::pair<const char*, PositionSource> kSources[] = {{"none", PositionSource::kNone},
                                                                        {"dzg", PositionSource::kDzg},
                                                                        {"gps", PositionSource::kGps},
                                                                        {"csv", PositionSource::kTable}};
      // Starts as a pattern and is changed when the value equals a listed name. "gps" becomes
      // kGps, while "GPS" matches nothing, stays a pattern and is refused below for having no {}.
      request.positions.source = PositionSource::kPattern;
      request.positions.pattern = *value;
      for (const auto& [name, source] : kSources) {
        if (*value == name) request.positions.source = source;
      }
      if (request.positions.source == PositionSource::kPattern && value->find("{}") == std::string::npos)
        return Usage("--positions PATTERN needs {} where the profile's stem goes, e.g. 'rtk_{}.txt'");
      ++i;
    } else if (arg == "--lines-along") {
      if (!value || (*value != "x" && *value != "y")) return Usage("--lines-along takes x or y");
      region.along = (*value)[0], regionGiven = true, ++i;
    } else if (arg == "--spacing") {
      // The flag is set even when the number is bad; the check at the foot of the loop returns
      // before it counts.
      problem = number(region.spacing, true), spacingGiven = true;
    } else if (arg == "--length") {
      problem = number(region.length, true), lengthGiven = true;
    } else if (arg == "--offset-along") {
      problem = number(request.offsetAlong, false);
    } else if (arg == "--offset-across") {
      problem = number(request.offsetAcross, false);
    } else if (arg == "--channel-offsets") {
      // Each channel of an array file across the line, left to right.
      request.channelOffsets.clear();
      // A missing value gives an empty list, which the test after the loop reports. The list was
      // cleared first, so a repeated option replaces the earlier offsets instead of adding
      // channels.
      for (std::string_view field : value ? SplitFields(*value, ',') : std::vector<std::string_view>{}) {
        const std::optional<double> offset = FieldDouble(field);
        if (!offset) return Usage("--channel-offsets takes metres separated by commas, one per channel");
        request.channelOffsets.push_back(*offset);
      }
      if (request.channelOffsets.empty()) return Usage("--channel-offsets takes metres separated by commas, one per channel");
      ++i;
    } else if (arg == "--max-speed") {
      problem = number(request.positions.maxSpeed, true);
    } else if (arg == "--cell") {
      // number() needs a plain double to write to, hence the local. After a bad value it is still
      // 0 and is copied into the job, but the loop's last check returns before the job is used.
      double cell = 0;
      problem = number(cell, true);
      request.job.cell = cell;
    } else if (arg == "--slice-ns") {
      double ns = 0;
      problem = number(ns, true);
      request.job.slice_ns = ns;
    } else if (arg == "--slices") {
      const std::optional<long long> slices = value ? FieldInteger(*value) : std::nullopt;
      // The range is tested on the long long, before narrowing: 4294967297 could otherwise turn
      // into 1 as an int.
      if (!slices || *slices < 1 || *slices > 65535) return Usage("--slices takes a whole number from 1 to 65535");
      request.job.slices = static_cast<int>(*slices), ++i;
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      // Two dashes make an option, so an argument such as "-5" counts as a folder name.
      return Usage("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
    // Catches the errors of number(); the other branches return by themselves.
    if (!problem.empty()) return Usage(problem);
  }
  if (positional.size() != 2) return Usage("FIELD_DIR and WORK_DIR are needed");
  // Comparing both flags with the first is enough to demand all three or none: --spacing alone
  // gives false against true and is refused.
  if (regionGiven != spacingGiven || regionGiven != lengthGiven)
    return Usage("--lines-along, --spacing and --length go together");
  if (region.zigzag && !regionGiven) return Usage("--zigzag goes with --lines-along");
  if (request.job.slices && request.job.slice_ns) return Usage("--slices and --slice-ns exclude each other");
  // The region is passed on only when its three options were given; otherwise request.region keeps
  // its initial state.
  if (regionGiven) request.region = region;
  request.fieldDir = positional[0];
  request.workDir = positional[1];

  // The index counts from 0, so index 0 of 12 prints "1 of 12", and a call with index equal to
  // count prints nothing. Progress goes to stderr, which keeps stdout for the summary.
  const ImportResult result = ImportFieldFolder(request, [](int index, int count, const std::string& file) {
    if (index < count) std::fprintf(stderr, "Converting %s (%d of %d)\n", file.c_str(), index + 1, count);
    return true;
  });
  if (result.status != kImportDone) {
    std::fprintf(stderr, "karvel-cli import: %s\n", result.message.c_str());
    // A failed conversion or write exits with 1; any other status short of done counts as a
    // refusal.
    return result.status == kImportConversionFailed || result.status == kImportCannotWrite ? 1 : kExitRefused;
  }
  for (const std::string& line : result.summary) std::printf("%s\n", line.c_str());
  return kExitOk;
}

}  // namespace karvel::cli
