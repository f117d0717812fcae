// Where each profile of a survey ran: its marks' trace numbers (MRK file)
// and positions (XYZ file), for the slice map's profile lines and for
// finding the profile and trace nearest to a point of the map.
#pragma once

#include <limits>
#include <string>
#include <vector>

namespace karvel {

struct ProfileLine {
  std::string profile;     // the profile file, a program file name ("c:\GPR_Data\FILE3.DZT")
  std::vector<int> traces; // of the marks, increasing
  std::vector<double> x, y;
};

// The tracks of every FILEn.DZT in `folder` (a program file name) with an
// MRK and an XYZ file of as many marks beside it, in profile number order.
// Profiles whose navigation files are missing or disagree are left out.
std::vector<ProfileLine> ReadProfileLines(const std::string& folder);

struct NearestTrace {
  int track = -1;  // index into the tracks; -1 when there is none
  int trace = 0;   // the trace at the nearest point of the track
  double distance = std::numeric_limits<double>::infinity();  // m
};

// The point of all tracks nearest to (x, y), between marks on the straight
// line joining them, and the trace there (traces spread evenly between marks).
NearestTrace FindNearestTrace(const std::vector<ProfileLine>& tracks, double x, double y);

}  // namespace karvel
