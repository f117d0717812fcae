/*
 * Prints the run record of an INF file and parses it back, both sides using the same two line
 * heads. The run identifier is a checksum of the printed file lines, so RunIdentifierOf goes
 * through SliceSetRecordText, and its result must be stored in `run` before the final text is
 * made. Reading fills a local record and hands it over only once every check has passed.
 */
#include "core/formats/sliceset/slice_set_record.h"

#include <zlib.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>
#include <string_view>

#include "core/formats/text/text_fields.h"

namespace karvel {
namespace {

constexpr const char* kRunHead = "Run identifier = ";
constexpr const char* kFileHead = "Slice file = ";

bool StartsWith(const std::string& text, const char* head) { return text.rfind(head, 0) == 0; }

}  // namespace

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const Bytef*>(data);
  uLong value = crc;
  // zlib takes at most a uInt of bytes at a time.
  while (size > 0) {
    const std::size_t piece = std::min<std::size_t>(size, std::numeric_limits<uInt>::max());
    // Feeding the running value back in makes the pieces give the same checksum as one call over
    // the whole range.
    value = ::crc32(value, bytes, static_cast<uInt>(piece));
    bytes += piece;
    size -= piece;
  }
  return static_cast<std::uint32_t>(value);
}

std::string RunIdentifierOf(const std::vector<SliceFileRecord>& files) {
  // `run` stays empty because the identifier cannot cover itself. The order of the files counts,
  // and changing the printed format changes every identifier.
  SliceSetRecord unnamed;
  unnamed.files = files;
  const std::string lines = SliceSetRecordText(unnamed);
  char text[16];
  std::snprintf(text, sizeof text, "%08" PRIx32, Crc32(0, lines.data(), lines.size()));
  return text;
}

std::string SliceSetRecordText(const SliceSetRecord& record) {
  std::string text = "\n" + std::string(kRunHead) + record.run + "\n";
  for (const SliceFileRecord& file : record.files) {
    // Holds the longest head: 13 characters, up to 20 digits, a blank, 8 hexadecimal digits and a
    // blank make 43. The name is added outside it, so its length is free.
    char line[64];
    std::snprintf(line, sizeof line, "%s%9" PRIu64 " %08" PRIx32 " ", kFileHead, file.bytes, file.crc);
    text += line + file.name + "\n";
  }
  return text;
}

bool ReadSliceSetRecord(const std::vector<std::string>& lines, SliceSetRecord& record, std::string& reason) {
  SliceSetRecord read;
  std::set<std::string> names;
  for (const std::string& line : lines) {
    if (StartsWith(line, kRunHead)) {
      if (!read.run.empty()) {
        reason = "the INF file records two runs";
        return false;
      }
      read.run = line.substr(std::char_traits<char>::length(kRunHead));
      // An empty `run` stands for "none seen yet", so an empty identifier would slip past the
      // check for two runs.
      if (read.run.empty()) {
        reason = "the INF file records an empty run identifier";
        return false;
      }
    } else if (StartsWith(line, kFileHead)) {
      SliceFileRecord file;
      std::string_view fields = std::string_view(line).substr(std::char_traits<char>::length(kFileHead));
      const std::optional<std::uint64_t> bytes = FieldUnsigned(TakeWord(fields));
      const std::optional<std::uint64_t> crc = FieldUnsigned(TakeWord(fields), 16);
      const std::string_view name = TrimmedText(fields);
      if (!bytes || !crc || *crc > UINT32_MAX || name.empty()) {
        reason = "the INF file has a garbled line \"" + line + "\"";
        return false;
      }
      file.bytes = *bytes;
      file.crc = static_cast<std::uint32_t>(*crc);
      file.name = name;
      if (!names.insert(file.name).second) {
        reason = "the INF file lists " + file.name + " twice";
        return false;
      }
      read.files.push_back(std::move(file));
    }
  }
  // Tested after the loop, since file lines may come before the run line.
  if (read.run.empty() && !read.files.empty()) {
    reason = "the INF file lists slice files but records no run";
    return false;
  }
  record = std::move(read);
  return true;
}

}  // namespace karvel
