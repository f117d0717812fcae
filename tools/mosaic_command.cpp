// karvel-cli mosaic JOBFILE OUT [--cog]: the finished tiles of a job in OUT
// (as `karvel-cli slice JOBFILE --tiles NXxNY --tile I,J --out OUT` writes
// them, NX x NY from the job's tile plan) joined into one slice set.
#include <cinttypes>
#include <cstdio>
#include <filesystem>

#include "core/slice/slice_run.h"
#include "core/tiles/mosaic.h"
#include "core/tiles/tile_plan.h"
#include "platform/path.h"
#include "tools/commands.h"
#include "tools/job_submission.h"
#include "tools/outcome_text.h"

namespace karvel::cli {

namespace fs = std::filesystem;

int RunMosaic(const Args& args) {
  const bool cog = args.size() == 3 && args[2] == "--cog";
  if (args.size() < 2 || (args.size() == 3 && !cog) || args.size() > 3) {
    return UsageError("mosaic", args.size() < 2 ? "a job file and the tiles' folder are needed" : "unknown option",
                      "usage: karvel-cli mosaic JOBFILE OUT [--cog]\n");
  }
  SliceJob job;
  if (const int status = SubmitJobFile(args[0], "mosaic", job); status != kExitOk) return status;
  TilePlan plan;
  if (const std::string refused = ReadTilePlan(TilePlanPath(ResolvePath(args[0])), job, plan); !refused.empty())
    return Refused("mosaic", refused);
  MosaicSummary summary;
  std::vector<std::string> written;
  if (const std::string refused = MosaicTiles(job, plan, ResolvePath(args[1]), cog, summary, written);
      !refused.empty())
    return Refused("mosaic", refused);
  // A slice's files as a range, as karvel-cli export lists them.
  const auto perSlice = [&](std::size_t at) {
    const std::string name = fs::path(written[at]).filename().string();
    return name.find("_volume.") == std::string::npos && name.find("_mosaic.") == std::string::npos;
  };
  for (std::size_t at = 0; at < written.size();) {
    std::size_t end = at + 1;
    while (perSlice(at) && end < written.size() && perSlice(end)) ++end;
    if (end - at == 1) {
      std::printf("Written:      %s\n", written[at].c_str());
    } else {
      std::printf("Written:      %s .. %s (%zu files)\n", written[at].c_str(),
                  fs::path(written[end - 1]).filename().c_str(), end - at);
    }
    at = end;
  }
  std::printf("Original minimum amplitude value = %g\nOriginal maximum amplitude value = %g\n", summary.min_amp,
              summary.max_amp);
  if (summary.empty_cells > 0) {
    std::fprintf(stderr, "%s: %" PRId64 " volume cells were empty. See %s.\n", kSliceRunTitle, summary.empty_cells,
                 summary.summary_file.c_str());
  }
  return kExitOk;
}

}  // namespace karvel::cli
