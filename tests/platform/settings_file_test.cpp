/*
 * Saves key and value pairs through one SettingsFile and reads them back through another or from
 * the raw text, which holds a key, a tab and a value on each line. Set changes only the memory of
 * its instance; the file changes at Save. The last test covers the choice of the configuration
 * folder from the environment.
 */
#include "platform/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_drives.h"

namespace karvel {
namespace {

TEST(SettingsFile, ValuesWithTabsLineEndsAndBackslashesComeBackInAnotherInstance) {
  test::TempDrives drives;
  // The folder does not exist yet: saving makes it.
  const std::string path = (drives.Root() / "config" / "karvel" / "values.txt").string();
  // Ends in a real carriage return followed by a backslash and the letter n, two characters that
  // must not come back as a line end.
  const std::string awkward = "C:\\GPR_working\\\tend\nnext\r\\n";
  {
    SettingsFile file(path);
    file.Set("CFormDlg/1004", awkward);
    file.Set("key\twith\ntab", "");
    file.Set("gone", "soon");
    file.Erase("gone");
    ASSERT_TRUE(file.Save());
  }
  const SettingsFile again(path);
  EXPECT_EQ(again.Get("CFormDlg/1004"), awkward);
  // A stored empty value is told apart from a missing key, which gives nullopt.
  EXPECT_EQ(again.Get("key\twith\ntab"), "");
  EXPECT_EQ(again.Get("gone"), std::nullopt);
}

TEST(SettingsFile, MissingFileAndLinesWithoutATabHoldNothing) {
  test::TempDrives drives;
  EXPECT_EQ(SettingsFile((drives.Root() / "none.txt").string()).Get("a"), std::nullopt);
  test::WriteFileText(drives.Root() / "odd.txt", "no tab here\na\t1\n\nb\t2");
  const SettingsFile odd((drives.Root() / "odd.txt").string());
  EXPECT_EQ(odd.Get("no tab here"), std::nullopt);
  EXPECT_EQ(odd.Get("a"), "1");
  EXPECT_EQ(odd.Get("b"), "2");  // the last line needs no line end
}

TEST(SettingsFile, AFailedSaveLeavesTheFileAsItWasAndKeepsTheValuesInMemory) {
  test::TempDrives drives;
  const std::filesystem::path path = drives.Root() / "values.txt";
  test::WriteFileText(path, "a\told\n");
  SettingsFile file(path.string());
  file.Set("a", "new");
  // A folder standing where the file's folder should be.
  SettingsFile blocked((drives.Root() / "values.txt" / "inner.txt").string());
  // values.txt is a regular file, so no folder can be made there for inner.txt and the save has to
  // fail.
  blocked.Set("a", "x");
  EXPECT_FALSE(blocked.Save());
  EXPECT_EQ(blocked.Get("a"), "x");
  EXPECT_EQ(test::ReadFileText(path), "a\told\n");
  ASSERT_TRUE(file.Save());
  EXPECT_EQ(test::ReadFileText(path), "a\tnew\n");
}

TEST(SettingsFile, ConfigFolderFollowsXdgConfigHomeThenHome) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied because a later setenv may invalidate the pointer from getenv; after that oldXdg only
  // tells whether the variable was set.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-config", 1);
  EXPECT_EQ(UserConfigFolder(), "/tmp/xdg-config/karvel");
  // A relative XDG folder is not used, as the desktop's rules ask.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(UserConfigFolder(), std::string(std::getenv("HOME")) + "/.config/karvel");
  if (oldXdg) {
    setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace karvel
