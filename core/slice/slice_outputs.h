// The slice run's outputs in the data folder: one text file per slice
// (SaveTomogridData) and the INF file describing the run (SaveTomogridInfo).
// Each file is written under a temporary name in its folder and renamed into
// place once every write went through; a failed file leaves no trace and an
// older file of that name untouched.
// Text lines end in CR LF.
#pragma once

#include <string>

#include "core/slice/slice_job.h"

namespace karvel {

// Version of the slice engine reported in the INF file.
inline constexpr double kTomogridVersion = 1.1;

// Outcomes of SaveTomogridData; the numbers are its message table's rows
// (the BIN and PCX rows belong to outputs this system does not write).
enum SaveSlicesStatus : int {
  kSlicesSaved = 0,
  kSlicesTxtNotOpened = 1,
  kSlicesBinNotOpened = 2,
  kSlicesPcxNotOpened = 3,
  kSlicesTxtNotSaved = 4,  // a write failed, or the volume does not match the grid
};

// Outcomes of SaveTomogridInfo; the numbers are its message table's rows.
enum SaveInfStatus : int {
  kInfSaved = 0,
  kInfNotOpened = 1,
  kInfNotSaved = 2,
};

// The TXT file of slice `number` (from 1): txt_outfilename + the number
// ("%02d"), upper-cased, + ".TXT".
std::string SliceTextFileName(const SliceJob& job, int number);

// Writes the TXT file of every slice along the slice direction. Writes nothing when the template is
// empty.
SaveSlicesStatus SaveTomogridData(const SliceRun& run);

// Writes the INF file inf_outfilename. Turns the job's output names to upper
// case before printing them.
SaveInfStatus SaveTomogridInfo(SliceRun& run);

const char* SaveTomogridDataMessage(int status);
const char* SaveTomogridInfoMessage(int status);

}  // namespace karvel
