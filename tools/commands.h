// The subcommands of karvel-cli. Each takes the arguments after its name
// and returns the process exit status, one of the kExit values below; a
// refusal or a failure is told as one line on standard error through
// tools/outcome_text.h, the text being the core outcome's Message (or the
// refusal a core routine returned).
#pragma once

#include <string>
#include <vector>

namespace karvel::cli {

using Args = std::vector<std::string>;

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;  // the command's own failure (a demo folder, a picture, a conversion)
inline constexpr int kExitUsage = 2;    // the command line is wrong
inline constexpr int kExitRefused = 3;  // the input was refused: job file, parameters, slice set
inline constexpr int kExitFailed = 4;   // the slice run or the writing of an export failed

// info FILE...: identification figures of radar data files.
int RunInfo(const Args& args);

// export INF OUTDIR --format LIST [placement]: the slices of a finished run
// as GeoTIFF, Surfer or ESRI grids, or pictures with world files.
int RunExport(const Args& args);

// slice JOBFILE [--export LIST [--out DIR] [placement]]: a slice run from a
// job file, as the slice form's Submit Input and Run do it.
int RunSlice(const Args& args);

// reverse IN OUT: a copy of a radar data file with its traces reversed.
int RunReverse(const Args& args);

// convert IN OUT [--channel K] | IN OUTDIR --all-channels: a copy of a
// radar data file in the 16-bit DZT layout, whole or channel by channel.
int RunConvert(const Args& args);

// demo DIR: a synthetic survey written into DIR as it comes off the radar
// unit, for the whole workflow; demo --sliced DIR: the survey ready for
// slicing, sliced, and drawn as PNG pictures; demo --positions DIR: the
// survey walked on staggered, bent lines with a position track per profile,
// sliced with the region grid and with the tracks.
int RunDemo(const Args& args);

// draw OUTDIR SLICE.TXT...: one PNG per slice file, named by its value
// range, and OUTDIR/all_slices.png.
int RunDraw(const Args& args);

// nav --from dzg|gps|csv [options] DATADIR FIRST LAST: MRK and XYZ files of
// profiles FIRST..LAST from the position tracks beside their data files.
int RunNav(const Args& args);

// process IN OUT STEP... [--bits 32] [--plot PNG]: one profile through a
// processing chain, written as a DZT file.
int RunProcess(const Args& args);

// tiles JOBFILE --plan [--max-memory SIZE | --tiles NXxNY]: the tile plan
// of a slice job, beside the job file.
int RunTiles(const Args& args);

// mosaic JOBFILE OUT [--cog]: the finished tiles of a job joined into one
// slice set through GDAL.
int RunMosaic(const Args& args);
// import FIELD_DIR WORK_DIR [options]: a field folder made into a working
// survey with a proposed slice job.
int RunImport(const Args& args);

// velocity hyperbola PROFILE --trace N --time T | cmp GATHER [options]:
// the wave's velocity fitted on a diffraction hyperbola, or the semblance
// of a common-midpoint gather.
int RunVelocity(const Args& args);

}  // namespace karvel::cli
