// A synthetic GPR survey written as a field crew would bring it home: one
// 16-bit DZT profile per file with the fiducial marks the unit flags in its
// scans, and the MRK and XYZ files that the navigation tools make for it.
// Profiles run along X from 0, one profile separation apart along Y, at a
// walking speed that varies a little, with a few scans before the first mark.
//
// The ground holds features a user recognises in time slices: layered soil
// (a gently undulating shallow interface and a dipping deeper one), a
// straight wall running along Y, the outline of a rectangular foundation,
// and a few point objects (stones, pipe crossings) that give hyperbolas in
// the profiles and rings in the slices; plus random noise and the direct
// wave at the top of every trace.
//
// Used by the demo command, the benchmark and the tests.
#pragma once

#include <string>
#include <vector>

#include "core/slice/job/slice_job.h"
#include "core/survey/survey_parameters.h"

namespace karvel {

struct SurveyDesign {
  int profiles = 24;
  int first_file = 1;
  double length_m = 20;        // marked extent of every profile, along X from 0
  double separation_m = 0.5;   // between neighbouring profiles, along Y from 0
  double unit_marker_m = 1;    // a mark every unit marker, at 0 .. length
  double scans_per_m = 50;     // mean trace density
  int samples = 512;           // per trace: 256, 512 or 1024
  float range_ns = 60;         // time window of a trace
  double velocity_m_per_ns = 0.1;
  bool buried_features = true;  // false: soil noise and the direct wave only
  double noise = 120;           // noise amplitude on the 16-bit scale
  unsigned seed = 1;
  // Lines as crews walk them: odd-numbered profiles start this much further
  // along X (their marks too), and every profile bows this far along Y at
  // its middle. The MRK and XYZ files still place the marks from X = 0 on
  // the straight line, as a region grid does.
  double odd_line_start_m = 0;
  double bend_m = 0;
};

// Where the antenna was at every scan of one profile, metres.
struct ScanTrack {
  std::vector<double> x;
  std::vector<double> y;
};

// Where the demo survey's features lie (metres, depths below the surface).
struct BuriedFeatures {
  // A straight wall along Y.
  static constexpr double kWallX = 12.0, kWallHalfWidth = 0.2, kWallTop = 0.5;
  // Outline of a rectangular foundation, walls kFoundationHalfWidth wide each side of the outline.
  static constexpr double kFoundationX0 = 3.0, kFoundationX1 = 8.0, kFoundationY0 = 2.0, kFoundationY1 = 7.0;
  static constexpr double kFoundationHalfWidth = 0.2, kFoundationTop = 0.8;
};

// The scan positions of profile `p` (from 0) of the survey WriteSyntheticSurvey
// writes for `design`.
ScanTrack SyntheticScanTrack(const SurveyDesign& design, int p);

// Two-way time (ns) of a depth at the survey's velocity.
double TwoWayTimeNs(const SurveyDesign& design, double depth_m);

// Writes FILE<n>.DZT, FILE<n>.MRK and FILE<n>.XYZ for every profile into
// survey.dataDirectory (created when missing), and fills `survey` as the
// navigation tools leave it: file numbers, profiling along X, unit marker,
// profile separation and the along-profile extent. Returns "" or a text
// saying which file could not be written.
std::string WriteSyntheticSurvey(const SurveyDesign& design, SurveyParameters& survey);

// The slice form's values a user would submit for the survey: the starting
// values (box sizes included) with a grid of quarter metres and the window
// from 0 to 40 ns (or the trace's window, when shorter) in 2 ns slices.
SliceSettings DemoSliceSettings(const SurveyDesign& design, const SurveyParameters& survey);

}  // namespace karvel
