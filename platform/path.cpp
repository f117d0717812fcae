#include "platform/path.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace karvel {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> SplitComponents(std::string_view text) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// The entry of `folder` named `component`, matched exactly or else ignoring
// case; the component as written when nothing matches.
fs::path MatchComponent(const fs::path& folder, const std::string& component) {
  std::error_code ec;
  fs::path exact = folder / component;
  if (component == "." || component == ".." || fs::exists(fs::symlink_status(exact, ec)))
    return exact;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return exact;
  for (const fs::directory_entry& entry : it) {
    std::string name = entry.path().filename().string();
    if (EqualsIgnoreCase(name, component)) return folder / name;
  }
  return exact;
}

}  // namespace

std::string DrivesFolder() {
  if (const char* drives = std::getenv("KARVEL_DRIVES"); drives && *drives) return drives;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.karvel/drives";
}

std::string ResolvePath(std::string_view name) {
  fs::path base;
  std::string_view rest = name;
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
    char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[0])));
    base = fs::path(DrivesFolder()) / std::string(1, drive);
    rest.remove_prefix(2);
  } else if (!rest.empty() && rest[0] == '/') {
    base = "/";
  } else if (!rest.empty() && rest[0] == '\\') {
    base = fs::path(DrivesFolder()) / "c";
  }
  fs::path result = base;
  for (const std::string& component : SplitComponents(rest)) {
    result = MatchComponent(result, component);
  }
  if (result.empty()) return name.empty() ? std::string() : std::string(".");
  return result.string();
}

std::FILE* OpenFile(std::string_view name, const char* mode) {
  if (name.empty()) return nullptr;
  return std::fopen(ResolvePath(name).c_str(), mode);
}

}  // namespace karvel
