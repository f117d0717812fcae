// Slice job files: a slice run described in a text file instead of the slice
// form. One "key = value" a line; "#" starts a comment; blank lines and blanks
// around keys and values are ignored. The keys are the field names of
// SliceSettings plus data_directory, the folder of the FILEn.DZT profiles;
// `processing` holds the processing chain run on every profile before
// slicing ("dewow:window=10 bandpass:low=50,high=300 envelope").
#pragma once

#include <string>

#include "core/slice/slice_job.h"

namespace karvel {

struct SliceJobFile {
  SliceSettings settings;      // fields not in the file keep their values
  std::string data_directory;  // ends in a separator
};

// Parses `text` into `job`, whose settings hold the values missing keys
// take. Returns "" or the first fault as "line N: reason": a line that is not
// "key = value", an unknown or repeated key, a value that is not a number of
// the field's kind or out of the field's choices, an out_name with a folder
// in it, a processing chain that does not parse, or no data_directory.
std::string ParseSliceJobFile(const std::string& text, SliceJobFile& job);

}  // namespace karvel
