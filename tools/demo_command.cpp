// karvel-cli demo --sliced DIR: writes a synthetic survey into DIR, slices it
// the way the slice form does (GetParameters, then RunSliceJob), and draws
// every horizontal slice as a PNG picture. (Without --sliced the demo writes
// the survey as it comes off the unit instead: tools/demo_raw_survey.h.)
//
// Everything stays inside DIR: DIR/drives is the drives folder (drive c holds
// the data folder GPR_Data and the log folder GPR_OUTPUT), DIR/images the
// pictures.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/formats/text/string_printf.h"
#include "core/slice/output/slice_outputs.h"
#include "core/slice/job/slice_parameters.h"
#include "core/slice/slice_run.h"
#include "tools/demo_survey/synthetic_survey.h"
#include "platform/path.h"
#include "tools/commands.h"
#include "tools/console_ui.h"
#include "core/viewer/rgb_image.h"
#include "tools/demo_positions.h"
#include "core/viewer/slice_figure.h"
#include "tools/demo_raw_survey.h"
#include "tools/outcome_text.h"

namespace karvel::cli {
namespace {

namespace fs = std::filesystem;

}  // namespace

// Chooses the demo by the number of arguments and the option before DIR, handing two of the three
// forms to their own routines. The --sliced form runs here from start to end: folders, survey
// files, parameters, slice run, then pictures drawn from the slice files read back from disk. Each
// stage needs what the one before it left, so a failure ends the command with a line on standard
// error; only the slice run's outcome is held back until the final exit status.
int RunDemo(const Args& args) {
  // demo DIR: the survey as it comes off the unit, for the whole workflow.
  if (args.size() == 1) return RunRawSurveyDemo(args[0]);
  if (args.size() == 2 && args[0] == "--positions") return RunPositionsDemo(args[1]);
  // The count is tested first, so args[0] is not touched when there are no arguments.
  if (args.size() != 2 || args[0] != "--sliced") {
    std::fprintf(stderr, "usage: karvel-cli demo [--sliced|--positions] DIR\n");
    return kExitUsage;
  }
  std::error_code ec;
  // Made absolute so that the drives folder and the paths printed at the end do not depend on the
  // working directory.
  const fs::path dir = fs::absolute(args[1], ec);
  const fs::path drives = dir / "drives";
  const fs::path images = dir / "images";
  // Parents are made along the way, so this also creates drives and c; folders left by an earlier
  // demo are not an error.
  fs::create_directories(drives / "c" / "GPR_OUTPUT", ec);
  fs::create_directories(images, ec);
  if (ec) {
    return Tell("demo", "cannot make the folders in " + dir.string(), kExitError);
  }
  ::setenv("KARVEL_DRIVES", drives.c_str(), 1);

  const SurveyDesign design;
  SurveyParameters survey;
  // A drive-letter path, looked up under the drives folder set above: C: is DIR/drives/c. The
  // variable therefore has to be set before the survey is written or any path resolved.
  survey.dataDirectory = "C:\\GPR_Data\\";
  survey.fileRoot = "\\DEMO";
  std::printf("Writing %d profiles of %g m, %g m apart (16-bit DZT, MRK and XYZ files)...\n", design.profiles,
              design.length_m, design.separation_m);
  // An empty string means success; otherwise the text is the reason, passed on as it is.
  if (const std::string failure = WriteSyntheticSurvey(design, survey); !failure.empty()) {
    return Tell("demo", failure, kExitError);
  }
  std::printf("Buried: a wall along Y at x = %g m (top %g m deep, %g ns), a foundation outline over x %g-%g m, "
              "y %g-%g m (top %g ns),\n        four point objects, two soil interfaces.\n",
              BuriedFeatures::kWallX, BuriedFeatures::kWallTop, TwoWayTimeNs(design, BuriedFeatures::kWallTop),
              BuriedFeatures::kFoundationX0, BuriedFeatures::kFoundationX1, BuriedFeatures::kFoundationY0,
              BuriedFeatures::kFoundationY1, TwoWayTimeNs(design, BuriedFeatures::kFoundationTop));

  // Submit Input and Run, as the slice form does them.
  ConsoleUi ui;
  SliceSettings settings = DemoSliceSettings(design, survey);
  SliceJob job;
  // The job's grid and window sizes are relied on only after kSubmitted; everything below reads
  // them from job, not from settings.
  const GetParametersStatus code = GetParameters(settings, survey, job, ui);
  if (code != GetParametersStatus::kSubmitted) {
    std::fprintf(stderr, "%s\n", Message(code));
    return 1;
  }
  std::printf("Slicing: %d x %d cells of %g x %g m, %d slices of %g ns from %g ns (boxes %g x %g m)...\n",
              job.X_columns, job.Y_rows, job.cell_Xsize, job.cell_Ysize, job.Z_layers, job.cell_Zsize, job.Z_first,
              job.box_Xsize, job.box_Ysize);
  SliceRun run{.job = job};
  // Starts as failed, so only a status returned by RunSliceJob can turn it into success. The
  // lambda writes it by reference, and it is read as soon as RunWithProgress returns.
  SliceRunStatus outcome = SliceRunStatus::kFailed;
  ui.RunWithProgress("Slicing", false,
                     [&](const ProgressFn& progress) { outcome = RunSliceJob(run, ui, {}, progress); });
  std::printf("%s\n", Message(outcome));

  // One figure per slice, and all of them side by side.
  std::vector<SliceGrid> slices;
  std::vector<std::string> windows;
  // Slice files count from 1 and the vectors from 0, hence the k - 1 below.
  for (int k = 1; k <= job.Z_layers; ++k) {
    SliceGrid slice;
    // The size is compared only once the file has been read; a grid whose columns or rows differ
    // from the job's stops the demo rather than being drawn.
    if (!ReadSliceGrid(SliceTextFileName(job, k), slice) || slice.columns != job.X_columns || slice.rows != job.Y_rows) {
      return Tell("demo", "cannot read " + ResolvePath(SliceTextFileName(job, k)), kExitError);
    }
    // Z_first is the centre of the first window, and box_Zsize its full thickness, which may
    // exceed the step. With Z_first 10, cell_Zsize 5 and box_Zsize 10, slice 3 is centred on 20
    // and named 15-25ns.
    const double centre = job.Z_first + (k - 1) * job.cell_Zsize;
    windows.push_back(StringPrintf("%g-%gns", centre - job.box_Zsize / 2, centre + job.box_Zsize / 2));
    slices.push_back(std::move(slice));
  }
  // The grids are moved out of slices here; from now on they are read through set.
  const SliceSet set = SetOfGrids(std::move(slices));
  const FigureText text;
  std::vector<std::string> labels;
  for (int k = 1; k <= job.Z_layers; ++k) {
    const SliceGrid& slice = set.slices[static_cast<std::size_t>(k - 1)];
    // For slice 3 of that example the stem is DEMO03_15-25ns; the two-digit number keeps up to 99
    // pictures in slice order when sorted by name.
    const std::string stem = StringPrintf("DEMO%02d_", k) + windows[static_cast<std::size_t>(k - 1)];
    const std::string name = FigureFileName(stem, slice);
    labels.push_back(stem);
    if (!WritePng((images / name).string(), SliceFigure(set, static_cast<std::size_t>(k - 1), stem, {}, text))) {
      return Tell("demo", "cannot write " + (images / name).string(), kExitError);
    }
  }
  // Drawn last, since the contact sheet needs the label of every slice.
  const fs::path overviewName = images / "DEMO_all_slices.png";
  if (!WritePng(overviewName.string(), ContactSheet(set, labels, {}, text))) {
    return Tell("demo", "cannot write " + overviewName.string(), kExitError);
  }

  std::printf("\nSurvey files:  %s (FILE1..FILE%d .DZT .MRK .XYZ)\n", ResolvePath(survey.dataDirectory).c_str(),
              survey.lastFileNumber);
  std::printf("Slice files:   %s .. %s\n", ResolvePath(SliceTextFileName(job, 1)).c_str(),
              fs::path(ResolvePath(SliceTextFileName(job, job.Z_layers))).filename().c_str());
  std::printf("INF file:      %s\n", ResolvePath(job.inf_outfilename).c_str());
  std::printf("Log:           %s\n", ResolvePath("c:\\GPR_OUTPUT\\output.txt").c_str());
  std::printf("Images:        %s (one figure per slice, named by time window and value range: viridis over\n"
              "               the slice's 2nd to 98th percentile, north up, axes in metres, scale and colour bars)\n",
              images.c_str());
  std::printf("Overview:      %s (slices 1 to %d, left to right, top to bottom)\n", overviewName.c_str(),
              job.Z_layers);
  // An incomplete run whose slice files could still be read gets its pictures and this summary,
  // yet exits with 1.
  return outcome == SliceRunStatus::kComplete ? 0 : 1;
}

}  // namespace karvel::cli
