// karvel-cli tiles JOBFILE --plan [--max-memory SIZE | --tiles NXxNY]: the
// tile plan of a slice job, written beside the job file: the index of each
// profile's extent, and the tiles with their cells, the profiles each reads
// and the memory each needs. --max-memory chooses the fewest tiles that each
// fit in SIZE; without it the job is planned in --tiles tiles (default 1x1).
#include <cinttypes>
#include <cstdio>
#include <optional>

#include "core/tiles/profile_extents.h"
#include "core/formats/text/string_printf.h"
#include "core/tiles/tile_plan.h"
#include "platform/path.h"
#include "tools/commands.h"
#include "tools/console_ui.h"
#include "tools/job_submission.h"
#include "tools/outcome_text.h"

namespace karvel::cli {
namespace {

int Usage(const std::string& problem) {
  return UsageError("tiles", problem,
                    "usage: karvel-cli tiles JOBFILE --plan [--max-memory SIZE | --tiles NXxNY]\n"
                    "       SIZE: bytes, or with K, M, G or T (powers of 1024), as 512M\n");
}

}  // namespace

int RunTiles(const Args& args) {
  if (args.empty()) return Usage("a job file is needed");
  bool plan = false;
  std::optional<uint64_t> maxBytes;
  std::optional<TileSplit> split;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--plan") {
      plan = true;
      continue;
    }
    if (args[i] != "--max-memory" && args[i] != "--tiles") return Usage("unknown option \"" + args[i] + "\"");
    if (i + 1 >= args.size()) return Usage(args[i] + " needs a value");
    const std::string& value = args[i + 1];
    if (args[i] == "--max-memory" && !(maxBytes = ParseByteSize(value))) {
      return Usage("--max-memory takes a size such as 512M or 4G, not \"" + value + "\"");
    }
    if (args[i] == "--tiles" && !(split = ParseTileSplit(value))) {
      return Usage("--tiles takes NXxNY (as 2x2), not \"" + value + "\"");
    }
    ++i;
  }
  if (!plan) return Usage("--plan is needed");
  if (maxBytes && split) return Usage("--max-memory and --tiles exclude each other");

  SliceJob job;
  if (const int status = SubmitJobFile(args[0], "tiles", job); status != kExitOk) return status;
  ConsoleUi ui;
  std::vector<ProfileExtent> extents;
  if (const std::string failed = IndexProfiles(job, ui, extents); !failed.empty()) return Failed("tiles", failed);
  if (maxBytes) {
    split = ChooseTileSplit(job, extents, *maxBytes);
    if (!split) {
      return Refused("tiles", StringPrintf("no tiles of whole cells fit in %" PRIu64 " bytes (a tile holds its "
                                           "largest profile besides its cells)",
                                           *maxBytes));
    }
  }
  if (!split) split = TileSplit{};
  if (const std::string wrong = CheckStartTime(job, extents, job.data_infilenames); !wrong.empty()) {
    return Refused("tiles", wrong);
  }
  if (const std::string wrong = CheckTileSplit(job, *split); !wrong.empty()) return Refused("tiles", wrong);
  const TilePlan made = MakeTilePlan(job, *split, std::move(extents));
  const std::string path = TilePlanPath(ResolvePath(args[0]));
  if (const std::string failed = WriteTilePlan(path, job, made); !failed.empty()) return Failed("tiles", failed);
  uint64_t largest = 0;
  for (const PlannedTile& tile : made.tiles) largest = std::max(largest, tile.memory);
  std::printf("Plan:         %s\nTiles:        %s (%d), at most %" PRIu64 " bytes each\n", path.c_str(),
              TileSplitText(*split).c_str(), split->Count(), largest);
  return kExitOk;
}

}  // namespace karvel::cli
