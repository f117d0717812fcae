// Outcome of a conversion step: a status and, on failure, a message that
// names the file and the fault, ready to show as it stands.
#pragma once

#include <string>

namespace karvel {

enum ConvertStatus {
  kConvertOk = 0,
  kConvertCannotOpen = 1,      // the input cannot be opened or read
  kConvertUnknownFormat = 2,   // not DZT, DT1 with its HD, or SEG-Y
  kConvertBadLayout = 3,       // header figures that do not fit the file
  kConvertBadMarks = 4,        // a DZX or .cor file beside the input that cannot be used
  kConvertSameFile = 5,        // the output would replace an input
  kConvertCannotWrite = 6,     // the output cannot be written
  kConvertBadCommandFile = 7,  // the converter's command file cannot be used
  kConvertNoSuchChannel = 8,   // a channel the input does not hold
};

struct ConvertResult {
  ConvertStatus status = kConvertOk;
  std::string message;

  bool ok() const { return status == kConvertOk; }
  static ConvertResult Fail(ConvertStatus status, std::string message) { return {status, std::move(message)}; }
};

}  // namespace karvel
