// Outcomes of a volume generation (GenerateSlices) and of its steps, and the
// text the user is told for each.
#pragma once

namespace karvel {

enum class GenerateSlicesStatus {
  kDone,
  kNoVolume,          // no storage for the volume
  kNoCellInfo,        // no storage for the cell accumulators
  kFileTypeFailed,    // the data file could not be identified or read
  kUnknownFormat,     // a data file of no format the engine reads
  kBadUserFormat,     // (a user-defined format; none is offered)
  kXyzFailed,         // the XYZ file could not be read
  kXyzCountMismatch,  // XYZ records and marks differ in number
  kGridFailed,        // the traces could not be loaded
  kMrkFailed,         // the MRK file could not be read
  kSplineFailed,      // the positions could not be splined
  kNoTraceStorage,    // no storage for the stacking's trace arrays
  kEnvelopeFailed,    // the envelope of a stacked trace failed
  kFillFailed,        // GDAL could not fill the cells between the lines
  // The volume is whole but the diagnostic log could not be written in full
  // (already told where it happened).
  kLogIncomplete,
  // The run was stopped through its progress function: not a failure.
  kStopped,
};

// The message of an outcome; "" for kLogIncomplete and kStopped, which have
// none of their own.
const char* Message(GenerateSlicesStatus status);

}  // namespace karvel
