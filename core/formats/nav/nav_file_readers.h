// Readers of a profile's navigation files: the MRK file (trace numbers of the
// fiducial marks) and the XYZ file (X, Y, Z of each mark).
//
// Both return a NavFileStatus; on failure the count is 0 and the array is
// left empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>


namespace karvel {

// Longest piece of a line the readers take at once; a longer line is read
// in pieces, each counting as a line.
inline constexpr std::size_t kNavLinePiece = 162;

// X, Y and Z of one mark, from the XYZ file.
struct TickXyz {
  double x = 0;
  double y = 0;
  double z = 0;
};

// Outcomes of both readers; the numbers are the rows of their message tables.
enum NavFileStatus : int {
  kNavFileRead = 0,
  kNavFileNotOpened = 1,
  kNavFileNoCount = 2,       // the count line is missing
  kNavFileNoStorage = 3,
  kNavFileTooFewValues = 4,  // the file ends (or a record breaks off) before the count is reached
  kNavFileCountBelowTwo = 5,
};

NavFileStatus GetMrkData(const std::string& name, int32_t& count, std::vector<int32_t>& traceNumbers);
NavFileStatus GetXyzData(const std::string& name, int32_t& count, std::vector<TickXyz>& records);

const char* GetMrkDataMessage(int status);
const char* GetXyzDataMessage(int status);

}  // namespace karvel
