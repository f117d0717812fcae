// Outcomes of a volume generation (GenerateSlices) and of its steps. The
// numbers are the rows of the message table, which the users see.
#pragma once

namespace karvel {

enum GenerateSlicesStatus : int {
  kGenerateSlicesDone = 0,
  kGenerateSlicesNoVolume = 1,          // no storage for the volume
  kGenerateSlicesNoCellInfo = 2,        // no storage for the cell accumulators
  kGenerateSlicesFileTypeFailed = 3,    // the data file could not be identified or read
  kGenerateSlicesUnknownFormat = 4,     // a data file of no format the engine reads
  kGenerateSlicesBadUserFormat = 5,     // (a user-defined format; none is offered)
  kGenerateSlicesXyzFailed = 6,         // the XYZ file could not be read
  kGenerateSlicesXyzCountMismatch = 7,  // XYZ records and marks differ in number
  kGenerateSlicesGridFailed = 8,        // the traces could not be loaded
  kGenerateSlicesMrkFailed = 9,         // the MRK file could not be read
  kGenerateSlicesSplineFailed = 10,     // the positions could not be splined
  kGenerateSlicesNoTraceStorage = 11,   // no storage for the stacking's trace arrays
  kGenerateSlicesEnvelopeFailed = 12,   // the envelope of a stacked trace failed
  kGenerateSlicesFillFailed = 13,       // GDAL could not fill the cells between the lines
  // The run was stopped through its progress function: not a failure, so it
  // lies outside the message table and below 0.
  kGenerateSlicesStopped = -1,
};

const char* GenerateSlicesMessage(int status);

}  // namespace karvel
