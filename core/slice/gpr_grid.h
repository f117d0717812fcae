// Loads the used traces of one data file into the job as a grid of unsigned
// 16-bit samples (32768 is zero amplitude), and releases it again.
#pragma once

#include "core/slice/slice_job.h"

namespace karvel {

enum GridMode { kGridLoad = 0, kGridRelease = 1 };

// Mode kGridLoad reads traces first_trace .. first_trace + grid_cols - 1 of
// data_infilenames[fileIndex] into job.grid; kGridRelease frees the grid.
// Returns 0 or a code of GetGprDataAsGridU16Message. A failed load leaves no grid.
int GetGprDataAsGridU16(int mode, int fileIndex, SliceJob& job);

const char* GetGprDataAsGridU16Message(int status);

// Bytes of one sample of an element type, 0 for types the loader refuses.
int GridElementSize(int inputDatatype);

}  // namespace karvel
