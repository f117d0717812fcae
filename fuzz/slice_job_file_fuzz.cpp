// A slice job file, read over the slice form's starting values.
#include <string>

#include "core/slicejob/slice_job_file.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  SliceJobFile job;
  ParseSliceJobFile(std::string(fuzz::AsText(data, size)), job);
  return 0;
}
