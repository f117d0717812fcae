// karvel-cli nav: navigation files (MRK, XYZ) of profiles FIRST..LAST from
// the position tracks recorded beside their data files, and GRID.txt.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/positions/nav_from_positions.h"
#include "core/formats/text/text_fields.h"
#include "tools/export_command.h"
#include "platform/path.h"
#include "tools/commands.h"
#include "tools/outcome_text.h"
#include "tools/output_lock.h"

namespace karvel::cli {
namespace {

constexpr const char* kUsage =
    "usage: karvel-cli nav --from dzg|gps|csv|cor [--epsg CODE] [--every K] [--origin E,N] "
    "[--rotation DEG] [--no-wait] DATADIR FIRST LAST\n";

int Usage(const char* problem) { return UsageError("nav", problem, kUsage); }

}  // namespace

// Parses the words in one pass, checks them together, and only then locks the folder and writes,
// so a usage mistake neither waits for another run nor leaves files behind.
int RunNav(const Args& args) {
  NavFromPositionsRequest request;
  std::optional<TrackFormat> format;
  std::optional<double> originEast, originNorth, rotation;
  std::vector<std::string> positional;
  bool noWait = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Looks ahead without moving i, and gives nullopt past the last word. Each option that takes a
    // value must therefore step i itself, or the value would be read again as an argument of its
    // own.
    const auto value = [&](size_t offset = 1) -> std::optional<std::string> {
      if (i + offset >= args.size()) return std::nullopt;
      return args[i + offset];
    };
    if (arg == "--from") {
      format = value() ? ParseTrackFormat(*value()) : std::nullopt;
      if (!format) return Usage("--from takes dzg, gps, csv or cor");
      ++i;
    } else if (arg == "--epsg" || arg == "--every") {
      const std::optional<long long> number = value() ? FieldInteger(*value()) : std::nullopt;
      // The range check comes before the cast, so the number fits an int; 0 and 1000001 both end
      // here.
      if (!number || *number < 1 || *number > 1000000) return Usage((arg + " takes a positive whole number").c_str());
      (arg == "--epsg" ? request.epsg : request.every) = static_cast<int>(*number);
      ++i;
    } else if (arg == "--origin") {
      double east = 0, north = 0;
      const std::string problem = value() ? TakeOrigin(*value(), east, north) : "--origin takes E,N";
      if (!problem.empty()) return Usage(problem.c_str());
      originEast = east, originNorth = north;
      ++i;
    } else if (arg == "--rotation") {
      rotation = value() ? FieldDouble(*value()) : std::nullopt;
      if (!rotation) return Usage("--rotation takes a number of degrees");
      ++i;
    } else if (arg == "--no-wait") {
      noWait = true;
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] == '-') {
      // Only a double dash marks an option: a word such as -5 goes on to the positional arguments.
      return Usage(("unknown option " + arg).c_str());
    } else {
      positional.push_back(arg);
    }
  }
  if (!format) return Usage("--from is required");
  if (positional.size() != 3 || positional[0].empty()) return Usage("DATADIR FIRST LAST are required");
  // East and north are set in one step, so testing the east alone covers both. Past this check a
  // rotation guarantees an origin, which the grid below relies on when it dereferences them.
  if (originEast.has_value() != rotation.has_value()) return Usage("--origin and --rotation go together");
  const std::optional<long long> first = FieldInteger(positional[1]), last = FieldInteger(positional[2]);
  if (!first || !last) return Usage("FIRST and LAST are file numbers");

  request.format = *format;
  request.dataDirectory = positional[0];
  // back() needs the check above that DATADIR is not empty. A folder data/run1 becomes data/run1/,
  // while one already ending in either separator is kept.
  if (request.dataDirectory.back() != '/' && request.dataDirectory.back() != '\\') request.dataDirectory += '/';
  request.firstFile = *first;
  request.lastFile = *last;
  if (rotation) request.grid = SurveyGrid{*originEast, *originNorth, *rotation};

  // The MRK and XYZ pairs and GRID.txt are one set: one run at a time writes them.
  const std::string folder = ResolvePath(positional[0]);
  FolderLock lock(folder, LockHolder("nav"));
  if (!LockOutputFolder(lock, folder, noWait)) return kExitRefused;

  const NavFromPositionsReport report = MakeNavFromPositions(request);
  for (const std::string& line : report.lines) std::printf("%s\n", line.c_str());
  std::printf("%d profile(s) written, %d refused.\n", report.written, report.refused);
  // The lines and counts are printed whatever the result; a report that is not complete still ends
  // with status 1.
  return report.complete() ? 0 : 1;
}

}  // namespace karvel::cli
