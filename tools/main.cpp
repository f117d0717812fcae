// karvel-cli: batch commands over survey files.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/interruption.h"
#include "tools/commands.h"

namespace {

// One row of the table: the word matched against argv[1], the text shown in the usage list and the
// handler. A null run marks a command main answers itself by printing the usage.
struct Command {
  const char* name;
  const char* usage;
  int (*run)(const karvel::cli::Args&);
};

// Subcommands, in the order the usage text lists them.
const Command kCommands[] = {
    {"help", "help", nullptr},
    {"convert", "convert IN OUT [--channel K] [--no-wait] | IN OUTDIR --all-channels [--no-wait]", karvel::cli::RunConvert},
    {"demo", "demo [--sliced|--positions] DIR", karvel::cli::RunDemo},
    {"draw", "draw [--width PX] [--dpi N] [--stretch p2-98|minmax|common|sqrt|log] [--raster] [--no-wait] OUTDIR (SLICE.TXT...|SET.INF)",
     karvel::cli::RunDraw},
    {"import",
     "import FIELD_DIR WORK_DIR [--lines GLOB] [--positions none|dzg|gps|csv|PATTERN] [--offset-along M]\n"
     "    [--offset-across M] [--max-speed M/S] [--lines-along x|y --spacing M --length M [--zigzag]]\n"
     "    [--cell M] [--slices N | --slice-ns T] [--replace]",
     karvel::cli::RunImport},
    {"info", "info FILE...", karvel::cli::RunInfo},
    {"nav", "nav --from dzg|gps|csv|cor [--epsg CODE] [--every K] [--origin E,N --rotation DEG] [--no-wait] DATADIR FIRST LAST",
     karvel::cli::RunNav},
    {"process", "process IN OUT STEP... [--bits 32] [--plot PNG]", karvel::cli::RunProcess},
    {"reverse", "reverse IN OUT", karvel::cli::RunReverse},
    {"slice", "slice JOBFILE [--export FORMAT[,FORMAT...] [--out DIR] [PLACEMENT]] [--strict] [--no-wait]",
     karvel::cli::RunSlice},
    {"slice", "slice JOBFILE --tiles NXxNY --tile I,J [--out DIR]", karvel::cli::RunSlice},
    {"tiles", "tiles JOBFILE --plan [--max-memory SIZE | --tiles NXxNY]", karvel::cli::RunTiles},
    {"mosaic", "mosaic JOBFILE OUT [--cog]", karvel::cli::RunMosaic},
    {"velocity",
     "velocity hyperbola PROFILE --trace N --time T [--traces K] [--fixed-apex]\n"
     "    | cmp GATHER [--first-offset M --step M] [--vmin V] [--vmax V] [--vstep V] [--gate NS] [--window NS]\n"
     "    [--plot PNG]",
     karvel::cli::RunVelocity},
    {"export",
     "export INF OUTDIR --format gtiff|volume|gs7bg|aaigrid|png|vti[,...] [PLACEMENT] [--no-wait]\n"
     "    PLACEMENT: [--epsg CODE] [--origin E,N] [--rotation DEG] [--grid GRID.txt]",
     karvel::cli::RunExport},
};

// Prints an entry per table row, not per command: slice has two rows, one for each form of its
// arguments, and so is listed twice.
void PrintUsage(std::FILE* out) {
  std::fprintf(out, "usage: karvel-cli COMMAND [ARGS...]\ncommands:\n");
  for (const Command& command : kCommands) std::fprintf(out, "  %s\n", command.usage);
}

}  // namespace

// Returns the handler's status unchanged; help gives 0, a missing or unknown command 2.
int main(int argc, char** argv) {
  // Ctrl-C or a kill stops a command as Cancel would.
  karvel::StopCleanlyOnSignals("karvel-cli");
  // Must come before args is built: with the program name alone, argv + 2 would lie beyond argv +
  // argc and the range would be invalid.
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  // For "slice job.txt --strict" argc is 4, so args holds job.txt and --strict: handlers see their
  // first argument at index 0.
  const karvel::cli::Args args(argv + 2, argv + argc);
  // The first row with the name wins, so both slice rows must keep the same handler: the second is
  // never reached here and serves the usage text alone.
  for (const Command& command : kCommands) {
    if (std::strcmp(argv[1], command.name) != 0) continue;
    if (!command.run) {
      PrintUsage(stdout);
      return 0;
    }
    return command.run(args);
  }
  std::fprintf(stderr, "karvel-cli: unknown command \"%s\"\n", argv[1]);
  PrintUsage(stderr);
  return 2;
}
