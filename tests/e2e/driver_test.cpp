// The headless driver and the shell's start-up, run as the real program.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ProgramRun;
using test::RunScript;
using test::TempDrives;

// The comment and the blank lines in the script must have no effect. The first click closes the
// credits, after which the main menu opens by itself; syscommand 16 opens the about box, 1122 the
// help and 2 quits.
TEST(Driver, WalksCreditsMainMenuAboutHelpAndQuit) {
  TempDrives drives;
  const ProgramRun run = RunScript(
      "# start-up\n"
      "click 1\n"
      "\n"
      "syscommand 16\n"
      "click 1\n"
      "click 1122\n"
      "click 1\n"
      "click 2\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // The whole transcript is compared, so a form that opens twice, closes late or returns another
  // result fails the test.
  EXPECT_EQ(run.out,
            "OPEN CCreditsDlg \"\"\n"
            "CLOSE CCreditsDlg 1\n"
            "OPEN CMainMenuDlg \"Delvan\"\n"
            "OPEN CAboutDlg \"About Karvel\"\n"
            "CLOSE CAboutDlg 1\n"
            "OPEN CHelpDlg \"Help\"\n"
            "CLOSE CHelpDlg 1\n"
            "CLOSE CMainMenuDlg 2\n"
            "EXIT 0\n");
}

TEST(Driver, MainMenuHelpNamesTheFoldersToCreate) {
  TempDrives drives;
  // The script ends while the help is still open, so the driver has to close it.
  const ProgramRun run = RunScript("click 1\nclick 1122\ndump\n");
  EXPECT_EQ(run.status, 0) << run.err;
  for (const char* folder : {"gpr_input", "gpr_output", "gpr_working", "raw data"}) {
    EXPECT_NE(run.out.find(folder), std::string::npos) << folder;
  }
  // The dump and the forced closing must follow each other directly: the OK button is the last
  // control listed, and the help then ends with CANCEL, not with a button number.
  EXPECT_NE(run.out.find("CONTROL 1 button shown enabled \"OK\" = \"\"\nCLOSE CHelpDlg CANCEL\n"), std::string::npos)
      << run.out;
}

TEST(Driver, DumpsTheMainMenuWithItsHiddenButtonAndNote) {
  TempDrives drives;
  const ProgramRun run = RunScript("click 1\ndump\n");
  EXPECT_EQ(run.status, 0) << run.err;
  // Hidden controls are listed too, marked as hidden. The exact comparison also fixes the order of
  // the controls, so moving one on the form means changing this text.
  EXPECT_EQ(run.out,
            "OPEN CCreditsDlg \"\"\n"
            "CLOSE CCreditsDlg 1\n"
            "OPEN CMainMenuDlg \"Delvan\"\n"
            "CONTROL 1147 button shown enabled \"Convert and Rename\" = \"\"\n"
            "CONTROL -1 static shown enabled \"If using data directly off of the GPR device start with Convert "
            "and Rename.  Otherwise, if file names have already been converted start with Align Profiles.\" = \"\"\n"
            "CONTROL 1000 button shown enabled \"Align Profiles\" = \"\"\n"
            "CONTROL 1022 button shown enabled \"Tomogrid\" = \"\"\n"
            "CONTROL -1 static hidden enabled \"If MRK , DZT and XYZ files are already in the intended output (or "
            "working) directory, you can  by-pass Align Profiles by running               INPUT PARAMETERS.\" = "
            "\"\"\n"
            "CONTROL 1122 button shown enabled \"Help about this page\" = \"\"\n"
            "CONTROL 1060 button hidden enabled \"INPUT PARAMETERS\" = \"\"\n"
            "CONTROL 2 button shown enabled \"Quit\" = \"\"\n"
            "CLOSE CMainMenuDlg CANCEL\n"
            "EXIT 0\n");
}

// A script that brings the program to its end in one particular way, with the complete output
// expected from it. The name becomes part of the test name, so it has to be unique and made of
// letters, digits and underscores.
struct EndingCase {
  const char* name;
  const char* script;
  const char* transcript;
};

class ProgramEndingTest : public ::testing::TestWithParam<EndingCase> {};

// The status is 0 in these cases even when a form was cancelled or the script ran out.
TEST_P(ProgramEndingTest, EndsWithStatusZero) {
  TempDrives drives;
  const ProgramRun run = RunScript(GetParam().script);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, GetParam().transcript);
}

// The number after CLOSE is the button that ended the form; CANCEL stands for closing without one.
// When the script runs out, the open forms close from the top down, the about box before the main
// menu. Quitting from the credits prints no CLOSE line.
INSTANTIATE_TEST_SUITE_P(
    Endings, ProgramEndingTest,
    ::testing::Values(
        EndingCase{"EscOnCreditsEndsWithoutMainMenu", "close\n", "OPEN CCreditsDlg \"\"\nCLOSE CCreditsDlg CANCEL\nEXIT 0\n"},
        EndingCase{"QuitOnCreditsEndsAtOnce", "click 1121\n", "OPEN CCreditsDlg \"\"\nEXIT 0\n"},
        EndingCase{"EscOnMainMenu", "click 1\nclose\n",
                   "OPEN CCreditsDlg \"\"\nCLOSE CCreditsDlg 1\nOPEN CMainMenuDlg \"Delvan\"\n"
                   "CLOSE CMainMenuDlg CANCEL\nEXIT 0\n"},
        EndingCase{"CloseBoxOnMainMenu", "click 1\nsyscommand 61536\n",
                   "OPEN CCreditsDlg \"\"\nCLOSE CCreditsDlg 1\nOPEN CMainMenuDlg \"Delvan\"\n"
                   "CLOSE CMainMenuDlg CANCEL\nEXIT 0\n"},
        EndingCase{"ScriptRunningOutClosesEveryForm", "click 1\nsyscommand 16\n",
                   "OPEN CCreditsDlg \"\"\nCLOSE CCreditsDlg 1\nOPEN CMainMenuDlg \"Delvan\"\n"
                   "OPEN CAboutDlg \"About Karvel\"\nCLOSE CAboutDlg CANCEL\nCLOSE CMainMenuDlg CANCEL\nEXIT 0\n"},
        EndingCase{"OpenRunsAFormOverTheTopForm", "click 1\nopen CAboutDlg\nclick 1\nclick 2\n",
                   "OPEN CCreditsDlg \"\"\nCLOSE CCreditsDlg 1\nOPEN CMainMenuDlg \"Delvan\"\n"
                   "OPEN CAboutDlg \"About Karvel\"\nCLOSE CAboutDlg 1\nCLOSE CMainMenuDlg 2\nEXIT 0\n"}),
    [](const auto& param) { return std::string(param.param.name); });

// A faulty script and the message expected for it, without the line end, which the test adds.
struct ErrorCase {
  const char* name;
  const char* script;
  const char* error;
};

class ScriptErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Standard error must hold this one message and nothing more, so a driver that went on after the
// fault and reported a second one would fail.
TEST_P(ScriptErrorTest, ReportsTheLineAndExitsWithTwo) {
  TempDrives drives;
  const ProgramRun run = RunScript(GetParam().script);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, std::string(GetParam().error) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ScriptErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownCommand", "click 1\npress 2\n", "ERROR line 2: unknown command \"press\""},
        ErrorCase{"NoSuchControl", "click 1\nclick 4242\n", "ERROR line 2: no control 4242 of CMainMenuDlg"},
        ErrorCase{"HiddenButton", "click 1\nclick 1060\n",
                  "ERROR line 2: control 1060 of CMainMenuDlg is hidden"},
        ErrorCase{"SetOnAButton", "click 1\nset 1022 x\n",
                  "ERROR line 2: control 1022 is not an edit field"},
        ErrorCase{"StaticsCannotBeAddressed", "click 1\nclick -1\n", "ERROR line 2: no control -1 of CMainMenuDlg"},
        ErrorCase{"UnusedFilesAnswer", "click 1\nfiles a.dzt\nclick 2\n",
                  "ERROR line 2: file picker answer never used"},
        ErrorCase{"UnusedFolderAnswer", "folder\nclose\n", "ERROR line 1: folder picker answer never used"},
        ErrorCase{"UnusedReply", "reply Cancel\nclose\n", "ERROR line 1: reply never used"},
        ErrorCase{"BadReply", "reply Maybe\n", "ERROR line 1: reply must be OK or Cancel"},
        ErrorCase{"CommandAfterTheEnd", "close\n\nclick 1\n", "ERROR line 3: the program has ended"},
        ErrorCase{"UnknownFormClass", "click 1\nopen CNoSuchDlg\n", "ERROR line 2: no form class CNoSuchDlg"},
        ErrorCase{"UnterminatedString", "click 1\nfiles \"a.dzt\n", "ERROR line 2: unterminated string"}),
    [](const auto& param) { return std::string(param.param.name); });

// The two runs use different switches, one with a dash and one with a slash. With no form open an
// empty script ends normally, while a click has nothing to act on and ends with status 2.
TEST(CommandLine, EmbeddingKeepsRunningWithoutAForm) {
  TempDrives drives;
  ProgramRun run = RunScript("", {"-Embedding"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "EXIT 0\n");
  run = RunScript("click 1\n", {"/automation"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "ERROR line 1: no form is open\n");
}

TEST(CommandLine, RegServerWritesTheDesktopEntryAndUnregServerRemovesIt) {
  TempDrives drives;
  // HOME points into the temporary folder, so the entry is written there and not among the desktop
  // entries of whoever runs the tests.
  const std::map<std::string, std::string> env = {{"HOME", drives.Root().string()}, {"XDG_DATA_HOME", ""}};
  const fs::path entry = drives.Root() / ".local/share/applications/karvel.desktop";
  // The two switches differ in prefix and in case, so both spellings are covered.
  ProgramRun run = RunScript("", {"/RegServer"}, env);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "EXIT 0\n") << "registration shows nothing";
  const std::string text = test::ReadFileText(entry);
  EXPECT_NE(text.find("[Desktop Entry]\nType=Application\nName=Karvel\n"), std::string::npos) << text;
  // The start of the line is enough to check, because the path of the program differs between
  // builds.
  EXPECT_NE(text.find("Exec=\""), std::string::npos);

  // Runs after the registration and with the same environment, so the entry read above is the one
  // that has to disappear.
  run = RunScript("", {"-unregserver"}, env);
  EXPECT_EQ(run.out, "EXIT 0\n");
  EXPECT_FALSE(fs::exists(entry));
}

}  // namespace
}  // namespace karvel
