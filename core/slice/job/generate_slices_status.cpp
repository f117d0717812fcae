/*
 * Maps each outcome of a slice run to the fixed text shown for it. The texts are string literals,
 * so the returned pointer stays valid for the whole program and must not be freed. Success has a
 * text of its own, so a non-empty result does not mean failure; callers have to test the status
 * itself.
 */
#include "core/slice/job/generate_slices_status.h"

namespace karvel {

// Every outcome has a case and there is no default, so an outcome added
// without its text is a -Wswitch error.
const char* Message(GenerateSlicesStatus status) {
  switch (status) {
    case GenerateSlicesStatus::kDone: return "GenerateSlices(): No errors.";
    case GenerateSlicesStatus::kNoVolume: return "GenerateSlices() ERROR: Not able to allocate storage for volume.";
    case GenerateSlicesStatus::kNoCellInfo:
      return "GenerateSlices() ERROR: Not able to allocate storage for volume cell info.";
    case GenerateSlicesStatus::kFileTypeFailed:
      return "GenerateSlices() ERROR: Problem getting GPR file type and essential info.";
    case GenerateSlicesStatus::kUnknownFormat: return "GenerateSlices() ERROR: GPR file format not recognized.";
    case GenerateSlicesStatus::kBadUserFormat:
      return "GenerateSlices() ERROR: Insufficient or invalid info for user-defined format.";
    case GenerateSlicesStatus::kXyzFailed: return "GenerateSlices() ERROR: Problem getting XYZ data.";
    case GenerateSlicesStatus::kXyzCountMismatch:
      return "GenerateSlices() ERROR: Number of XYZ records != to number of marked traces.";
    case GenerateSlicesStatus::kGridFailed: return "GenerateSlices() ERROR: Problem getting GPR data.";
    case GenerateSlicesStatus::kMrkFailed: return "GenerateSlices() ERROR: Problem getting MRK data.";
    case GenerateSlicesStatus::kSplineFailed: return "GenerateSlices() ERROR: Problem Splining data.";
    case GenerateSlicesStatus::kNoTraceStorage:
      return "GenerateSlices() ERROR: Not able to allocate storage for temporary trace arrays.";
    case GenerateSlicesStatus::kEnvelopeFailed:
      return "GenerateSlices() ERROR: Problem generating envelope over trace.";
    case GenerateSlicesStatus::kFillFailed:
      return "GenerateSlices() ERROR: Problem filling the cells between the lines.";
    // These two share the empty text, so the message alone cannot tell a stopped run from an
    // incomplete log.
    case GenerateSlicesStatus::kLogIncomplete:
    case GenerateSlicesStatus::kStopped: return "";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from an integer; it
  // gives such a value an empty text rather than letting the function end without a result.
  return "";
}

}  // namespace karvel
