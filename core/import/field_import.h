// An import: a field folder, untouched, made into a working survey the
// slice run takes as it is. Every profile is converted into the working
// folder as FILEn.DZT (n from 1 in natural order of the names), placed by
// the positions found beside it (FILEn.MRK, FILEn.XYZ and the survey's
// GRID.txt) or by the region grid the user gives, recorded in import.csv,
// and a slice job proposed in survey.job.
//
// The working folder is built whole in a temporary folder beside it and
// renamed into place only when everything has succeeded; a folder that
// already holds files is replaced only when asked. Nothing in the field
// folder is ever written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/import/profile_positions.h"
#include "core/import/proposed_job.h"
#include "core/report/progress.h"

namespace karvel {

// Profiles laid on a region grid instead of measured positions: parallel
// lines `spacing` metres apart, from 0 to `length` along X or Y.
struct RegionLines {
  char along = 'x';    // 'x' or 'y'
  double spacing = 0;  // m
  double length = 0;   // m
  bool zigzag = false; // every second line walked back from the far end
};

struct ImportRequest {
  std::string fieldDir;  // program folder names
  std::string workDir;
  std::string linesGlob;  // "" takes every profile
  PositionChoice positions;
  double offsetAlong = 0, offsetAcross = 0;  // m, see ApplyAntennaOffset
  std::vector<double> channelOffsets;  // m, of each channel of array files (see array_channels.h)
  std::optional<RegionLines> region;
  JobChoices job;
  bool replace = false;
};

enum ImportStatus {
  kImportDone = 0,
  kImportBadRequest = 1,        // folders or values that cannot be used
  kImportFieldRefused = 2,      // the field folder's profiles cannot be taken
  kImportPositionsRefused = 3,  // positions missing or that cannot be right
  kImportWorkInUse = 4,         // the working folder holds files (no --replace)
  kImportConversionFailed = 5,
  kImportCannotWrite = 6,
  kImportStopped = 7,           // stopped on request; nothing written
};

struct ImportResult {
  ImportStatus status = kImportDone;
  std::string message;               // the failure, naming the file and what to do
  std::vector<std::string> summary;  // what was done, line by line
  std::string jobFile;               // the proposed job's path, once written
  std::string dataDirectory;         // the working folder, ending in a separator
  ProposedJob job;
};

// What an import of `request` would make, with nothing written: the
// refusal, or the proposed job (result.job).
ImportResult ProposeImport(const ImportRequest& request);

// `progress` is told before each profile's conversion; false stops the
// import, leaving nothing behind.
ImportResult ImportFieldFolder(const ImportRequest& request, const ProgressFn& progress = {});

}  // namespace karvel
