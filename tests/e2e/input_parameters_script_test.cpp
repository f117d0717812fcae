// Drives the Input Parameters form through the real program with
// `karvel --script FILE` and checks the transcript and the parameter file.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/temp_drives.h"
#include "support/transcript.h"

namespace karvel {
namespace {

using test::FormLines;
using test::ProgramRun;
using test::ReadFileText;
using test::TempDrives;
using test::TranscriptLines;

// Past the credits ("Continue"), then the form opened over the main menu.
constexpr const char* kOpenForm =
    "click 1\n"
    "open CInputParametersDlg\n";
// Back out of the form and quit from the main menu.
constexpr const char* kLeave =
    "click 2\n"
    "click 2\n";
// Every field of a run that goes through all its steps.
constexpr const char* kCompleteFields =
    "set 1003 c:\\GPR_working\n"
    "set 1027 file\n"
    "set 1061 1\n"
    "set 1063 12\n"
    "set 1015 0.5\n"
    "set 1026 1\n"
    "set 1019 -2.5\n"
    "set 1020 30\n"
    "click 1011\n";

// What the form writes for kCompleteFields, one value a line. The root "file" gains a leading
// backslash, file numbers stay integers and measures get six decimals, so 0.5 becomes 0.500000.
// The fifth line, 0, is not among the typed values.
constexpr const char* kCompleteFile =
    "c:\\GPR_working\n\\file\n1\n12\n0\n0.500000\n1.000000\n-2.500000\n30.000000\n";

// Gives each test its own drives with the two folders a complete run needs: the working directory,
// which the form checks for existence, and GPR_Input, which receives the parameter file. gtest
// builds a new fixture for every test, so no parameter file is left over from an earlier one.
class InputParametersScriptTest : public ::testing::Test {
 protected:
  InputParametersScriptTest() {
    drives.MakeDir("drives/c/GPR_working");
    drives.MakeDir("drives/c/GPR_Input");
  }

  ProgramRun Run(const std::string& script) {
    return test::RunScriptFile(drives, script);
  }

  // Cases in which the form must write nothing compare this with "<missing>", the text that stands
  // for an absent file.
  std::string ParameterFile() const { return ReadFileText(drives.Drive() / "GPR_Input" / "GPR_Input.txt"); }

  TempDrives drives;
};

// Clicks Run six times, mending one fault after each refusal. Each click shows one message, which
// pins the order of the checks: directory empty, directory absent, root, file range, profiling
// direction. At the fifth click the minimum and maximum are still 0, yet only the profiling
// message appears, so that check comes before the Min-Max notice.
TEST_F(InputParametersScriptTest, RunWalksThroughEveryCorrectionToACompleteFile) {
  const ProgramRun run = Run(std::string(kOpenForm) +
                             "set 1003 \"\"\n"
                             "click 1008\n"
                             "set 1003 c:\\nowhere\n"
                             "click 1008\n"
                             "set 1003 c:\\GPR_working\n"
                             "click 1008\n"
                             "set 1027 file\n"
                             "click 1008\n"
                             "set 1061 1\n"
                             "set 1063 12\n"
                             "click 1008\n" +
                             kCompleteFields + "click 1008\n" + kLeave);
  EXPECT_EQ(run.status, 0) << run.err;
  // Neighbouring literals without a comma between them join into one transcript line; a comma
  // added there would split a message in two.
  const std::vector<std::string> expected = {
      R"(OPEN CInputParametersDlg "Input Parameters")",
      R"(MESSAGE "INPUT PARAMETERS Message" "You must provide the working directory" OK -> OK)",
      R"(MESSAGE "karvel" "The Output Directory you selected does not exist" OK -> OK)",
      R"(MESSAGE "INPUT PARAMETERS Message" "You have left the file Root empty. You must provide the root )"
      R"(or return the the main menu and proceed through all the programs." OK -> OK)",
      R"(MESSAGE "INPUT PARAMETERS Message" "You have left the file number range at 0-0. You must provide )"
      R"(this range or return the the main menu and proceed through all the programs." OK -> OK)",
      R"(MESSAGE "INPUT PARAMETERS Message" "You must select x- or y-profiling." OK -> OK)",
      R"(MESSAGE "INPUT PARAMETERS Message" "Data input complete. Please double-check all values before )"
      R"(proceeding." OK -> OK)",
      R"(CLOSE CInputParametersDlg 2)",
  };
  EXPECT_EQ(FormLines(TranscriptLines(run.out), "CInputParametersDlg"), expected);
  // The first click of kLeave closes the form and the second quits the main menu, so the
  // transcript has to end with a normal exit.
  EXPECT_EQ(TranscriptLines(run.out).back(), "EXIT 0");
  EXPECT_EQ(ParameterFile(), kCompleteFile);
}

// One variation on the complete run. A case lists just what differs from kCompleteFields, since a
// later "set" of the same control replaces the earlier value.
struct ScriptCase {
  const char* name;
  std::string fields;             // typed after the complete fields, before Run
  bool parameterFolder;           // whether c:\GPR_Input exists
  std::vector<std::string> messages;  // MESSAGE lines of the Run
  std::string file;               // the parameter file afterwards
};

// Names the case in test listings.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// A notice and a refusal differ in what follows. The 0-0 Min-Max notice is followed by the
// completion message and a file with zeros, whereas a missing folder or an unparsable number shows
// its single message and leaves no file. "30 m" is refused rather than read as 30, while "30,5" is
// accepted as 30.5 and written as 30.500000.
const ScriptCase kScriptCases[] = {
    {"CompleteRun", "", true,
     {R"(MESSAGE "INPUT PARAMETERS Message" "Data input complete. Please double-check all values before )"
      R"(proceeding." OK -> OK)"},
     kCompleteFile},
    {"MinMaxLeftAtZero", "set 1019 0\nset 1020 0\n", true,
     {R"(MESSAGE "INPUT PARAMETERS Message" "You have left the Min-Max range at 0-0. If you have XYZ and MRK )"
      R"(files in your output directory, this will only affect the default parameters in SLICE. If you do not )"
      R"(have XYZ and MRK files, run programs 2 through 4." OK -> OK)",
      R"(MESSAGE "INPUT PARAMETERS Message" "Data input complete. Please double-check all values before )"
      R"(proceeding." OK -> OK)"},
     "c:\\GPR_working\n\\file\n1\n12\n0\n0.500000\n1.000000\n0.000000\n0.000000\n"},
    {"ParameterFolderMissing", "", false,
     {R"(MESSAGE "Align Profiles Message" "The directory c:\\GPR_Input does not exist and therefore an )"
      R"(GPR_Input file can not be generated. See the GPR_InputExample.doc file that came with your Delvan )"
      R"(for further instruction." OK -> OK)"},
     "<missing>"},
    {"UnparsableFirstNumber", "set 1061 one\n", true, {R"(MESSAGE "karvel" "Please enter an integer." OK -> OK)"},
     "<missing>"},
    {"UnparsableMaximumStopsTheRun", "set 1020 \"30 m\"\n", true,
     {R"(MESSAGE "karvel" "Please enter a number." OK -> OK)"}, "<missing>"},
    {"DecimalCommaMaximum", "set 1020 \"30,5\"\n", true,
     {R"(MESSAGE "INPUT PARAMETERS Message" "Data input complete. Please double-check all values before )"
      R"(proceeding." OK -> OK)"},
     "c:\\GPR_working\n\\file\n1\n12\n0\n0.500000\n1.000000\n-2.500000\n30.500000\n"},
};

class ScriptCases : public InputParametersScriptTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptCases, RunShowsItsMessagesAndWritesTheFile) {
  const ScriptCase& c = GetParam();
  // The fixture's constructor has already made the folder, so a case without it must remove it
  // before the program starts.
  if (!c.parameterFolder) std::filesystem::remove_all(drives.Drive() / "GPR_Input");
  // The case's fields go after the complete ones, so that they win, and before the click on Run,
  // so that it sees them.
  const ProgramRun run = Run(std::string(kOpenForm) + kCompleteFields + c.fields + "click 1008\n" + kLeave);
  // A refusal by the form is no failure of the program: the script still leaves normally, with
  // status 0, in every case.
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::string> expected = {R"(OPEN CInputParametersDlg "Input Parameters")"};
  expected.insert(expected.end(), c.messages.begin(), c.messages.end());
  expected.push_back("CLOSE CInputParametersDlg 2");
  EXPECT_EQ(FormLines(TranscriptLines(run.out), "CInputParametersDlg"), expected);
  EXPECT_EQ(TranscriptLines(run.out).back(), "EXIT 0");
  EXPECT_EQ(ParameterFile(), c.file);
}

// The outer param is gtest's description of the instance and the inner one is the ScriptCase.
// Names must be unique and free of spaces and punctuation, because they become part of the test
// name.
INSTANTIATE_TEST_SUITE_P(InputParameters, ScriptCases, ::testing::ValuesIn(kScriptCases),
                         [](const auto& param) { return std::string(param.param.name); });

// No field is set before the dump, so this pins the starting values: both file numbers 0, unit
// marker and separation 1, and neither profiling direction chosen.
TEST_F(InputParametersScriptTest, DumpShowsTheControlsWithTheHiddenOnesMarked) {
  const ProgramRun run = Run(std::string(kOpenForm) + "dump\n" + kLeave);
  EXPECT_EQ(run.status, 0) << run.err;
  // The transcript doubles backslashes, and raw strings keep both. The first CONTROL line needs
  // the x delimiter because its label ends in a parenthesis and a quote, which would close a plain
  // raw string.
  const std::vector<std::string> expected = {
      R"(OPEN CInputParametersDlg "Input Parameters")",
      R"x(CONTROL 1003 edit shown enabled "Output Directory:(e.g. c:\\temp\\outfiles)" = "c:\\GPR_working")x",
      R"(CONTROL -1 static shown enabled "File information:" = "")",
      R"(CONTROL 1027 edit shown enabled "Root:" = "")",
      R"(CONTROL 1061 edit shown enabled "File range: first,last" = "0")",
      R"(CONTROL 1063 edit shown enabled "" = "0")",
      R"(CONTROL 1015 edit shown enabled "Unit marker (meters):" = "1")",
      R"(CONTROL 1026 edit shown enabled "Profile separation (meters):" = "1")",
      R"(CONTROL 1019 edit shown enabled "The minimum value in profiling direction is: " = "0")",
      R"(CONTROL 1020 edit shown enabled "The maximum value in profiling direction  is:" = "0")",
      R"(CONTROL 1011 radio shown enabled "x-profiling" = "0")",
      R"(CONTROL 1012 radio shown enabled "y-profiling" = "0")",
      R"(CONTROL 1065 radio hidden enabled "yes" = "1")",
      R"(CONTROL 1066 radio hidden enabled "no" = "0")",
      R"(CONTROL 1022 button hidden enabled "Input" = "")",
      R"(CONTROL -1 static hidden enabled "read from c:\\GPR_Input\\GPR_Input.txt" = "")",
      R"(CONTROL 1008 button shown enabled "Run" = "")",
      R"(CONTROL 2 button shown enabled "Return" = "")",
      R"(CONTROL 1123 button shown enabled "Help " = "")",
      R"(CLOSE CInputParametersDlg 2)",
  };
  EXPECT_EQ(FormLines(TranscriptLines(run.out), "CInputParametersDlg"), expected);
}

TEST_F(InputParametersScriptTest, HiddenControlsCannotBeReached) {
  const struct {
    const char* command;
    const char* error;
  } cases[] = {
      {"click 1022", "ERROR line 3: control 1022 of CInputParametersDlg is hidden\n"},
      {"click 1066", "ERROR line 3: control 1066 of CInputParametersDlg is hidden\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // There is no kLeave here: the script error itself ends the program, with status 2.
    const ProgramRun run = Run(std::string(kOpenForm) + c.command + "\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.error);
  }
}

TEST_F(InputParametersScriptTest, HelpOpensItsHelpFormAndReturnsToTheForm) {
  const ProgramRun run = Run(std::string(kOpenForm) + "click 1123\nclick 1\n" + kLeave);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> lines = FormLines(TranscriptLines(run.out), "CInputParametersDlg");
  // An ASSERT, since the lines below index up to lines[3].
  ASSERT_EQ(lines.size(), 4u) << run.out;
  // Matches the start of the line only, which leaves the help form's title open. The number in the
  // CLOSE line is the button that closed the form.
  EXPECT_EQ(lines[1].rfind("OPEN CHelpDlg ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "CLOSE CHelpDlg 1");
  EXPECT_EQ(lines[3], "CLOSE CInputParametersDlg 2");
}

}  // namespace
}  // namespace karvel
