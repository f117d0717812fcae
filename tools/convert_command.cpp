// karvel-cli convert IN OUT: writes OUT as the radar data file IN in the
// 16-bit DZT layout the program reads (see core/convert/convert_file.h).
// The report line goes to the standard error; exit status 0 when converted,
// 1 when not (OUT is then not written), 2 for wrong arguments.
#include <cstdio>

#include "core/convert/convert_batch.h"
#include "tools/commands.h"

namespace karvel::cli {

int RunConvert(const Args& args) {
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: karvel-cli convert IN OUT\n");
    return 2;
  }
  ConversionReport report;
  const ConvertResult result = ConvertGprFile(args[0], args[1], &report);
  std::fprintf(stderr, "%s\n", ConversionLine(args[0], args[1], result, report).c_str());
  return result.ok() ? 0 : 1;
}

}  // namespace karvel::cli
