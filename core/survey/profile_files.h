// The files of the survey's profiles and the walk over them.
//
// Profiles are numbered in region order: the k-th profile overall (k from 0,
// region 0 first) has file number firstFileNumber + k, and every file of
// profile n is the data directory followed by "FILE", the decimal n and an
// extension (".DZT", ".XYZ", ".MRK", ".MEDT").
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/formats/written_file.h"

namespace karvel {

// dataDirectory + "FILE" + n + extension.
std::string ProfileFileName(const std::string& dataDirectory, long long fileNumber,
                            const char* extension);

// A region count usable as an index bound of the 100-entry region arrays.
int UsableRegionCount(int regionCount);

// Calls visit(region, fileNumber) for every profile of regions 0 to
// regionCount - 1, profilesPerRegion[r] profiles each (none for a count of
// 0 or less). Stops early, returning false, when visit returns false.
template <typename Visit>
bool ForEachProfile(int regionCount, const int32_t* profilesPerRegion, int firstFileNumber,
                    Visit&& visit) {
  long long fileNumber = firstFileNumber;
  const int regions = UsableRegionCount(regionCount);
  for (int region = 0; region < regions; ++region) {
    for (int32_t profile = 0; profile < profilesPerRegion[region]; ++profile) {
      if (!visit(region, fileNumber)) return false;
      ++fileNumber;
    }
  }
  return true;
}

}  // namespace karvel
