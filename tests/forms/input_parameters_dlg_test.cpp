/*
 * Works the Input Parameters form through its buttons and checks three results: the messages
 * shown, the survey record, and the parameter file on a temporary drive. Run copies values into
 * the record step by step, so a stop leaves the earlier ones in place. The file set (directory,
 * root and number range) reaches the file before the profiling direction is checked, and the
 * layout values follow after it. Input goes the other way, from file to record, and the record's
 * section flag decides whether it takes the layout values too. Most Run tests start from
 * FillComplete's values and change one thing.
 */
#include "ui/forms/input_parameters_dlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/fake_ui.h"
#include "support/temp_drives.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/help_dlg.h"

namespace karvel {
namespace {

using test::FakeUi;
using test::ReadFileText;
using test::ShownMessage;
using test::TempDrives;
using test::WriteFileText;
using Dlg = CInputParametersDlg;

// Titles and texts are compared whole, so these constants must match the form's wording character
// for character, blanks included.
constexpr const char* kTitle = "INPUT PARAMETERS Message";
constexpr const char* kComplete = "Data input complete. Please double-check all values before proceeding.";
constexpr const char* kNoDirection = "You must select x- or y-profiling.";
constexpr const char* kRootEmpty =
    "You have left the file Root empty. You must provide the root or return the the main menu and "
    "proceed through all the programs.";
constexpr const char* kMinMaxEmpty =
    "You have left the Min-Max range at 0-0. If you have XYZ and MRK files in your output directory, "
    "this will only affect the default parameters in SLICE. If you do not have XYZ and MRK files, run "
    "programs 2 through 4.";
constexpr const char* kMissingFolder =
    "The directory c:\\GPR_Input does not exist and therefore an GPR_Input file can not be generated. "
    "See the GPR_InputExample.doc file that came with your Delvan for further instruction.";
// What ReadFileText returns for a file that does not exist; cases use it to say that Run wrote
// nothing.
constexpr const char* kNoFile = "<missing>";

// The parameter file a complete run writes from FillComplete's values.
constexpr const char* kCompleteFile =
    "c:\\GPR_working\n\\file\n1\n12\n0\n0.500000\n1.000000\n-2.500000\n30.000000\n";
// The first four lines of kCompleteFile: what is left when Run stops between the file set and the
// layout values.
constexpr const char* kFileSetOnly = "c:\\GPR_working\n\\file\n1\n12\n";

// The string constructor takes the count first. Swapped arguments would still compile, as char and
// size_t convert into each other, and give a wrong string.
std::string Repeat(char c, size_t count) { return std::string(count, c); }

// A temporary drive c with the default Output Directory and the parameter
// folder, a scripted Ui and a fresh record.
struct Bench {
  // A complete run needs both folders. Tests that want one missing remove it or type another path.
  Bench() {
    drives.MakeDir("drives/c/GPR_working");
    drives.MakeDir("drives/c/GPR_Input");
  }

  std::filesystem::path ParameterFile() const { return drives.Drive() / "GPR_Input" / "GPR_Input.txt"; }
  void RemoveParameterFolder() const { std::filesystem::remove_all(drives.Drive() / "GPR_Input"); }

  TempDrives drives;
  FakeUi ui;
  AppState state;
};

// Values that let Run go through every step; without `pickDirection` no
// profiling direction is chosen.
void FillComplete(Dlg& form, bool pickDirection = true) {
  // The values pass each of Run's checks, and a test then spoils one of them. The minimum is
  // negative and has a fraction, so sign and decimals are tested on the way to the file and the
  // record.
  form.SetText(Dlg::kOutputDirectory, "c:\\GPR_working");
  form.SetText(Dlg::kRoot, "file");
  form.SetText(Dlg::kFirstFile, "1");
  form.SetText(Dlg::kLastFile, "12");
  form.SetText(Dlg::kUnitMarker, "0.5");
  form.SetText(Dlg::kProfileSeparation, "1");
  form.SetText(Dlg::kMinAlongProfile, "-2.5");
  form.SetText(Dlg::kMaxAlongProfile, "30");
  // Neither direction is chosen when the form opens, so leaving out this click is enough to reach
  // the missing-direction message.
  if (pickDirection) form.Click(Dlg::kXProfiling);
}

// Title and text of each message shown.
std::vector<std::pair<std::string, std::string>> Shown(const FakeUi& ui) {
  // Plain pairs let a test compare the whole list at once, which also fixes the number and order
  // of the messages.
  std::vector<std::pair<std::string, std::string>> shown;
  for (const ShownMessage& message : ui.messages) shown.emplace_back(message.title, message.text);
  return shown;
}

// GoogleTest builds a new fixture object for each test, so each one gets its own drive, Ui and
// record.
class InputParametersTest : public ::testing::Test, public Bench {};

// ---- the form as it opens ----

TEST_F(InputParametersTest, ControlsCarryTheirLabelsKindsAndVisibility) {
  Dlg form(ui, state);
  EXPECT_EQ(form.ClassName(), "CInputParametersDlg");
  EXPECT_EQ(form.Caption(), "Input Parameters");
  // The ids are written as numbers rather than taken from the form's constants, so a renumbered
  // control fails here.
  struct Expected {
    int id;
    ControlKind kind;
    const char* label;
    bool shown;
  };
  const Expected expected[] = {
      {1003, ControlKind::kEdit, "Output Directory:(e.g. c:\\temp\\outfiles)", true},
      {1027, ControlKind::kEdit, "Root:", true},
      {1061, ControlKind::kEdit, "File range: first,last", true},
      {1063, ControlKind::kEdit, "", true},
      {1015, ControlKind::kEdit, "Unit marker (meters):", true},
      {1026, ControlKind::kEdit, "Profile separation (meters):", true},
      {1019, ControlKind::kEdit, "The minimum value in profiling direction is: ", true},
      {1020, ControlKind::kEdit, "The maximum value in profiling direction  is:", true},
      {1011, ControlKind::kRadio, "x-profiling", true},
      {1012, ControlKind::kRadio, "y-profiling", true},
      {1065, ControlKind::kRadio, "yes", false},
      {1066, ControlKind::kRadio, "no", false},
      {1022, ControlKind::kButton, "Input", false},
      {1008, ControlKind::kButton, "Run", true},
      {2, ControlKind::kButton, "Return", true},
      {1123, ControlKind::kButton, "Help ", true},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.id);
    const Control* control = form.Find(e.id);
    // Has to be an ASSERT: it leaves the test when the control is not found, before the pointer is
    // used below.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->kind, e.kind);
    EXPECT_EQ(control->label, e.label);
    EXPECT_EQ(control->shown, e.shown);
    // A hidden control is also out of the user's reach, so both properties are checked against the
    // same column.
    EXPECT_EQ(form.Reachable(e.id), e.shown);
  }
  EXPECT_TRUE(form.Find(1008)->isDefault);
  EXPECT_EQ(form.Find(1011)->groupCaption, "Profiling direction");
  // Radio buttons belong together through the id of the group's first button: 1012 points to 1011,
  // and 1066 to 1065.
  EXPECT_EQ(form.Find(1012)->group, 1011);
  EXPECT_EQ(form.Find(1065)->groupCaption, "Write to GPR_Input.txt");
  EXPECT_EQ(form.Find(1066)->group, 1065);
  EXPECT_EQ(form.Find(1022)->groupCaption, "ALTERNATIVE: ");
}

TEST_F(InputParametersTest, StaticTextsShowOnlyTheFileInformationLabel) {
  Dlg form(ui, state);
  std::vector<std::pair<std::string, bool>> statics;
  // Hidden static texts are collected too, so the comparison covers their order and visibility as
  // well as their labels.
  for (const Control& control : form.Controls()) {
    if (control.kind == ControlKind::kStatic) statics.emplace_back(control.label, control.shown);
  }
  const std::vector<std::pair<std::string, bool>> expected = {
      {"File information:", true}, {"read from c:\\GPR_Input\\GPR_Input.txt", false}};
  EXPECT_EQ(statics, expected);
}

TEST_F(InputParametersTest, AtProgramStartTheFieldsShowTheFixedDefaults) {
  Dlg form(ui, state);
  EXPECT_EQ(form.Find(1003)->text, "c:\\GPR_working");
  EXPECT_EQ(form.Find(1027)->text, "");
  EXPECT_EQ(form.Find(1061)->text, "0");
  EXPECT_EQ(form.Find(1063)->text, "0");
  EXPECT_EQ(form.Find(1015)->text, "1");
  EXPECT_EQ(form.Find(1026)->text, "1");
  EXPECT_EQ(form.Find(1019)->text, "0");
  EXPECT_EQ(form.Find(1020)->text, "0");
  EXPECT_FALSE(form.Find(1011)->checked);
  EXPECT_FALSE(form.Find(1012)->checked);
  // The write choice starts at yes although both of its buttons are hidden, so Run writes the file
  // unless a test clicks no.
  EXPECT_TRUE(form.Find(1065)->checked);
  EXPECT_FALSE(form.Find(1066)->checked);
}

TEST_F(InputParametersTest, RootAndFileRangeComeFromTheRecordWhenTheFormIsCreated) {
  // The record holds the root with a leading backslash, which the field leaves out; Run puts it
  // back when it stores the root.
  state.survey.fileRoot = "\\line";
  state.survey.firstFileNumber = 3;
  state.survey.lastFileNumber = 9;
  // Directory and unit marker get values unlike the defaults, so the checks below would notice if
  // the form took them from the record.
  state.survey.workingDirectory = "c:\\elsewhere";
  state.survey.unitMarker = 4;
  Dlg form(ui, state);
  EXPECT_EQ(form.Find(1027)->text, "line");
  EXPECT_EQ(form.Find(1061)->text, "3");
  EXPECT_EQ(form.Find(1063)->text, "9");
  // The directory and the layout fields keep their fixed defaults.
  EXPECT_EQ(form.Find(1003)->text, "c:\\GPR_working");
  EXPECT_EQ(form.Find(1015)->text, "1");
}

TEST_F(InputParametersTest, AnEmptyRecordRootGivesAnEmptyRootField) {
  // An empty root has no leading character to drop, which makes it the edge case of the test
  // above.
  state.survey.fileRoot = "";
  Dlg form(ui, state);
  EXPECT_EQ(form.Find(1027)->text, "");
}

// ---- Run: each message and where it stops ----

using Messages = std::vector<std::pair<std::string, std::string>>;

// One row of the table below: what to change in a completely filled form, and which messages and
// file a click on Run must then leave.
struct RunCase {
  const char* name;
  std::function<void(Bench&, Dlg&)> change;  // applied to the complete values
  Messages messages;
  std::string file;  // the parameter file afterwards
  // A separate field because a click can only move the choice between the two directions and not
  // clear it. To have none, FillComplete must skip its click.
  bool pickDirection = true;
};

// Names the case in test listings.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

// Both strings must stay above kRunCases: objects in one source file are initialised in order of
// definition, and the table copies them while it is built.
const std::string kNotFound = "The Output Directory you selected does not exist";
const std::string kTooLongName =
    "The file names made of the Output Directory, the Root, a file number and an extension would be "
    "longer than 119 characters. Please choose a shorter directory or Root.";

// Makes a folder of `length` characters on drive c and types it as the
// Output Directory ("c:\" and the name).
void UseDirectoryOfLength(Bench& b, Dlg& form, size_t length) {
  // The three characters of "c:\" count towards the length, so 99 gives a name of 96 letters.
  // `length` must be above 3, since the unsigned subtraction would wrap below that.
  const std::string name = Repeat('d', length - 3);
  // The folder really exists, so a refusal can only come from a length check and not from the test
  // for a missing directory.
  b.drives.MakeDir("drives/c/" + name);
  form.SetText(Dlg::kOutputDirectory, "c:\\" + name);
}

// The limit cases come in pairs around a boundary: directories of 99 and 100 characters, full
// names of 119 and 120. For file numbers characters count and not digits, so "-1234567" is refused
// with its seven digits because the sign makes eight. The lambdas run only in the test body, when
// the drive exists.
const RunCase kRunCases[] = {
    {"CompleteRun", [](Bench&, Dlg&) {}, {{kTitle, kComplete}}, kCompleteFile},
    {"EmptyOutputDirectory", [](Bench&, Dlg& f) { f.SetText(1003, ""); },
     {{kTitle, "You must provide the working directory"}}, kNoFile},
    {"MissingOutputDirectory", [](Bench&, Dlg& f) { f.SetText(1003, "c:\\nowhere"); },
     {{"karvel", kNotFound}}, kNoFile},
    {"OutputDirectoryEndingInABackslash", [](Bench&, Dlg& f) { f.SetText(1003, "c:\\GPR_working\\"); },
     {{"karvel", kNotFound}}, kNoFile},
    {"OutputDirectoryIsAFile",
     [](Bench& b, Dlg& f) {
       // The path has to exist to get past the missing-directory check; only then can Run find
       // that it is a file.
       WriteFileText(b.drives.Drive() / "GPR_working" / "FILE1.DZT", "x");
       f.SetText(1003, "c:\\GPR_working\\FILE1.DZT");
     },
     {{kTitle,
       "The working directory you provided is actually the full path for a file. Just provide the "
       "directory path."}},
     kNoFile},
    {"EmptyRoot", [](Bench&, Dlg& f) { f.SetText(1027, ""); }, {{kTitle, kRootEmpty}}, kNoFile},
    {"RangeLeftAtZero",
     [](Bench&, Dlg& f) {
       // FillComplete has set 1 and 12, so both fields are put back to the zeros they open with.
       f.SetText(1061, "0");
       f.SetText(1063, "0");
     },
     {{kTitle,
       "You have left the file number range at 0-0. You must provide this range or return the the main "
       "menu and proceed through all the programs."}},
     kNoFile},
    {"FirstNumberAboveLast", [](Bench&, Dlg& f) { f.SetText(1061, "13"); },
     {{kTitle, "The first file number is greater than the last. This is not allowed."}}, kNoFile},
    {"NoProfilingDirectionLeavesTheFileSetAlone", [](Bench&, Dlg&) {}, {{kTitle, kNoDirection}}, kFileSetOnly,
     false},
    {"MinMaxLeftAtZeroWarnsAndCompletes",
     [](Bench&, Dlg& f) {
       // Unlike the file range, a 0-0 range here only warns: Run shows the warning, goes on to the
       // completion message and writes both zeros.
       f.SetText(1019, "0");
       f.SetText(1020, "0");
     },
     {{kTitle, kMinMaxEmpty}, {kTitle, kComplete}},
     "c:\\GPR_working\n\\file\n1\n12\n0\n0.500000\n1.000000\n0.000000\n0.000000\n"},
    {"ParameterFolderMissing", [](Bench& b, Dlg&) { b.RemoveParameterFolder(); },
     {{"Align Profiles Message", kMissingFolder}}, kNoFile},
    {"YProfilingWithTheDirectoryInAnotherCase",
     [](Bench&, Dlg& f) {
       // The folder is found although the case differs, and the file keeps the spelling the user
       // typed.
       f.SetText(1003, "C:\\gpr_WORKING");
       // FillComplete has already chosen x-profiling. This later click replaces it, and the fifth
       // line of the file becomes 1 instead of 0.
       f.Click(1012);
     },
     {{kTitle, kComplete}},
     "C:\\gpr_WORKING\n\\file\n1\n12\n1\n0.500000\n1.000000\n-2.500000\n30.000000\n"},
    {"EqualFirstAndLastNumbers",
     [](Bench&, Dlg& f) {
       // Only a first number greater than the last is refused, so a range of a single file is
       // valid.
       f.SetText(1061, "7");
       f.SetText(1063, "7");
     },
     {{kTitle, kComplete}},
     "c:\\GPR_working\n\\file\n7\n7\n0\n0.500000\n1.000000\n-2.500000\n30.000000\n"},
    {"RootTooLong", [](Bench&, Dlg& f) { f.SetText(1027, Repeat('r', 31)); },
     {{kTitle, "The file Root is too long. It may hold at most 30 characters."}}, kNoFile},
    {"FileNumberTooLong", [](Bench&, Dlg& f) { f.SetText(1063, "12345678"); },
     {{kTitle, "A file number may have at most 7 characters."}}, kNoFile},
    {"NegativeFileNumberTooLong", [](Bench&, Dlg& f) { f.SetText(1061, "-1234567"); },
     {{kTitle, "A file number may have at most 7 characters."}}, kNoFile},
    {"OutputDirectoryTooLong", [](Bench& b, Dlg& f) { UseDirectoryOfLength(b, f, 100); },
     {{kTitle, "The Output Directory is too long. It may hold at most 99 characters."}}, kNoFile},
    {"OutputDirectoryAtTheLimit", [](Bench& b, Dlg& f) { UseDirectoryOfLength(b, f, 99); },
     {{kTitle, kComplete}},
     "c:\\" + Repeat('d', 96) + "\n\\file\n1\n12\n0\n0.500000\n1.000000\n-2.500000\n30.000000\n"},
    {"FileNameTooLong",
     [](Bench& b, Dlg& f) {
       // 77 + "\" + 30 + 7 + ".MEDT" = 120 characters.
       UseDirectoryOfLength(b, f, 77);
       // Each part is within its own limit: 77 of 99 characters, 30 of 30 and 7 of 7. Only the
       // check of the joined name can refuse the run.
       f.SetText(1027, Repeat('r', 30));
       f.SetText(1063, "1000000");
     },
     {{kTitle, kTooLongName}}, kNoFile},
    {"FileNameAtTheLimit",
     [](Bench& b, Dlg& f) {
       // 76 + "\" + 30 + 7 + ".MEDT" = 119 characters.
       UseDirectoryOfLength(b, f, 76);
       // One directory character less than in the case above, with the same root and number, so
       // the two cases pin the limit exactly.
       f.SetText(1027, Repeat('r', 30));
       f.SetText(1063, "1000000");
     },
     {{kTitle, kComplete}},
     "c:\\" + Repeat('d', 73) + "\n\\" + Repeat('r', 30) +
         "\n1\n1000000\n0\n0.500000\n1.000000\n-2.500000\n30.000000\n"},
};

// The Bench base gives each row of the table its own drive and record, so files and folders from
// one case cannot affect another.
class RunCases : public ::testing::TestWithParam<RunCase>, public Bench {};

// The order matters: the form is filled first, then the case changes it, so a change overrides the
// complete values and is not overwritten by them.
TEST_P(RunCases, ShowMessagesAndLeaveTheParameterFile) {
  Dlg form(ui, state);
  FillComplete(form, GetParam().pickDirection);
  GetParam().change(*this, form);
  form.Click(Dlg::kRun);
  EXPECT_EQ(Shown(ui), GetParam().messages);
  for (const ShownMessage& message : ui.messages) EXPECT_EQ(message.buttons, MessageButtons::kOk);
  EXPECT_EQ(ReadFileText(ParameterFile()), GetParam().file);
  // Run leaves the form open in each case, after success as well as after a refusal.
  EXPECT_FALSE(form.Closed());
}

// The suffix becomes part of the test name, so case names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(InputParameters, RunCases, ::testing::ValuesIn(kRunCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(InputParametersTest, AParameterFileThatCannotBeWrittenEndsTheRun) {
  // A folder in the file's place: the folder check passes, the writes fail.
  drives.MakeDir("drives/c/GPR_Input/GPR_Input.txt");
  Dlg form(ui, state);
  FillComplete(form);
  form.Click(Dlg::kRun);
  EXPECT_EQ(Shown(ui), (Messages{{kTitle, "Unable to write the file c:\\GPR_Input\\GPR_Input.txt."}}));
  // The flag still has its starting value, as a run that fails does not change it.
  EXPECT_EQ(state.survey.xyzSectionWritten, 1);
  // The failed write of the file set ends the run before the layout values are stored. With the
  // whole folder missing, by contrast, they do reach the record.
  EXPECT_EQ(state.survey.unitMarker, 0.0f);
}

// ---- Run: what reaches the record ----

TEST_F(InputParametersTest, ACompleteRunStoresEveryValue) {
  // Starts at 0 so that the 1 checked at the end can only come from this run.
  state.survey.xyzSectionWritten = 0;
  Dlg form(ui, state);
  FillComplete(form);
  form.Click(Dlg::kRun);
  const SurveyParameters& s = state.survey;
  EXPECT_EQ(s.workingDirectory, "c:\\GPR_working");
  EXPECT_EQ(s.fileRoot, "\\file");
  EXPECT_EQ(s.firstFileNumber, 1);
  EXPECT_EQ(s.lastFileNumber, 12);
  EXPECT_EQ(s.profilingDirection, 0);
  // Exact comparison works because 0.5, 1, -2.5 and 30 all have exact float values.
  EXPECT_EQ(s.unitMarker, 0.5f);
  EXPECT_EQ(s.profileSeparation, 1.0f);
  EXPECT_EQ(s.minAlongProfile, -2.5f);
  EXPECT_EQ(s.maxAlongProfile, 30.0f);
  EXPECT_EQ(s.xyzSectionWritten, 1);
}

TEST_F(InputParametersTest, WithTheStartingValuesRunStopsAtTheRootAfterTakingTheDirectory) {
  Dlg form(ui, state);
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kRootEmpty});
  // The directory is stored before the root is checked, so it stays in the record although the run
  // stopped at the empty root.
  EXPECT_EQ(state.survey.workingDirectory, "c:\\GPR_working");
  EXPECT_EQ(state.survey.fileRoot, " ");
}

TEST_F(InputParametersTest, ValuesAssignedBeforeAStopStayInTheRecord) {
  struct Stop {
    const char* name;
    std::function<void(Bench&, Dlg&)> change;
    bool pickDirection;
    const char* fileRoot;  // what the record holds afterwards
    int lastFileNumber;
    float unitMarker;
  };
  // The rows follow the order of Run's steps, and each later stop leaves more in the record: first
  // the directory alone, then the root, then the file numbers, and finally the layout values,
  // which are stored before the missing folder is reported.
  const Stop stops[] = {
      {"root empty", [](Bench&, Dlg& f) { f.SetText(1027, ""); }, true, " ", 0, 0.0f},
      {"range reversed", [](Bench&, Dlg& f) { f.SetText(1061, "20"); }, true, "\\file", 0, 0.0f},
      {"no direction", [](Bench&, Dlg&) {}, false, "\\file", 12, 0.0f},
      {"parameter folder missing", [](Bench& b, Dlg&) { b.RemoveParameterFolder(); }, true, "\\file", 12,
       0.5f},
  };
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.name);
    // Hides the fixture's own members of the same kind, so that each stop starts from an untouched
    // record and drive.
    Bench bench;
    Dlg form(bench.ui, bench.state);
    FillComplete(form, stop.pickDirection);
    stop.change(bench, form);
    form.Click(Dlg::kRun);
    const SurveyParameters& s = bench.state.survey;
    EXPECT_EQ(s.workingDirectory, "c:\\GPR_working");
    EXPECT_EQ(s.fileRoot, stop.fileRoot);
    EXPECT_EQ(s.lastFileNumber, stop.lastFileNumber);
    EXPECT_EQ(s.unitMarker, stop.unitMarker);
    // The maximum is stored in the same step as the unit marker, so a marker of 0 means that
    // neither was reached.
    EXPECT_EQ(s.maxAlongProfile, stop.unitMarker == 0 ? 0.0f : 30.0f);
  }
}

// ---- the section flag ----

TEST_F(InputParametersTest, SectionFlagChangesOnlyWhenTheRunCompletes) {
  // `before` and `after` are the flag around one click on Run. The start from 0 shows that a
  // complete run sets it, and the incomplete runs from both values show that they leave it alone.
  struct FlagCase {
    const char* name;
    int before;
    std::function<void(Bench&, Dlg&)> change;
    bool pickDirection;
    int after;
  };
  const FlagCase cases[] = {
      {"complete from 0", 0, [](Bench&, Dlg&) {}, true, 1},
      {"complete from 1", 1, [](Bench&, Dlg&) {}, true, 1},
      {"no direction keeps 1 though the file set was rewritten", 1, [](Bench&, Dlg&) {}, false, 1},
      {"no direction keeps 0", 0, [](Bench&, Dlg&) {}, false, 0},
      {"missing parameter folder keeps 0", 0, [](Bench& b, Dlg&) { b.RemoveParameterFolder(); }, true, 0},
      {"missing parameter folder keeps 1", 1, [](Bench& b, Dlg&) { b.RemoveParameterFolder(); }, true, 1},
      {"write choice no keeps 0", 0, [](Bench&, Dlg& f) { f.Click(Dlg::kWriteNo); }, true, 0},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bench bench;
    // Set before the form is made and used, so the check at the end sees only what Run did to the
    // flag.
    bench.state.survey.xyzSectionWritten = c.before;
    Dlg form(bench.ui, bench.state);
    FillComplete(form, c.pickDirection);
    c.change(bench, form);
    form.Click(Dlg::kRun);
    EXPECT_EQ(bench.state.survey.xyzSectionWritten, c.after);
  }
}

TEST_F(InputParametersTest, WriteChoiceNoLeavesTheFileAlone) {
  // Text that no run would write, so an unchanged file can be told from one written again.
  WriteFileText(ParameterFile(), "old\n");
  Dlg form(ui, state);
  FillComplete(form);
  form.Click(Dlg::kWriteNo);
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kComplete});
  EXPECT_EQ(ReadFileText(ParameterFile()), "old\n");
  // Choosing no skips only the file; the record is filled as in any other complete run.
  EXPECT_EQ(state.survey.lastFileNumber, 12);
}

TEST_F(InputParametersTest, ARunReplacesEveryEarlierSection) {
  // The earlier file has 14 lines: four for the file set and two layout sections of five lines
  // each. The run leaves exactly its own nine, so it starts the file anew and does not append.
  WriteFileText(ParameterFile(), "x\n\\y\n1\n2\n1\n1.0\n1.0\n0.0\n9.0\n0\n2.0\n2.0\n0.0\n9.0\n");
  Dlg form(ui, state);
  FillComplete(form);
  form.Click(Dlg::kRun);
  EXPECT_EQ(ReadFileText(ParameterFile()), kCompleteFile);
}

// ---- fields that do not parse ----

TEST_F(InputParametersTest, AnUnparsableIntegerIsRefusedAndStopsTheRun) {
  Dlg form(ui, state);
  FillComplete(form);
  // The text starts with a valid number; a parser that stopped at the first bad character would
  // accept it as 12.
  form.SetText(Dlg::kLastFile, "12a");
  form.Click(Dlg::kRun);
  // The old last number 0 is never used in place of the refused text.
  EXPECT_EQ(Shown(ui), (Messages{{"karvel", "Please enter an integer."}}));
  EXPECT_EQ(state.survey.lastFileNumber, 0);
  EXPECT_EQ(ReadFileText(ParameterFile()), "<missing>");
}

TEST_F(InputParametersTest, AnUnparsableRealStopsTheRunBeforeAnyWrite) {
  Dlg form(ui, state);
  FillComplete(form);
  form.SetText(Dlg::kMinAlongProfile, "-2.5m");
  form.Click(Dlg::kRun);
  EXPECT_EQ(Shown(ui), (Messages{{"karvel", "Please enter a number."}}));
  // The minimum belongs to the last lines of the file, yet not even the file set was written: Run
  // reads all its fields before it opens the file.
  EXPECT_EQ(ReadFileText(ParameterFile()), "<missing>");
}

TEST_F(InputParametersTest, ADecimalCommaIsReadAsAPoint) {
  Dlg form(ui, state);
  FillComplete(form);
  form.SetText(Dlg::kMinAlongProfile, "7,5");
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{kComplete});
  EXPECT_EQ(state.survey.minAlongProfile, 7.5f);
}

TEST_F(InputParametersTest, ARefusedFieldLeavesTheFileOfAnEarlierRunAsItWas) {
  Dlg form(ui, state);
  FillComplete(form);
  form.Click(Dlg::kRun);
  // Drops the first run's completion message, so the next check sees only the second run.
  ui.messages.clear();
  // This value is valid and differs from the first run's -2.5, so even a partly written second
  // file would show up in the comparison below.
  form.SetText(Dlg::kMinAlongProfile, "7");
  form.SetText(Dlg::kMaxAlongProfile, "thirty");
  form.Click(Dlg::kRun);
  EXPECT_EQ(ui.MessageTexts(), (std::vector<std::string>{"Please enter a number."}));
  EXPECT_EQ(ReadFileText(ParameterFile()), kCompleteFile);
}

// ---- reading the parameter file back ----

constexpr const char* kReadComplete =
    "Assignments from input file complete. Note that if the input file used was saved from a previous run "
    "of the Delvan, it was assumed that it contained both Align Profiles and Make XYZ parameters.If this is "
    "not the case run the XYZ program.";

TEST_F(InputParametersTest, InputReadsTheFirstLayoutSectionIntoTheRecordOnly) {
  WriteFileText(ParameterFile(),
                "c:\\survey\n\\line\n4\n9\n1\n0.250000\n0.750000\n-1.000000\n12.000000\n0\n9.0\n9.0\n9.0\n9.0\n");
  // The file holds two layout sections with different values. Direction 1 and marker 0.25 in the
  // record show that the first was taken; the second would give 0 and 9.
  Dlg form(ui, state);
  form.Click(Dlg::kInput);
  EXPECT_EQ(Shown(ui), (Messages{{kTitle, kReadComplete}}));
  const SurveyParameters& s = state.survey;
  EXPECT_EQ(s.workingDirectory, "c:\\survey");
  EXPECT_EQ(s.fileRoot, "\\line");
  EXPECT_EQ(s.firstFileNumber, 4);
  EXPECT_EQ(s.lastFileNumber, 9);
  EXPECT_EQ(s.profilingDirection, 1);
  EXPECT_EQ(s.unitMarker, 0.25f);
  EXPECT_EQ(s.profileSeparation, 0.75f);
  EXPECT_EQ(s.minAlongProfile, -1.0f);
  EXPECT_EQ(s.maxAlongProfile, 12.0f);
  // The fields keep what they showed.
  EXPECT_EQ(form.Find(1027)->text, "");
  EXPECT_EQ(form.Find(1061)->text, "0");
  EXPECT_FALSE(form.Find(1012)->checked);
}

TEST_F(InputParametersTest, InputAfterAFileSetAloneReadsFourValues) {
  // The file has a full layout section, but with the flag at 0 Input stops after four values. The
  // 5.0 entries would show in the record if it read on.
  WriteFileText(ParameterFile(), "c:\\survey\n\\line\n4\n9\n1\n5.0\n5.0\n5.0\n5.0\n");
  state.survey.xyzSectionWritten = 0;
  Dlg form(ui, state);
  form.Click(Dlg::kInput);
  EXPECT_EQ(Shown(ui), (Messages{{kTitle,
                                  "The input file contained only Align Parameters parameters, not those for the "
                                  "Make XYZ program. These assignments are complete."}}));
  EXPECT_EQ(state.survey.lastFileNumber, 9);
  // Direction and unit marker keep the zeros of a fresh record.
  EXPECT_EQ(state.survey.profilingDirection, 0);
  EXPECT_EQ(state.survey.unitMarker, 0.0f);
}

TEST_F(InputParametersTest, InputWithoutAFileSaysSo) {
  // Bench makes the parameter folder but no file in it, so opening the file is what fails.
  Dlg form(ui, state);
  form.Click(Dlg::kInput);
  EXPECT_EQ(Shown(ui), (Messages{{kTitle, "unable to open INPUT file."}}));
}

TEST_F(InputParametersTest, ARunWritesWhatInputReadsBack) {
  Dlg form(ui, state);
  FillComplete(form);
  form.Click(Dlg::kRun);
  // A second form with its own record on the same drive: the values can get there only through the
  // file, so this ties the written format to the one Input reads.
  AppState readBack;
  Dlg other(ui, readBack);
  other.Click(Dlg::kInput);
  EXPECT_EQ(readBack.survey.workingDirectory, "c:\\GPR_working");
  EXPECT_EQ(readBack.survey.fileRoot, "\\file");
  EXPECT_EQ(readBack.survey.lastFileNumber, 12);
  EXPECT_EQ(readBack.survey.minAlongProfile, -2.5f);
  EXPECT_EQ(readBack.survey.maxAlongProfile, 30.0f);
}

// ---- the other buttons ----

TEST_F(InputParametersTest, ReturnClosesTheFormWithItsId) {
  Dlg form(ui, state);
  form.Click(kIdCancel);
  EXPECT_TRUE(form.Closed());
  // The result is the id of the button that closed the form, here kIdCancel.
  EXPECT_EQ(form.Result(), 2);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(InputParametersTest, HelpOpensHelpText151AndTheFormStaysOpen) {
  int helpId = 0;
  // The cast is valid because the handler is registered under the class name CHelpDlg and runs
  // only for that form. The id is copied out while the help form is open.
  ui.onOpen["CHelpDlg"] = [&](Form& help) { helpId = static_cast<CHelpDlg&>(help).HelpId(); };
  Dlg form(ui, state);
  form.Click(Dlg::kHelp);
  EXPECT_EQ(ui.opened, std::vector<std::string>{"CHelpDlg"});
  EXPECT_EQ(helpId, 151);
  EXPECT_FALSE(form.Closed());
}

TEST_F(InputParametersTest, TheRegistryOpensTheFormByClassName) {
  ui.onOpen["CInputParametersDlg"] = [](Form& form) {
    EXPECT_EQ(form.Caption(), "Input Parameters");
    form.Click(kIdCancel);
  };
  // OpenForm returns the form's result, so the 2 shows that the Cancel click in the handler was
  // what ended it.
  EXPECT_EQ(OpenForm<CInputParametersDlg>(ui, state), 2);
}

}  // namespace
}  // namespace karvel
