// The karvel executable: the desktop program, or with --script the same
// program driven headless by a script, or with --screenshots DIR [INF [PROFILE]]
// pictures of every form (and of the slice viewer on the set of INF).
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSettings>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/startup.h"
#include "platform/process.h"
#include "platform/settings_file.h"
#include "resources/karvel_icon.xpm"
#include "ui/forms/program_folders.h"
#include "ui/qt/main_menus.h"
#include "ui/qt/qt_ui.h"
#include "ui/qt/screenshots.h"

namespace {

// Set once the first desktop start has offered to make the program's folders.
constexpr const char* kFoldersOfferedKey = "startup/foldersOffered";

// The program's name: the executable's file name without its extension.
std::string DisplayName(const char* argv0) {
  return std::filesystem::path(argv0 ? argv0 : "karvel").stem().string();
}

std::string ExecutableOrName(const char* argv0) {
  const std::string self = karvel::ExecutablePath();
  return self.empty() ? std::string(argv0 ? argv0 : "karvel") : self;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string displayName = DisplayName(argv[0]);
  const std::string executable = ExecutableOrName(argv[0]);
  if (argc > 1 && std::string(argv[1]) == "--script") {
    return karvel::RunHeadless(std::vector<std::string>(argv + 2, argv + argc), displayName, executable);
  }
  QApplication app(argc, argv);  // takes out the arguments Qt knows
  // Qt adopts the user's locale; the program's text files use a decimal point
  // whatever the desktop's language.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setWindowIcon(QIcon(QPixmap(karvel_icon_xpm)));
  // Where the pickers remember their last folder.
  QApplication::setOrganizationName("Karvel");
  QApplication::setApplicationName("karvel");
  const QStringList args = QApplication::arguments();
  if (args.size() > 1 && args[1] == "--screenshots") {
    if (args.size() < 3 || args.size() > 5) {
      std::fprintf(stderr, "usage: %s --screenshots DIR [INF [PROFILE]]\n", displayName.c_str());
      return 2;
    }
    return karvel::WriteScreenshots(args[2], args.size() >= 4 ? args[3] : QString(),
                                    args.size() == 5 ? args[4] : QString());
  }
  auto state = std::make_unique<karvel::AppState>();  // large; kept off the stack
  karvel::QtUi ui(displayName, *state);
  // The values typed into the forms, kept from one run to the next.
  karvel::SettingsFile formValues(karvel::UserConfigFolder() + "/form_values.txt");
  ui.KeepFormValuesIn(&formValues);
  ui.SetMainMenus(karvel::MainMenus(ui, *state));
  // A plain desktop start, the first on this account: offer the folders
  // the steps expect.
  if (QSettings settings; args.size() == 1 && !settings.value(kFoldersOfferedKey).toBool()) {
    karvel::OfferProgramFolders(ui);
    settings.setValue(kFoldersOfferedKey, true);
  }
  return karvel::RunProgram(ui, *state, std::vector<std::string>(argv + 1, argv + argc), executable);
}
