// Outcome of a conversion step: a status and, on failure, a message that
// names the file and the fault, ready to show as it stands.
#pragma once

#include <string>

namespace karvel {

enum class ConvertStatus {
  kOk,
  kCannotOpen,      // the input cannot be opened or read
  kUnknownFormat,   // not DZT, DT1 with its HD, or SEG-Y
  kBadLayout,       // header figures that do not fit the file
  kBadMarks,        // a DZX or .cor file beside the input that cannot be used
  kSameFile,        // the output would replace an input
  kCannotWrite,     // the output cannot be written
  kBadCommandFile,  // the converter's command file cannot be used
  kNoSuchChannel,   // a channel the input does not hold
};

struct ConvertResult {
  ConvertStatus status = ConvertStatus::kOk;
  std::string message;

  bool ok() const { return status == ConvertStatus::kOk; }
  static ConvertResult Fail(ConvertStatus status, std::string message) { return {status, std::move(message)}; }
};

}  // namespace karvel
