// The INF file's lines for slices read in depth: the velocity model, and for
// horizontal slices the depth window of each slice (m below time zero),
// after the lines every run writes. Readers of a set without them read it
// in time.
#pragma once

#include <string>
#include <vector>

#include "core/depth/depth_inf_format.h"
#include "core/depth/velocity_model.h"
#include "core/slice/job/slice_job.h"

namespace karvel {

// The lines (without line ends) for `job`'s slices.
std::vector<std::string> DepthInfLines(const SliceJob& job, const VelocityModel& velocity);

}  // namespace karvel
