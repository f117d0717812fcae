#include "core/slice/job/generate_slices_status.h"

#include <iterator>

namespace karvel {
namespace {

const char* const kMessages[] = {
    "GenerateSlices(): No errors.",
    "GenerateSlices() ERROR: Not able to allocate storage for volume.",
    "GenerateSlices() ERROR: Not able to allocate storage for volume cell info.",
    "GenerateSlices() ERROR: Problem getting GPR file type and essential info.",
    "GenerateSlices() ERROR: GPR file format not recognized.",
    "GenerateSlices() ERROR: Insufficient or invalid info for user-defined format.",
    "GenerateSlices() ERROR: Problem getting XYZ data.",
    "GenerateSlices() ERROR: Number of XYZ records != to number of marked traces.",
    "GenerateSlices() ERROR: Problem getting GPR data.",
    "GenerateSlices() ERROR: Problem getting MRK data.",
    "GenerateSlices() ERROR: Problem Splining data.",
    "GenerateSlices() ERROR: Not able to allocate storage for temporary trace arrays.",
    "GenerateSlices() ERROR: Problem generating envelope over trace.",
    "GenerateSlices() ERROR: Problem filling the cells between the lines.",
};
static_assert(std::size(kMessages) == kGenerateSlicesFillFailed + 1, "one message per outcome");

}  // namespace

const char* GenerateSlicesMessage(int status) {
  if (status < 0 || status >= static_cast<int>(std::size(kMessages))) return "";
  return kMessages[status];
}

}  // namespace karvel
