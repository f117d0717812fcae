// karvel-cli export INF OUTDIR --format LIST [--epsg CODE] [--origin E,N]
// [--rotation DEG] [--grid GRID.txt] [--no-wait]: the slices of a finished run written for GIS programs.
#include "tools/export_command.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/formats/text/number_field.h"
#include "core/positions/survey_grid.h"
#include "core/viewer/slice_set.h"
#include "platform/files.h"
#include "platform/path.h"
#include "tools/outcome_text.h"
#include "tools/output_lock.h"

namespace karvel::cli {
namespace {

namespace fs = std::filesystem;

// --grid: the placement recorded beside navigation files made from positions.
std::string TakeGridFile(const std::string& name, Placement& placement) {
  // Reads into locals first, so a file that cannot be read leaves the placement as it was. On
  // success all four values are replaced, which makes the order of options matter: --epsg,
  // --origin or --rotation given after --grid overrides the file's value, given before it they are
  // lost.
  SurveyGrid grid;
  int epsg = 0;
  if (std::string failure = ReadSurveyGridFile(name, grid, epsg); !failure.empty()) return failure;
  placement.epsg = epsg;
  placement.east = grid.originEast;
  placement.north = grid.originNorth;
  placement.rotation_deg = grid.rotationDegrees;
  return "";
}

// Appends to the formats already requested, so a repeated --format adds up and duplicates stay.
// Names ahead of an unknown one are already in the request when the error returns; the callers
// stop there.
std::string TakeFormats(const std::string& list, ExportRequest& request) {
  std::size_t begin = 0;
  while (begin <= list.size()) {
    // find gives npos after the last comma, and min turns that into the list's length. For
    // "gtiff,png" the passes see [0, 5) and [6, 9), then begin is 10 and the loop ends. Because
    // the loop tests <=, an empty list or a trailing comma still has its empty name looked up.
    const std::size_t end = std::min(list.find(',', begin), list.size());
    const std::string name = list.substr(begin, end - begin);
    const std::optional<ExportFormat> format = ExportFormatNamed(name);
    if (!format) return "unknown format \"" + name + "\" (gtiff, volume, gs7bg, aaigrid, png, vti or filled)";
    request.formats.push_back(*format);
    begin = end + 1;
  }
  return "";
}

void PrintPlacement(const SliceSet& set, const Placement& placement) {
  // Only direction 2 gets map coordinates; for any other direction the placement options are left
  // out of the text.
  if (set.direction != 2) {
    std::printf("Coordinates:  the slice's own plane: metres across, minus two-way time in ns down; no CRS\n");
  } else if (placement.IsLocal()) {
    std::printf("Coordinates:  the survey's local metres (grid X east, Y north); no CRS\n");
  } else {
    // An epsg of 0 stands for no CRS. The temporary string behind c_str() lives until printf
    // returns, so the pointer is good for the call.
    std::printf("Coordinates:  %s; the grid's (0, 0) at E %.3f, N %.3f, its X axis %g degrees clockwise from east\n",
                placement.epsg ? ("EPSG:" + std::to_string(placement.epsg)).c_str() : "no CRS", placement.east,
                placement.north, placement.rotation_deg);
  }
}

}  // namespace

std::string TakeOrigin(const std::string& text, double& east, double& north) {
  // Splits at the first comma, so "1,5,2" hands "1" to east and "5,2" to north. East is parsed in
  // place before north is looked at: after an error neither number may be used.
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || !ParseRealField(text.substr(0, comma), east) ||
      !ParseRealField(text.substr(comma + 1), north)) {
    return "--origin takes E,N (two numbers), not \"" + text + "\"";
  }
  return "";
}

std::string TakeExportOption(const Args& args, std::size_t& i, ExportRequest& request) {
  // The reference is bound to the element, not to the index, so it still names the option after i
  // has moved onto the value.
  const std::string& option = args[i];
  // --mask adds the map of the cells filled between lines to the formats.
  if (option == "--mask") {
    request.formats.push_back(ExportFormat::kFilledMask);
    return "";
  }
  // Unknown names are turned away before the value is looked for, so a mistyped last option is
  // reported as unknown and not as lacking a value. A new option with a value has to be added here
  // as well as below.
  if (option != "--format" && option != "--epsg" && option != "--origin" && option != "--rotation" &&
      option != "--out" && option != "--export" && option != "--grid") {
    return "unknown option \"" + option + "\"";
  }
  if (i + 1 >= args.size()) return option + " needs a value";
  const std::string& value = args[++i];
  if (option == "--format" || option == "--export") return TakeFormats(value, request);
  if (option == "--origin") return TakeOrigin(value, request.placement.east, request.placement.north);
  if (option == "--grid") return TakeGridFile(value, request.placement);
  if (option == "--out") {
    request.outDir = value;
    return "";
  }
  if (option == "--epsg") {
    // Zero is refused because it means "no CRS" in the placement.
    if (!ParseIntField(value, request.placement.epsg) || request.placement.epsg <= 0) {
      return "--epsg takes a positive EPSG code, not \"" + value + "\"";
    }
    return "";
  }
  // Only --rotation is left here, since the name check above let nothing else through.
  if (!ParseRealField(value, request.placement.rotation_deg)) return "--rotation takes degrees, not \"" + value + "\"";
  return "";
}

int ExportSlices(const std::string& infName, const std::string& outDir, const ExportRequest& request,
                 const CellValues* cells, const std::string& heldFolder) {
  // The set is read and matched with the run's values before the folder is made, so an unusable
  // INF file leaves no new folder behind.
  SliceSet set;
  if (std::string failure; ReadSliceSet(infName, set, &failure) != kSliceSetRead)
    return Refused("export", infName + ": " + failure);
  if (cells && !UseCellValues(*cells, set)) return Refused("export", infName + " does not hold the grid of the run");
  const std::string folder = ResolvePath(outDir);
  std::error_code ec;
  fs::create_directories(folder, ec);
  // The error code of create_directories is not looked at; this test decides, and it also catches
  // a plain file standing under the folder's name.
  if (!fs::is_directory(folder)) return Failed("export", "cannot make the folder " + folder);
  FolderLock lock(folder, LockHolder("export"));
  // An empty heldFolder means the caller holds no lock, and SameFile is then not called.
  if ((heldFolder.empty() || !SameFile(folder, heldFolder)) && !LockOutputFolder(lock, folder, request.noWait))
    return kExitRefused;
  for (const ExportFormat format : request.formats) {
    // A fresh list for each format keeps the printed count to that format's files. A failure ends
    // the run, but files of the formats before it stay.
    std::vector<std::string> written;
    const std::string failure = ExportSliceSet(set, format, request.placement, folder, written);
    if (!failure.empty()) return Failed("export", failure);
    if (written.size() == 1) {
      std::printf("Written:      %s\n", written.front().c_str());
    } else if (!written.empty()) {
      std::printf("Written:      %s .. %s (%zu files)\n", written.front().c_str(),
                  fs::path(written.back()).filename().c_str(), written.size());
    }
  }
  PrintPlacement(set, request.placement);
  return kExitOk;
}

int RunExport(const Args& args) {
  ExportRequest request;
  std::string problem = args.size() < 2 ? "an INF file and an output folder are needed" : "";
  for (std::size_t i = 2; i < args.size() && problem.empty(); ++i) {
    // TakeExportOption accepts these two for the slice command; here the folder is the second
    // argument, so they are refused before it sees them.
    if (args[i] == "--out" || args[i] == "--export")
      problem = "unknown option \"" + args[i] + "\"";
    else if (args[i] == "--no-wait")
      request.noWait = true;
    else
      problem = TakeExportOption(args, i, request);
  }
  // --mask alone satisfies this, as it adds a format itself.
  if (problem.empty() && request.formats.empty()) problem = "--format is needed";
  if (!problem.empty()) {
    std::fprintf(
        stderr,
        "karvel-cli export: %s\nusage: karvel-cli export INF OUTDIR --format gtiff|volume|gs7bg|aaigrid|png|vti|filled[,...] "
        "[--mask] [--epsg CODE] [--origin E,N] [--rotation DEG] [--grid GRID.txt] [--no-wait]\n",
        problem.c_str());
    return kExitUsage;
  }
  return ExportSlices(args[0], args[1], request);
}

}  // namespace karvel::cli
