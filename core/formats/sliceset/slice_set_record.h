// The lines a slice run adds to its INF file after everything else it
// records, so that readers can tell a whole set from one mixed of two runs:
//
//   Run identifier = 9f3c01aa
//   Slice file =      1234 0a1b2c3d GRID01.TXT
//
// one "Slice file" line per TXT file with its size in bytes, its CRC-32
// (zlib's) in hexadecimal and its name. Readers of INF files without these
// lines read them as before; other extra lines are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace karvel {

struct SliceFileRecord {
  std::string name;  // the file's name in its folder, without a folder
  std::uint64_t bytes = 0;
  std::uint32_t crc = 0;
};

struct SliceSetRecord {
  std::string run;  // empty when the INF file records no run
  std::vector<SliceFileRecord> files;
};

// The CRC-32 of `size` bytes, continuing from `crc` (0 to start).
std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size);

// The identifier of the run that wrote `files`: the CRC-32 of their names,
// sizes and checksums in hexadecimal. It depends on the files alone, so a
// run repeated on the same data writes the same INF file, byte for byte.
std::string RunIdentifierOf(const std::vector<SliceFileRecord>& files);

// The record's lines, each ending in "\n", starting with an empty line.
std::string SliceSetRecordText(const SliceSetRecord& record);

// Reads the record from the INF file's lines. An INF file without a run
// identifier gives an empty record and true. False, with `reason`, when a
// record line is garbled or a file is listed twice.
bool ReadSliceSetRecord(const std::vector<std::string>& lines, SliceSetRecord& record, std::string& reason);

}  // namespace karvel
