// Navigation files from measured positions: for every profile FIRST..LAST of
// a data folder, the track recorded beside its data file (FILEn.DZG,
// FILEn.GPS or FILEn.CSV) becomes its mark file FILEn.MRK and coordinate
// file FILEn.XYZ in one survey grid, and GRID.txt records where that grid
// lies on the map.
//
// Geographic tracks are projected through PROJ, into the UTM zone of the
// survey's first fix unless an EPSG code names another projected system;
// CSV tracks are taken as metres already. The grid's origin and rotation
// are given, or fitted to the survey's lines (FitSurveyGrid).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/positions/survey_grid.h"
#include "core/report/progress.h"
#include "core/positions/track_readers.h"

namespace karvel {

struct NavFromPositionsRequest {
  TrackFormat format = TrackFormat::kCsv;
  std::string dataDirectory;  // a program folder name ending in a separator
  long long firstFile = 1;
  long long lastFile = 1;
  int epsg = 0;   // 0: the UTM zone of the survey's first fix
  int every = 1;  // a control point every `every`-th fix
  std::optional<SurveyGrid> grid;  // given; otherwise fitted to the lines
  // Told of each profile before its track is read (the track's name) and
  // again before its files are written (its MRK name); false stops the run
  // there (the report's `cancelled`). The pairs written before then are in
  // place unless an OutputSet holds them (the desktop's Cancel).
  ProgressFn progress;
};

// Most profiles one run takes, so a mistyped range cannot run for ever.
inline constexpr long long kMaxNavProfiles = 100000;

struct NavFromPositionsReport {
  std::vector<std::string> lines;  // what was written or refused, one line per profile, then the grid
  int written = 0;                 // profiles whose files were written
  int refused = 0;                 // profiles left without files
  SurveyGrid grid;
  std::string coordinateSystem;
  bool cancelled = false;  // the progress function stopped the run

  bool complete() const { return written > 0 && refused == 0; }
};

// Reads every track, refusing (with a line naming the file) a profile whose
// track cannot be read or holds fewer than two usable fixes, then writes the
// files of the others. When the profile's data file FILEn.DZT is there, its
// trace count bounds the control points, as the slice run requires.
NavFromPositionsReport MakeNavFromPositions(const NavFromPositionsRequest& request);

}  // namespace karvel
