/*
 * Keeps the values in a map that the constructor fills once from the file. Get, Set and Erase
 * touch only that map, and nothing reaches the disk until Save writes the whole map out again.
 * Escape and Unescape are a pair: escaped text holds no raw tab or line end, so the first tab of a
 * line parts key from value and a line end closes the record.
 */
#include "platform/settings_file.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/atomic_output.h"
#include "platform/files.h"

namespace karvel {
namespace {

// Far more than the few hundred fields of every form together; a larger
// file is not ours and is not read.
constexpr size_t kMaxSettingsBytes = 1 << 20;

// The backslash is escaped too: otherwise a typed \t (two characters) would come back as a tab.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash that ends the text has no partner and is kept as it stands, which also keeps the
    // look at the next character in range.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    switch (text[++i]) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      default: out += text[i];
    }
  }
  return out;
}

}  // namespace

std::string UserConfigFolder() {
  // A relative or empty XDG_CONFIG_HOME is passed over.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    return (std::filesystem::path(xdg) / "karvel").string();
  }
  const char* home = std::getenv("HOME");
  // Without a HOME the folder lies under the current directory.
  return (std::filesystem::path(home && *home ? home : ".") / ".config" / "karvel").string();
}

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {
  std::string text;
  if (ReadWholeNativeFile(path_, text, kMaxSettingsBytes) != WholeFileRead::kRead) return;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line counts even when no line end follows it.
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    if (const size_t tab = line.find('\t'); tab != std::string_view::npos) {
      // A key found twice keeps its later value.
      values_[Unescape(line.substr(0, tab))] = Unescape(line.substr(tab + 1));
    }
    start = end + 1;
  }
}

std::optional<std::string> SettingsFile::Get(const std::string& key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void SettingsFile::Set(const std::string& key, const std::string& value) { values_[key] = value; }

void SettingsFile::Erase(const std::string& key) { values_.erase(key); }

bool SettingsFile::Save() const {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  // An absolute name: the writer takes a name starting with "/" as a native path.
  AtomicOutput out(std::filesystem::absolute(path_, ec).string(), "w");
  if (!out.is_open()) return false;
  for (const auto& [key, value] : values_) {
    const std::string line = Escape(key) + '\t' + Escape(value) + '\n';
    if (std::fwrite(line.data(), 1, line.size(), out.file()) != line.size()) return false;
  }
  return out.Commit();
}

}  // namespace karvel
