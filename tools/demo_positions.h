// karvel-cli demo --positions DIR: the demo survey walked as crews walk it
// (odd-numbered lines start 1.25 m further along, every line bows gently),
// with a total-station track per profile (FILEn.CSV: trace, easting,
// northing, elevation on a map grid turned 20 degrees from east). The
// survey is sliced twice: with the region grid's navigation files (REGION
// slices: the wall comes out staggered line by line) and with navigation
// files made from the tracks (POSITIONS slices: the wall comes out straight).
#pragma once

#include <string>

#include "tools/demo_survey/synthetic_survey.h"

namespace karvel::cli {

// The design of the positions demo.
SurveyDesign PositionsDemoDesign();

// Writes FILEn.CSV beside the profiles in `folder` (a program folder name
// ending in a separator): a fix every tenth scan and at the last one.
// Returns "" or a text saying which file could not be written.
std::string WriteDemoTracks(const SurveyDesign& design, const std::string& folder);

int RunPositionsDemo(const std::string& dir);

}  // namespace karvel::cli
