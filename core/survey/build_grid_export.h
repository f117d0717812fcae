// Build Grid: checks an outer X/Y grid typed in by the user, and exports the
// raw bytes of every trace of every profile under C:\GPR_working\ into
// comma-separated text files, one per two-nanosecond window of the trace
// bytes plus one with all bytes, each line led by the trace's X and Y.
#pragma once

#include <string>

#include "core/report/progress.h"
#include "core/report/reporter.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

// The form's values (integers; separations in centimetres).
struct OuterGrid {
  int xMin = 0;
  int xMax = 10;
  int yMin = 0;
  int yMax = 10;
  int traceSeparation = 5;
  int profileSeparation = 5;
};

// Shows a message for every check that fails and returns their number; with
// none failing shows "Parameters OK, please start iteration".
int CheckOuterGrid(const OuterGrid& grid, Reporter& reporter);

enum class ExportGridStatus {
  kDone,
  kNoWorkingFolder,
  kFileNotCreated,   // a CSV or a profile's .txt file
  kDataFileMissing,
  kDataFileUnknown,  // GetGprFileType failed on it
  kFileNotWritten,
  kCancelled,  // the progress function stopped the export
};

// Writes the eleven CSV files for profiles firstFileNumber to
// lastFileNumber. Shows nothing when it succeeds; every failure stops the
// export with a message naming the folder or file. `progress` hears of each
// profile before it; its false stops the export there (kCancelled,
// nothing said, the files not moved into place).
ExportGridStatus ExportGridCsv(const OuterGrid& grid, const SurveyParameters& survey, Reporter& reporter,
                               const ProgressFn& progress = {});

// The CSV file that receives byte `index` (0..1023) of a trace: 0 for
// "-1-0ns.csv", 1 for "0-2ns.csv" ... 9 for "16-18ns.csv".
int TimeWindowOfByte(int index);

// Names of the all-bytes file and of the ten window files, in window order.
const char* UnslicedCsvName();
const char* TimeWindowCsvName(int window);

}  // namespace karvel
