// Self-registration. On this desktop the program's registration is a
// freedesktop desktop entry for Karvel in the user's applications folder
// ($XDG_DATA_HOME/applications, default ~/.local/share/applications).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace karvel {

enum class RegistrationSwitch { kRegister, kUnregister };

// Scans the command line (the arguments joined by blanks) for "-" or "/";
// the text after such a character up to the end of the line is compared,
// ignoring case, with "UnregServer" and then "RegServer". So a switch only
// counts as the last thing on the line.
std::optional<RegistrationSwitch> FindRegistrationSwitch(const std::vector<std::string>& args);

// Whether an argument is "-Embedding", "/Automation" and the like.
bool HasEmbeddingSwitch(const std::vector<std::string>& args);

// The desktop entry file's path.
std::string DesktopEntryPath();

// Writes (for kRegister) or removes (kUnregister) the desktop entry for the
// executable at `executablePath`. Reports nothing; true on success.
bool ApplyRegistration(RegistrationSwitch which, const std::string& executablePath);

}  // namespace karvel
