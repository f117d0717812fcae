// The parameter file read back, then Submit Input of the slice form with the
// starting values it gives. Input: the parameter file, then "\n#SUBMIT\n"
// and optionally the numbers first file, last file, first and last time and
// layers, which replace those values.
#include <cstdio>
#include <memory>
#include <string>

#include "core/slice/job/slice_parameters.h"
#include "core/survey/gpr_input_file.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  const auto [parameters, submit] = fuzz::SplitInput(fuzz::AsText(data, size), "\n#SUBMIT\n");
  fuzz::WriteScratch("c:\\GPR_Input\\GPR_Input.txt", parameters);
  auto survey = std::make_unique<SurveyParameters>();
  GetGprInputFile(*survey);
  SliceSettings settings = SetSliceDefaults(*survey);
  const std::string numbers(submit.substr(0, 200));
  std::sscanf(numbers.c_str(), "%d %d %f %f %d", &settings.first_file, &settings.last_file, &settings.Z_first,
              &settings.Z_last, &settings.Z_layers);
  fuzz::SilentUi ui;
  SliceJob job;
  GetParameters(settings, *survey, job, ui);
  return 0;
}
