// The converter's run over a command file: input i into output i, one
// report line per file.
#pragma once

#include <functional>
#include <string>

#include "core/convert/command_file.h"
#include "core/convert/convert_file.h"

namespace karvel {

// The report line of one conversion: "converted IN -> OUT: ..." with the
// figures, or "FAILED IN -> OUT: message".
std::string ConversionLine(const std::string& in, const std::string& out, const ConvertResult& result,
                           const ConversionReport& report);

// Converts every pair of `command`, passing each report line to `say`, and
// returns how many failed. An output that names any input of the command
// is refused, so a batch never overwrites its own inputs.
int ConvertBatch(const ConverterCommand& command, const std::function<void(const std::string&)>& say);

}  // namespace karvel
