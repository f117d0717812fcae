// A fixture for end-to-end runs over a survey whose files lie at the root of
// drive c, which is also the current folder: with an empty data directory the
// navigation files go to the current folder and the slice form reads from the
// root of drive c, so both name the same files. The working and parameter
// folders exist.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"
#include "support/temp_drives.h"

namespace karvel::test {

class DriveCSurvey : public ::testing::Test {
 protected:
  DriveCSurvey() {
    drives.MakeDir("drives/c/GPR_working");
    drives.MakeDir("drives/c/GPR_Input");
  }

  // The file of profile `n` with `extension` (".DZT", ".MRK", ...).
  std::filesystem::path File(int n, const char* extension) const {
    return drives.Drive() / ("FILE" + std::to_string(n) + extension);
  }

  ProgramRun Run(const std::string& script) {
    std::filesystem::current_path(drives.Drive());
    return RunScriptFile(drives, script);
  }

  TempDrives drives;
};

}  // namespace karvel::test
