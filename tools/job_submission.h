// A slice job file submitted as the slice form's Submit Input does it, for
// the commands that run or plan it.
#pragma once

#include <string>

#include "core/slice/job/slice_job.h"
#include "core/slicejob/slice_job_file.h"

namespace karvel::cli {

// Reads the job file `jobFile` (missing keys keep the values the form starts
// with for the survey in c:\GPR_Input\GPR_Input.txt) and checks it with
// GetParameters, showing its message on the standard error. Returns kExitOk
// with `submitted` filled (and `parsed`, when given, with the file's
// values), or the exit status; messages start with "karvel-cli COMMAND: ".
int SubmitJobFile(const std::string& jobFile, const char* command, SliceJob& submitted,
                  SliceJobFile* parsed = nullptr);

}  // namespace karvel::cli
