/*
 * Converts the pairs of a command one after another and words a report line for each. ConvertBatch
 * first holds an output against the command's inputs, converts the pair only if nothing clashes,
 * then counts a failure and passes the line on, so one bad file does not stop the rest.
 */
#include "core/convert/convert_batch.h"

#include "core/formats/sidecar_files.h"
#include "platform/files.h"

namespace karvel {

std::string ConversionLine(const std::string& in, const std::string& out, const ConvertResult& result,
                           const ConversionReport& report) {
  if (!result.ok()) return "FAILED " + in + " -> " + out + ": " + result.message;
  return "converted " + in + " -> " + out + ": " + report.description + ", " + std::to_string(report.channels) +
         (report.channels == 1 ? " channel, " : " channels, ") + std::to_string(report.samples) + " samples, " +
         std::to_string(report.traces) + " scans, " + std::to_string(report.marks) + " marks, amplitudes " +
         report.ScaleText() + (report.note.empty() ? "" : " (" + report.note + ")");
}

int ConvertBatch(const ConverterCommand& command, const std::function<void(const std::string&)>& say) {
  int failures = 0;
  for (size_t i = 0; i < command.inputs.size() && i < command.outputs.size(); ++i) {
    const std::string& in = command.inputs[i];
    const std::string& out = command.outputs[i];
    ConvertResult result;
    ConversionReport report;
    // Goes over the whole list, not only input i: the first output could name the third input, or
    // a companion file of it, which a later pair still has to read.
    for (const std::string& other : command.inputs) {
      if (const std::string input = FirstSameFile(out, DataFileAndSidecars(other)); !input.empty()) {
        result =
            ConvertResult::Fail(ConvertStatus::kSameFile, out + ": the output would replace the input " + input + ".");
        break;
      }
    }
    if (result.ok()) result = ConvertGprFile(in, out, &report);
    if (!result.ok()) ++failures;
    say(ConversionLine(in, out, result, report));
  }
  return failures;
}

}  // namespace karvel
