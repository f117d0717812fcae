#include "core/slicejob/topography_datum.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/elevation/elevation_file.h"
#include "core/formats/text/string_printf.h"
#include "core/report/reporter.h"
#include "core/slice/generate_slices.h"
#include "core/slice/input/run_storage.h"

namespace karvel {
namespace {

// The run shows what is wrong with a profile's positions; the datum's
// reading of them stays silent.
class SilentReporter : public Reporter {
 protected:
  MessageAnswer Show(const std::string&, const std::string&, MessageButtons) override { return MessageAnswer::kOk; }
};

}  // namespace

std::string SetTopographyDatum(const SliceJobFile& file, SliceJob& job) {
  if (!job.topography) return "";
  double highest = -std::numeric_limits<double>::infinity();
  // The traces' elevations are splined from the marks' as the run splines
  // them, and may rise above every mark between two of them.
  SliceRun probe{.job = job};
  SilentReporter silent;
  for (std::size_t j = 0; j < job.data_infilenames.size(); ++j) {
    const std::string& profile = job.data_infilenames[j];
    const std::string name = ElevationFileName(profile);
    const ElevationFileRead read = ReadElevationFile(name);
    if (read.outcome != ElevationFileStatus::kRead) {
      std::string why = Message(read.outcome);
      if (read.outcome == ElevationFileStatus::kBadLine) why += " (line " + std::to_string(read.badLine) + ")";
      return "line " + std::to_string(file.topography_line) +
             ": topography = yes needs an elevation file for every profile; " + name + " " + why;
    }
    for (const ElevationMark& mark : read.marks) highest = std::max(highest, mark.z);
    if (LoadFilePositions(probe, static_cast<int>(j), silent) == GenerateSlicesStatus::kDone) {
      for (const double z : probe.file.trace_Zval) highest = std::max(highest, z);
    }
    ReleaseFileStorage(probe);
  }
  job.datum_elevation = std::isfinite(highest) ? highest : 0;
  return "";
}

std::vector<std::string> TopographyInfLines(const SliceJob& job) {
  if (!job.topography) return {};
  return {"", StringPrintf("Topography = yes: traces shifted by their depth below the datum elevation %.3f m; "
                           "slices at constant elevation",
                           job.datum_elevation)};
}

}  // namespace karvel
