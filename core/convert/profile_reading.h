// How the program reads one file: the identification's figures (what the
// slice engine goes by), the converter's reading, and which of them the
// file needs. What `karvel-cli info` reports.
#pragma once

#include <string>

#include "core/convert/convert_result.h"
#include "core/convert/file_kind.h"
#include "core/convert/gpr_source.h"
#include "core/formats/gpr_file_type.h"

namespace karvel {

enum class EngineReading {
  kAsItStands,      // the slice engine reads the file by the identification's figures
  kFirstChannel,    // as it stands, but channel 1 only of several
  kConvertFirst,    // only the converter reads it right: convert it first
  kNotAProfile,     // nothing the program has reads it
};

struct ProfileReading {
  GprFileTypeStatus status = kGprFileTypeExamined;
  GprFileInfo info;              // meaningful when status is kGprFileTypeExamined
  bool identified = false;       // examined, and a format recognised
  ConvertResult converted;       // the converter's verdict
  GprSource source;              // the converter's reading, when converted.ok()
  EngineReading engine = EngineReading::kNotAProfile;
  FileKindGuess kind;            // what the file is, when it is no profile
};

// Reads `path` (a program file name) both ways; only reads the file.
ProfileReading ReadProfile(const std::string& path);

// The line saying which reading the slice engine would use, and what to do.
std::string EngineReadingText(const ProfileReading& reading);

// "FILE: not a radar profile Karvel reads", with what the file is, or what
// the converter found wrong with it.
std::string NotAProfileText(const std::string& path, const ProfileReading& reading);

}  // namespace karvel
