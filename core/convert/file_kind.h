// What a file that holds no radar profile the program reads is, judged by
// its first bytes and, for other vendors' radar data, by its extension: the
// files a radar unit and a crew leave beside the profiles (info and position
// files, mark lists, tables, pictures), named so a listing can say what
// each is instead of reporting it as a broken profile.
#pragma once

#include <string>

namespace karvel {

enum class FileKind {
  kUnknown,
  kSsHd,           // S&S HD info file
  kSsGps,          // S&S GPS position file
  kGssiDzx,        // GSSI DZX mark file (XML)
  kGssiDzg,        // GSSI DZG position file (NMEA)
  kMalaRad,        // MALA .rad header
  kMalaCor,        // MALA .cor position file
  kTable,          // a table of numbers (positions, topography)
  kPicture,        // PNG, JPEG, TIFF or BMP
  kUnsupportedRadar,  // another vendor's radar data the program cannot read
};

struct FileKindGuess {
  FileKind kind = FileKind::kUnknown;
  // "an S&S HD info file", "IDS radar data (.dt), which is not supported"; "" when unknown
  std::string name;
};

// Reads at most the first few kilobytes of `path` (a program file name).
FileKindGuess GuessFileKind(const std::string& path);

}  // namespace karvel
