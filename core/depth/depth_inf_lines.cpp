#include "core/depth/depth_inf_lines.h"

#include "core/formats/text/string_printf.h"

namespace karvel {

std::vector<std::string> DepthInfLines(const SliceJob& job, const VelocityModel& velocity) {
  std::vector<std::string> lines;
  if (velocity.Empty()) return lines;
  lines.push_back("");
  lines.push_back(kInfVelocityLine + velocity.Text());
  if (job.slice_dir != 2) return lines;
  lines.push_back(kInfDepthHeader);
  // The same windows as the INF's time list: centres a cell apart, a box wide.
  for (int j = 0; j < job.Z_layers; ++j) {
    const double centre = job.Z_first + j * job.cell_Zsize;
    lines.push_back(StringPrintf(kInfDepthRow, j + 1, velocity.Depth(centre - job.box_Zsize / 2),
                                 velocity.Depth(centre + job.box_Zsize / 2)));
  }
  return lines;
}

}  // namespace karvel
