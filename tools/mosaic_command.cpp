// karvel-cli mosaic JOBFILE OUT [--cog]: the finished tiles of a job in OUT
// (as `karvel-cli slice JOBFILE --tiles NXxNY --tile I,J --out OUT` writes
// them, NX x NY from the job's tile plan) joined into one slice set.
#include <cinttypes>
#include <cstdio>

#include "core/slice/slice_run.h"
#include "core/tiles/mosaic.h"
#include "core/tiles/tile_plan.h"
#include "platform/path.h"
#include "tools/commands.h"
#include "tools/job_submission.h"

namespace karvel::cli {

int RunMosaic(const Args& args) {
  const bool cog = args.size() == 3 && args[2] == "--cog";
  if (args.size() < 2 || (args.size() == 3 && !cog) || args.size() > 3) {
    std::fprintf(stderr, "karvel-cli mosaic: %s\nusage: karvel-cli mosaic JOBFILE OUT [--cog]\n",
                 args.size() < 2 ? "a job file and the tiles' folder are needed" : "unknown option");
    return kExitUsage;
  }
  SliceJob job;
  if (const int status = SubmitJobFile(args[0], "mosaic", job); status != kExitOk) return status;
  TilePlan plan;
  if (const std::string refused = ReadTilePlan(TilePlanPath(ResolvePath(args[0])), job, plan); !refused.empty()) {
    std::fprintf(stderr, "karvel-cli mosaic: %s\n", refused.c_str());
    return kExitRefused;
  }
  MosaicSummary summary;
  std::vector<std::string> written;
  if (const std::string refused = MosaicTiles(job, plan, ResolvePath(args[1]), cog, summary, written);
      !refused.empty()) {
    std::fprintf(stderr, "karvel-cli mosaic: %s\n", refused.c_str());
    return kExitRefused;
  }
  for (const std::string& file : written) std::printf("Written:      %s\n", file.c_str());
  std::printf("Original minimum amplitude value = %g\nOriginal maximum amplitude value = %g\n", summary.min_amp,
              summary.max_amp);
  if (summary.empty_cells > 0) {
    std::fprintf(stderr, "%s: %" PRId64 " volume cells were empty. See %s.\n", kSliceRunTitle, summary.empty_cells,
                 summary.summary_file.c_str());
  }
  return kExitOk;
}

}  // namespace karvel::cli
