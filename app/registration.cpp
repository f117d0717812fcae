#include "app/registration.h"

#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/atomic_output.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

// The program's application identifier.
constexpr const char* kAppId = "{6C1E4B5A-2F7D-4C3B-9A8E-5D0F1B2C3A47}";

// A value for the desktop entry's Exec key: the path quoted, with the
// characters the format reserves inside quotes escaped, so no path can add
// arguments or field codes to the command.
std::string QuoteExec(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    // The quoting escape, itself escaped once more as the file's strings are.
    if (c == '\\') {
      // One backslash in the path becomes four in the file: undoing the string escape leaves two,
      // undoing the quoting leaves one.
      quoted += "\\\\\\\\";
      continue;
    }
    if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
    if (c == '%') {
      quoted += "%%";
      continue;
    }
    // A raw line break would end the Exec line and start another key.
    if (c == '\n' || c == '\r') continue;
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::optional<RegistrationSwitch> FindRegistrationSwitch(const std::vector<std::string>& args) {
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) line += (i ? " " : "") + args[i];
  for (size_t pos = 0; pos < line.size(); ++pos) {
    if (line[pos] != '-' && line[pos] != '/') continue;
    const char* rest = line.c_str() + pos + 1;
    if (strcasecmp(rest, "UnregServer") == 0) return RegistrationSwitch::kUnregister;
    if (strcasecmp(rest, "RegServer") == 0) return RegistrationSwitch::kRegister;
  }
  return std::nullopt;
}

bool HasEmbeddingSwitch(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // Counts leading '-' or '/' up to two, so "--Embedding" matches like "-Embedding" but a third
    // dash stays in the word.
    size_t start = 0;
    while (start < arg.size() && (arg[start] == '-' || arg[start] == '/') && start < 2) ++start;
    if (start == 0) continue;
    const char* word = arg.c_str() + start;
    if (strcasecmp(word, "Embedding") == 0 || strcasecmp(word, "Automation") == 0) return true;
  }
  return false;
}

std::string DesktopEntryPath() {
  fs::path data;
  // A relative or empty value is passed over in favour of HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    data = xdg;
  } else {
    const char* home = std::getenv("HOME");
    data = fs::path(home && *home ? home : ".") / ".local" / "share";
  }
  return (data / "applications" / "karvel.desktop").string();
}

bool ApplyRegistration(RegistrationSwitch which, const std::string& executablePath) {
  const fs::path entry = DesktopEntryPath();
  std::error_code ec;
  if (which == RegistrationSwitch::kUnregister) {
    fs::remove(entry, ec);
    return !ec;
  }
  fs::create_directories(entry.parent_path(), ec);
  // Replaced whole: a failed write leaves the older entry, never half of one.
  AtomicOutput out(entry.string(), "w");
  if (!out.is_open()) return false;
  const std::string text = "[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=Karvel\n"
                           "Comment=Amplitude slice maps from ground-penetrating radar surveys\n"
                           "Exec=" + QuoteExec(executablePath) + "\n"
                           "Terminal=false\n"
                           "Categories=Science;Education;\n"
                           "X-Karvel-AppID=" + std::string(kAppId) + "\n";
  return std::fwrite(text.data(), 1, text.size(), out.file()) == text.size() && out.Commit();
}

}  // namespace karvel
