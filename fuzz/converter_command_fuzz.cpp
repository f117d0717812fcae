// The converter's command file, read from disk as the converter reads it.
#include "core/convert/command_file.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace karvel;
  fuzz::WriteScratch("c:\\FUZZ\\converter.cmd", fuzz::AsText(data, size));
  ConverterCommand command;
  ReadConverterCommand("c:\\FUZZ\\converter.cmd", command);
  return 0;
}
