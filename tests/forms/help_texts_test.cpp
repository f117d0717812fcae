// The help texts name where the program's drive C: lies on this machine.
#include "ui/forms/help_texts.h"

#include <gtest/gtest.h>

#include "support/temp_drives.h"

namespace karvel {
namespace {

TEST(HelpTexts, TheMainPageNamesTheFolderOfDriveC) {
  test::TempDrives drives;
  const std::string text = HelpText(HelpPage::kMainMenu);
  EXPECT_NE(text.find("on this machine, drive C: is the folder " + drives.Drive().string() + ")"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace karvel
