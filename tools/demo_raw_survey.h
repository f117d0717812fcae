// karvel-cli demo DIR: the demo survey as it comes off the radar unit,
// before any preparation, for the whole workflow (scripts/workflow.script)
// to turn into slices.
#pragma once

#include <string>

#include "tools/demo_survey/synthetic_survey.h"

namespace karvel::cli {

// Writes one file per profile of `design` into `folder` (a program folder
// name ending in a separator; created when missing), named as the unit
// names them: "FILE____" + the file number with three digits + ".DZT", laid
// out as a current GSSI unit records them (32-bit signed samples after an
// extended header, a trace counter in sample 0) with the marks as way
// points in a DZX file beside each. The profiles are those of
// WriteSyntheticSurvey, the 16-bit amplitudes in the upper halves of the
// samples, except that the even-numbered ones were walked back from the far
// end of the grid: their scans stand in reverse order, as in a zig-zag
// survey. No navigation files are written. Returns "" or a text saying which
// file could not be written.
std::string WriteRawSurvey(const SurveyDesign& design, const std::string& folder);

// Makes the drives folder DIR/drives with the folders the program expects on
// drive c (GPR_Input, GPR_OUTPUT, GPR_working, GPR_Data), writes the default
// demo survey into c:\raw with WriteRawSurvey, and tells how to run the
// workflow on it.
int RunRawSurveyDemo(const std::string& dir);

}  // namespace karvel::cli
