// A small file of named text values that outlives the program run: the
// fields the user typed into the forms, kept in the user's configuration
// folder. The file holds one "key<TAB>value" line per value, tabs, line
// ends and backslashes inside either written as \t, \n, \r and \\.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace karvel {

// The program's folder under the user's configuration folder:
// $XDG_CONFIG_HOME/karvel, or ~/.config/karvel when that is not set.
std::string UserConfigFolder();

class SettingsFile {
 public:
  // Reads the values `path` (a native path) holds. A missing, unreadable or
  // oversized file holds none; a line without a tab is passed over.
  explicit SettingsFile(std::string path);

  const std::string& Path() const { return path_; }
  std::optional<std::string> Get(const std::string& key) const;
  void Set(const std::string& key, const std::string& value);
  void Erase(const std::string& key);

  // Writes every value to the file through a temporary name, creating its
  // folder when needed. False when the file could not be written, which
  // leaves the file as it was and the values held in memory.
  bool Save() const;

 private:
  std::string path_;
  std::map<std::string, std::string> values_;
};

}  // namespace karvel
