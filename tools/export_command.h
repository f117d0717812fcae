// The export options shared by `karvel-cli export` and `karvel-cli slice
// --export`, and the export itself.
#pragma once

#include <string>
#include <vector>

#include "core/export/cell_values.h"
#include "core/export/placement.h"
#include "core/export/slice_export.h"
#include "tools/commands.h"

namespace karvel::cli {

struct ExportRequest {
  std::vector<ExportFormat> formats;
  Placement placement;
  std::string outDir;  // slice --out; empty: beside the INF file
  bool noWait = false;  // refuse, rather than wait for, a run writing into the output folder
};

// The value of --origin, "E,N". Returns "" or what is wrong with it.
std::string TakeOrigin(const std::string& text, double& east, double& north);

// Takes the option args[i] (--format, --epsg, --origin, --rotation, --grid,
// --out)
// and its value into `request`, moving i onto the value. Returns "" or what
// is wrong with it.
std::string TakeExportOption(const Args& args, std::size_t& i, ExportRequest& request);

// Reads the slice set of the INF file `infName` and writes every requested
// format into `outDir` (made when missing), holding the lock on that folder
// unless it is `heldFolder`, which the caller already holds. Prints the
// files written and their coordinates; returns the exit status. `cells`,
// when given, are the run's unrounded values, written in place of the TXT
// files' values.
int ExportSlices(const std::string& infName, const std::string& outDir, const ExportRequest& request,
                 const CellValues* cells = nullptr, const std::string& heldFolder = "");

}  // namespace karvel::cli
