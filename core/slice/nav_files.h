// Readers of a profile's navigation files: the MRK file (trace numbers of the
// fiducial marks) and the XYZ file (X, Y, Z of each mark).
//
// Both return a status, 0 on success and otherwise a code of their message
// table; on failure the count is 0 and the array is left empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/slice/slice_job.h"

namespace karvel {

// Longest piece of a line the readers take at once; a longer line is read
// in pieces, each counting as a line.
inline constexpr std::size_t kNavLinePiece = 162;

int GetMrkData(const std::string& name, int32_t& count, std::vector<int32_t>& traceNumbers);
int GetXyzData(const std::string& name, int32_t& count, std::vector<TickXyz>& records);

const char* GetMrkDataMessage(int status);
const char* GetXyzDataMessage(int status);

}  // namespace karvel
