/*
 * Takes profile paths apart by character position and last separator, and joins them again,
 * working on the text alone without looking at the disk.
 */
#include "core/prep/profile_paths.h"

namespace karvel {
namespace {

// Characters of the extension, its dot included.
constexpr size_t kExtensionChars = 4;
constexpr size_t kNumberChars = 4;

size_t LastSeparator(std::string_view path) { return path.find_last_of("\\/"); }

}  // namespace

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

std::optional<int> FileNumberOfPath(std::string_view path) {
  if (path.size() < kMinNumberedPathChars) return std::nullopt;
  // The length check above keeps this offset from going below zero. For FILE12.DZT the four
  // characters are LE12, read as 0, 0, 1, 2, which gives 12.
  const std::string_view digits = path.substr(path.size() - kExtensionChars - kNumberChars, kNumberChars);
  int number = 0;
  for (char c : digits) number = number * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  return number;
}

char UnitsCharacterOfPath(std::string_view path) { return path[path.size() - kExtensionChars - 1]; }

std::string FolderOfPath(std::string_view path) {
  const size_t separator = LastSeparator(path);
  return separator == std::string_view::npos ? std::string() : std::string(path.substr(0, separator));
}

std::string FileNameOfPath(std::string_view path) {
  const size_t separator = LastSeparator(path);
  return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string JoinFolder(std::string_view folder, std::string_view name) {
  // Returning here also keeps back() below from being called on an empty string.
  if (folder.empty()) return std::string(name);
  std::string joined(folder);
  if (!IsPathSeparator(joined.back())) joined += '\\';
  return joined += name;
}

}  // namespace karvel
