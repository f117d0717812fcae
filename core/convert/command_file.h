// The converter's command file, as Convert and Rename writes it
// ("converter.cmd", lines ended by CR LF):
//   batch = 'true'
//   (empty line)
//   num_input_files = N
//   input_filelist[] =
//   N input names
//   (empty line, left out when N is not above 0)
//   output_filelist[] =
//   N output names
// A count of 0 or below with both lists empty asks for nothing.
#pragma once

#include <string>
#include <vector>

#include "core/convert/convert_result.h"

namespace karvel {

struct ConverterCommand {
  std::vector<std::string> inputs;
  std::vector<std::string> outputs;  // output i is made from input i
};

// Parses the command file's text. Failure (ConvertStatus::kBadCommandFile) names
// what is wrong; then nothing is to be converted. Lines may end in LF alone;
// blanks around names and keywords are ignored.
ConvertResult ParseConverterCommand(const std::string& text, ConverterCommand& parsed);

// Reads and parses the command file `path` (a program file name).
ConvertResult ReadConverterCommand(const std::string& path, ConverterCommand& command);

}  // namespace karvel
