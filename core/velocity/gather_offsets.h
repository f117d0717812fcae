// The antenna separations of a common-midpoint gather. A Sensors & Software
// unit records a CMP gather as a DT1 whose HD file says "CMP" in its
// SURVEY MODE line; its STARTING POSITION and STEP SIZE USED are then the
// first separation and its increase from trace to trace.
#pragma once

#include <string>
#include <vector>

namespace karvel {

// `traces` separations, `first` + k·`step` metres.
std::vector<double> EvenOffsets(int traces, double first, double step);

// The separations of `traces` traces from the HD file beside the DT1 file
// `name`; "" or why the file is not a gather that gives them (no HD file,
// a survey mode other than CMP, no step, positions not in metres).
// `offsets` is left untouched then.
std::string GatherOffsetsFromHd(const std::string& name, int traces, std::vector<double>& offsets);

}  // namespace karvel
