#include "platform/path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <vector>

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

// Case folding of names: the lookup and FolderListing fold alike, so they agree on what matches.
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = Lower(c);
  return lowered;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

// `name` inside `folder`; `name` alone (relative) when `folder` is empty.
std::string Join(const std::string& folder, std::string_view name) {
  std::string joined = folder;
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += name;
  return joined;
}

// The entry of `folder` named `component`, matched exactly or else ignoring
// case; the component as written when nothing matches. Plain system calls:
// every file the program opens is looked up here.
std::string MatchComponent(const std::string& folder, const std::string& component) {
  std::string exact = Join(folder, component);
  struct stat entry {};
  if (component == "." || component == ".." || ::lstat(exact.c_str(), &entry) == 0) return exact;
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return exact;
  std::string found;
  while (const dirent* item = ::readdir(listing)) {
    if (EqualsIgnoreCase(item->d_name, component)) {
      found = Join(folder, item->d_name);
      break;
    }
  }
  ::closedir(listing);
  return found.empty() ? exact : found;
}

}  // namespace

std::string DrivesFolder() {
  if (const char* drives = std::getenv("KARVEL_DRIVES"); drives && *drives) return drives;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.karvel/drives";
}

std::string ResolvePath(std::string_view name) {
  std::string result;
  std::string_view rest = name;
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
    char drive = Lower(rest[0]);
    result = Join(DrivesFolder(), std::string(1, drive));
    rest.remove_prefix(2);
  } else if (!rest.empty() && rest[0] == '/') {
    result = "/";
  } else if (!rest.empty() && rest[0] == '\\') {
    result = Join(DrivesFolder(), "c");
  }
  const std::vector<std::string> components = SplitComponents(rest);
  // A name written with the case it has on disk is found by one lookup of
  // the whole path: when that exists, every component matched exactly.
  std::string exact = result;
  for (const std::string& component : components) exact = Join(exact, component);
  struct stat entry {};
  if (!components.empty() && ::lstat(exact.c_str(), &entry) == 0) return exact;
  for (const std::string& component : components) {
    result = MatchComponent(result, component);
  }
  if (result.empty()) return name.empty() ? std::string() : std::string(".");
  return result;
}

FolderListing::FolderListing(std::string_view folder) {
  const std::string path = ResolvePath(folder);
  DIR* listing = ::opendir(path.empty() ? "." : path.c_str());
  if (!listing) return;
  while (const dirent* item = ::readdir(listing)) lowered_.insert(Lowered(item->d_name));
  ::closedir(listing);
}

bool FolderListing::Contains(std::string_view name) const { return lowered_.contains(Lowered(name)); }

std::FILE* OpenFile(std::string_view name, const char* mode) {
  if (name.empty()) return nullptr;
  return std::fopen(ResolvePath(name).c_str(), mode);
}

}  // namespace karvel
