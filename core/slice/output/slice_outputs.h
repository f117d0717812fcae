// The slice run's outputs in the data folder: one text file per slice
// (SaveTomogridData) and the INF file describing the run (SaveTomogridInfo).
// Each file is written under a temporary name in its folder and renamed into
// place once every file went through; a failed write leaves no trace and the
// older files of those names untouched.
// Text lines end in CR LF.
#pragma once

#include <string>
#include <vector>

#include "core/slice/job/slice_job.h"

namespace karvel {

// Version of the slice engine reported in the INF file.
inline constexpr double kTomogridVersion = 1.1;

// Outcomes of SaveTomogridData.
enum class SaveSlicesStatus {
  kSaved,
  kTxtNotOpened,
  kTxtNotSaved,  // a write failed, or the volume does not match the grid
};

// Outcomes of SaveTomogridInfo.
enum class SaveInfStatus {
  kSaved,
  kNotOpened,
  kNotSaved,
};

// The TXT file of slice `number` (from 1): txt_outfilename + the number
// ("%02d"), upper-cased, + ".TXT".
std::string SliceTextFileName(const SliceJob& job, int number);

// Writes the TXT file of every slice along the slice direction. Writes nothing when the template is
// empty. The files replace their older namesakes only once all are written.
SaveSlicesStatus SaveTomogridData(const SliceRun& run);

// Writes the INF file inf_outfilename, ending with the run's extra lines.
// Turns the job's output names to upper case before printing them.
SaveInfStatus SaveTomogridInfo(SliceRun& run);

// What SaveSliceSet did: the writers' outcomes (the INF is not written
// when the slices failed) and the leftovers of stopped runs it removed.
struct SliceSetSaved {
  SaveSlicesStatus data = SaveSlicesStatus::kSaved;
  SaveInfStatus info = SaveInfStatus::kSaved;
  std::vector<std::string> removedTemporaries;
};

// Writes the whole set, the TXT files and then the INF file, which records the
// run's identifier and each TXT file's size and checksum after its other
// lines. Everything is written under temporary names and through to the
// disk, then moved into place, the INF last: a failure leaves the older set
// as it was and no temporary file. Temporary files of stopped runs in the
// output folders are removed first.
SliceSetSaved SaveSliceSet(SliceRun& run);

const char* Message(SaveSlicesStatus status);
const char* Message(SaveInfStatus status);

}  // namespace karvel
