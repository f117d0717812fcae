// Slice job files: a slice run described in a text file instead of the slice
// form. One "key = value" a line; "#" starts a comment; blank lines and blanks
// around keys and values are ignored. The keys are the field names of
// SliceSettings plus data_directory, the folder of the FILEn.DZT profiles,
// log, what the run's diagnostic log holds (full, summary or none), and
// processing, the processing chain run on every profile before slicing
// ("dewow:window=10 bandpass:low=50,high=300 envelope").
#pragma once

#include <string>

#include "core/depth/velocity_model.h"
#include "core/interpolate/interpolation_method.h"
#include "core/slice/job/slice_job.h"

namespace karvel {

struct SliceJobFile {
  SliceSettings settings;      // fields not in the file keep their values
  std::string data_directory;  // ends in a separator
  // interpolate = METHOD[:NAME=VALUE,...] fills the cells between the lines
  // (see core/interpolate/interpolation_method.h); blank_beyond = M (metres)
  // keeps cells farther than M from every trace empty.
  InterpolationMethod interpolation;
  double blank_beyond = 0;
  // velocity = V or FROM-TO:V,... (m/ns, ns) reads the slices in depth; with
  // slice_unit = depth, Z_first, Z_last and box_Zsize are given in metres
  // below time zero and turned into two-way times here.
  VelocityModel velocity;
  bool slices_in_depth = false;
  // topography = yes shifts every trace by its elevation below the survey's
  // highest mark (see SliceJob::topography); the line it was given on names
  // it in later refusals.
  bool topography = false;
  int topography_line = 0;
  // A job file's run logs a line per file unless it asks for the full log.
  SliceLogDetail log = SliceLogDetail::kSummary;

  // Puts the keys that have no field on the slice form into the submitted job.
  void AddTo(SliceJob& job) const {
    job.interpolation = interpolation.gdal_text;
    job.blank_beyond = blank_beyond;
    job.topography = topography;
    if (topography) job.time_of_depth = [velocity = velocity](double metres) { return velocity.Time(metres); };
  }
};

// Parses `text` into `job`, whose settings hold the values missing keys
// take. Returns "" or the first fault as "line N: reason": a line that is not
// "key = value", an unknown or repeated key, a value that is not a number of
// the field's kind or out of the field's choices, an out_name with a folder
// in it, a processing chain that does not parse, no data_directory, or
// slice_unit = depth without a single velocity or without Z_first and
// Z_last, or topography = yes without a velocity.
std::string ParseSliceJobFile(const std::string& text, SliceJobFile& job);

}  // namespace karvel
