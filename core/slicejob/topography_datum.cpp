#include "core/slicejob/topography_datum.h"

#include <algorithm>
#include <limits>

#include "core/elevation/elevation_file.h"
#include "core/formats/string_printf.h"

namespace karvel {

std::string SetTopographyDatum(const SliceJobFile& file, SliceJob& job) {
  if (!job.topography) return "";
  double highest = -std::numeric_limits<double>::infinity();
  for (const std::string& profile : job.data_infilenames) {
    const std::string name = ElevationFileName(profile);
    std::vector<ElevationMark> marks;
    int badLine = 0;
    const ElevationFileStatus status = ReadElevationFile(name, marks, badLine);
    if (status != kElevationFileRead) {
      std::string why = ElevationFileMessage(status);
      if (status == kElevationFileBadLine) why += " (line " + std::to_string(badLine) + ")";
      return "line " + std::to_string(file.topography_line) +
             ": topography = yes needs an elevation file for every profile; " + name + " " + why;
    }
    for (const ElevationMark& mark : marks) highest = std::max(highest, mark.z);
  }
  job.datum_elevation = highest;
  return "";
}

std::vector<std::string> TopographyInfLines(const SliceJob& job) {
  if (!job.topography) return {};
  return {"", StringPrintf("Topography = yes: traces shifted by their depth below the datum elevation %.3f m; slices at constant elevation", job.datum_elevation)};
}

}  // namespace karvel
