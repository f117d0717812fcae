// The first start's offer to make the four folders on drive C:.
#include "ui/forms/program_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/fake_ui.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

// One of the four folders exists already in another letter case, so three are missing and three
// are made.
TEST(ProgramFolders, AreOfferedWithWhereDriveCIsAndMadeOnOk) {
  test::TempDrives drives;
  fs::create_directories(drives.Drive() / "gpr_working");  // any case will do
  EXPECT_EQ(MissingProgramFolders(), (std::vector<std::string>{"c:\\GPR_Input", "c:\\GPR_OUTPUT", "c:\\GPR_Data"}));
  test::FakeUi ui;
  // The answer is queued before the offer, because the fake interface has to reply at once when
  // the message appears.
  ui.replies.push_back(MessageAnswer::kOk);
  EXPECT_EQ(OfferProgramFolders(ui).size(), 3u);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("which is the folder " + drives.Drive().string()), std::string::npos)
      << ui.messages[0].text;
  EXPECT_TRUE(fs::is_directory(drives.Drive() / "GPR_Input"));
  EXPECT_TRUE(fs::is_directory(drives.Drive() / "GPR_OUTPUT"));
  EXPECT_TRUE(MissingProgramFolders().empty());
  // The second offer returns without a message, so no reply is queued for it.
  EXPECT_TRUE(OfferProgramFolders(ui).empty()) << "nothing missing, nothing asked";
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST(ProgramFolders, CancelMakesNothingAndAFolderInTheWayIsReported) {
  test::TempDrives drives;
  test::FakeUi ui;
  ui.replies.push_back(MessageAnswer::kCancel);
  EXPECT_TRUE(OfferProgramFolders(ui).empty());
  // Cancel leaves all four folders missing, which the second half of the test builds on.
  EXPECT_EQ(MissingProgramFolders().size(), 4u);
  // A file where a folder should go.
  test::WriteFileText(drives.Drive() / "GPR_Data", "not a folder");
  ui.replies.push_back(MessageAnswer::kOk);
  // The result counts only folders really made. The file named GPR_Data blocks one, and the other
  // three are still created.
  EXPECT_EQ(OfferProgramFolders(ui).size(), 3u);
  EXPECT_NE(ui.messages.back().text.find("could not be made:\n  c:\\GPR_Data"), std::string::npos)
      << ui.messages.back().text;
}

}  // namespace
}  // namespace karvel
