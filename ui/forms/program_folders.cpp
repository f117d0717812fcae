#include "ui/forms/program_folders.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/path.h"

namespace karvel {

const std::vector<std::string>& ProgramFolders() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> kFolders = {"c:\\GPR_Input", "c:\\GPR_OUTPUT", "c:\\GPR_working",
                                                    "c:\\GPR_Data"};
  return kFolders;
}

std::vector<std::string> MissingProgramFolders() {
  std::vector<std::string> missing;
  for (const std::string& folder : ProgramFolders()) {
    // Anything found under the name that is not a folder counts as missing too.
    if (FindName(folder) != FoundKind::kFolder) missing.push_back(folder);
  }
  return missing;
}

std::vector<std::string> OfferProgramFolders(Ui& ui) {
  const std::vector<std::string> missing = MissingProgramFolders();
  if (missing.empty()) return {};
  std::string list;
  for (const std::string& folder : missing) list += "\n  " + folder + "  (" + ResolvePath(folder) + ")";
  if (ui.Ask("The program keeps its files in four folders on drive C:, which is the folder " + ResolvePath("c:") +
                 " on this machine. These are missing:" + list + "\n\nMake them now?",
             "First Start") != MessageAnswer::kOk) {
    return {};
  }
  std::vector<std::string> made;
  std::string failed;
  for (const std::string& folder : missing) {
    std::error_code ec;
    // With an error_code a failure is recorded instead of thrown, so one folder that cannot be
    // made does not keep the others from being tried.
    std::filesystem::create_directories(ResolvePath(folder), ec);
    if (ec) failed += "\n  " + folder + ": " + ec.message();
    else made.push_back(folder);
  }
  if (!failed.empty()) ui.Message("These folders could not be made:" + failed, "First Start");
  return made;
}

}  // namespace karvel
