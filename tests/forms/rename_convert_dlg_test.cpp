#include "ui/forms/rename_convert_dlg.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/prep/converter.h"
#include "support/fake_ui.h"
#include "support/stand_in_converter.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::FakeUi;
using test::ReadFileText;
using test::RecordedConverterArguments;
using test::TempDrives;
using test::WriteFileText;
using test::WriteStandInConverter;
using Dlg = CRenameConvertDlg;
using Texts = std::vector<std::string>;

// A warning only: the file is still selected and its number is still used.
constexpr const char* kNotFromUnit =
    "The files selected need to start with FILE____ that come directly off the GPR unit";
constexpr const char* kRenamed = "All files have copied and renamed properly.";
// This text and the conversion one below are general closing messages. When the converter gives a
// more exact reason, that message comes first and the general one follows.
constexpr const char* kRenameFailed = "Some or all of the files may have not copied and renamed properly.";
constexpr const char* kConverted = "All files should be converted and renamed successfully.";
constexpr const char* kConvertFailed = "Some or all of the files may have not copied and converted properly.";

// Raw files FILE____001.DZT to FILE____003.DZT in C:\raw, the output folder
// C:\GPR_Data, and the stand-in converter in the program's folder.
class RenameConvertDlgTest : public ::testing::Test {
 protected:
  // Each raw file has its own content, so a copy that landed under the wrong number would show.
  RenameConvertDlgTest() {
    for (int n = 1; n <= 3; ++n) WriteFileText(Raw(n), "profile " + std::to_string(n));
    out = drives.MakeDir("drives/c/GPR_Data");
    program = drives.MakeDir("program");
    WriteStandInConverter(program);
    ::setenv(kConverterFolderVariable, program.c_str(), 1);
  }
  // The environment belongs to the whole test process, so the variable is removed before another
  // test can see it.
  ~RenameConvertDlgTest() override { ::unsetenv(kConverterFolderVariable); }

  // The two fixed zeros give a three-digit number only for n from 1 to 9.
  fs::path Raw(int n) const { return drives.Drive() / "raw" / ("FILE____00" + std::to_string(n) + ".DZT"); }

  // Selects first file `first` and last file `last` of C:\raw.
  void SelectRange(Dlg& form, int first, int last) {
    // An answer must be waiting before its click, because the form asks for the file during the
    // click. One answer serves one selection.
    ui.fileAnswers.push_back({"C:\\raw\\FILE____00" + std::to_string(first) + ".DZT"});
    form.Click(Dlg::kSelectFirst);
    ui.fileAnswers.push_back({"C:\\raw\\FILE____00" + std::to_string(last) + ".DZT"});
    form.Click(Dlg::kSelectLast);
  }

  TempDrives drives;
  // Both paths are assigned in the constructor body, as the folders can be made only once the
  // temporary drive exists.
  fs::path out;
  fs::path program;
  FakeUi ui;
  AppState state;
};

TEST_F(RenameConvertDlgTest, OpensWithTheDefaultOutputFolderAndTheNumbersHidden) {
  Dlg form(ui, state);
  EXPECT_EQ(form.Caption(), "Rename Files and Convert to SIR-2000 Data");
  EXPECT_EQ(form.Find(Dlg::kOutputDir)->text, "C:\\GPR_Data\\");
  EXPECT_EQ(form.Find(Dlg::kSelectFirst)->label, "Select First File");
  EXPECT_EQ(form.Find(Dlg::kSelectLast)->label, "Select Last File");
  EXPECT_EQ(form.Find(Dlg::kSelectOutput)->label, "Select Output Directory");
  EXPECT_EQ(form.Find(Dlg::kRenameAndConvert)->label, "Rename and Convert");
  EXPECT_EQ(form.Find(Dlg::kJustRename)->label, "Just Rename");
  EXPECT_EQ(form.Find(kIdOk)->label, "Return");
  EXPECT_TRUE(form.Find(kIdOk)->isDefault);
  // The hidden controls still hold values. The form keeps the range in the two number fields, and
  // their starting 0 means that no file has been selected.
  for (int id : {Dlg::kStartNumber, Dlg::kEndNumber, Dlg::kEven, Dlg::kOdd, Dlg::kAll, Dlg::kNone}) {
    EXPECT_FALSE(form.Reachable(id)) << id;
  }
  EXPECT_EQ(form.Find(Dlg::kStartNumber)->text, "0");
  EXPECT_EQ(form.Find(Dlg::kEndNumber)->text, "0");
}

TEST_F(RenameConvertDlgTest, SelectingTheFilesSetsTheRangeTheDataFolderAndTheFirstFileRecord) {
  Dlg form(ui, state);
  // Typed before the selection, because selecting a file is what carries the folder from the form
  // into the survey.
  form.SetText(Dlg::kOutputDir, "C:\\elsewhere\\");
  SelectRange(form, 1, 3);
  EXPECT_EQ(form.Find(Dlg::kFirstFileList)->items, Texts{"C:\\raw\\FILE____001.DZT"});
  EXPECT_EQ(form.Find(Dlg::kLastFileList)->items, Texts{"C:\\raw\\FILE____003.DZT"});
  EXPECT_EQ(form.Find(Dlg::kStartNumber)->text, "1");
  EXPECT_EQ(form.Find(Dlg::kEndNumber)->text, "3");
  EXPECT_EQ(state.survey.dataDirectory, "C:\\elsewhere\\") << "the output folder as typed";
  EXPECT_EQ(state.renameFirstFile.path, "C:\\raw\\FILE____001.DZT");
  EXPECT_EQ(state.renameFirstFile.name, "FILE____001.DZT");
  // The selection updates the folder in the survey but not its file range, so other forms do not
  // take raw file numbers for survey numbers.
  EXPECT_EQ(state.survey.firstFileNumber, 0) << "the numbers stay in the form";
  EXPECT_EQ(state.survey.lastFileNumber, 0);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RenameConvertDlgTest, ANameNotFromTheUnitIsWarnedAboutButUsed) {
  Dlg form(ui, state);
  // The lower-case prefix shows that the check is case-sensitive. The number, 002, is read as 2
  // all the same.
  ui.fileAnswers.push_back({"C:\\raw\\file____002.DZT"});
  form.Click(Dlg::kSelectFirst);
  EXPECT_EQ(ui.MessageTexts(), Texts{kNotFromUnit});
  EXPECT_EQ(ui.messages[0].title, "Align Profiles Message");
  EXPECT_EQ(form.Find(Dlg::kStartNumber)->text, "2");
  EXPECT_EQ(state.renameFirstFile.name, "file____002.DZT");
}

TEST_F(RenameConvertDlgTest, ACancelledOrShortSelectionEndsTheOperationAfterClearingTheList) {
  Dlg form(ui, state);
  SelectRange(form, 1, 3);
  form.SetText(Dlg::kOutputDir, "C:\\typed\\");
  // An empty answer stands for Cancel. The list is cleared before the question is asked, so it
  // ends up empty while the number and the first-file record keep their earlier values.
  ui.fileAnswers.push_back({});  // cancelled
  form.Click(Dlg::kSelectFirst);
  EXPECT_TRUE(form.Find(Dlg::kFirstFileList)->items.empty());
  EXPECT_EQ(form.Find(Dlg::kStartNumber)->text, "1") << "the number stays";
  EXPECT_EQ(state.renameFirstFile.name, "FILE____001.DZT");
  // The typed folder has not reached the survey, because the operation ended before the step that
  // stores it. The value is still the one from the first selection.
  EXPECT_EQ(state.survey.dataDirectory, "C:\\GPR_Data\\") << "not set again";

  // The second path is too short to use and ends the operation there. Only the path before it is
  // listed, the third is not reached, and the end number stays 3.
  ui.fileAnswers.push_back({"C:\\raw\\FILE____002.DZT", "C:\\a.DZT", "C:\\raw\\FILE____003.DZT"});
  form.Click(Dlg::kSelectLast);
  EXPECT_EQ(form.Find(Dlg::kLastFileList)->items, Texts{"C:\\raw\\FILE____002.DZT"});
  EXPECT_EQ(form.Find(Dlg::kEndNumber)->text, "3") << "not updated";
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(RenameConvertDlgTest, SeveralFilesAreAllListedAndTheLastOneDeliveredIsUsed) {
  Dlg form(ui, state);
  // Delivered in descending order on purpose: the last path wins, not the one with the highest
  // number, so the start number becomes 1.
  ui.fileAnswers.push_back({"C:\\raw\\FILE____003.DZT", "C:\\raw\\FILE____001.DZT"});
  form.Click(Dlg::kSelectFirst);
  EXPECT_EQ(form.Find(Dlg::kFirstFileList)->items,
            (Texts{"C:\\raw\\FILE____003.DZT", "C:\\raw\\FILE____001.DZT"}));
  EXPECT_EQ(form.Find(Dlg::kStartNumber)->text, "1");
  EXPECT_EQ(state.renameFirstFile.path, "C:\\raw\\FILE____001.DZT");
}

TEST_F(RenameConvertDlgTest, TheChosenOutputFolderGetsATrailingBackslash) {
  Dlg form(ui, state);
  ui.folderAnswers.push_back("C:\\GPR_working");
  form.Click(Dlg::kSelectOutput);
  EXPECT_EQ(form.Find(Dlg::kOutputDir)->text, "C:\\GPR_working\\");
  // This folder already ends in a backslash, so none is added.
  ui.folderAnswers.push_back("D:\\");
  form.Click(Dlg::kSelectOutput);
  EXPECT_EQ(form.Find(Dlg::kOutputDir)->text, "D:\\");
  // Cancelling keeps the stored folder and refreshes the form from it.
  form.SetText(Dlg::kOutputDir, "typed");
  // An empty optional stands for a cancelled folder question. The text typed just before is
  // replaced by the last folder chosen, D:\.
  ui.folderAnswers.push_back(std::nullopt);
  form.Click(Dlg::kSelectOutput);
  EXPECT_EQ(form.Find(Dlg::kOutputDir)->text, "D:\\");
}

TEST_F(RenameConvertDlgTest, ZeroFileNumbersAreRefused) {
  struct Case {
    int first, last;  // 0: not selected
    Texts messages;
  };
  const Case cases[] = {
      {0, 0, {"The First File cannot be 0", "The Last File cannot be 0"}},
      {1, 0, {"The Last File cannot be 0"}},
  };
  for (const Case& c : cases) {
    // A new interface and state for each case, so that messages and selected numbers do not carry
    // over. The drive is shared, which does no harm as long as nothing is copied.
    FakeUi fresh;
    AppState freshState;
    Dlg form(fresh, freshState);
    if (c.first) {
      fresh.fileAnswers.push_back({"C:\\raw\\FILE____00" + std::to_string(c.first) + ".DZT"});
      form.Click(Dlg::kSelectFirst);
    }
    form.Click(Dlg::kJustRename);
    // With neither file selected both messages appear, so the check of the last number runs even
    // after the first has failed.
    EXPECT_EQ(fresh.MessageTexts(), c.messages);
    EXPECT_FALSE(fs::exists(out / "FILE1.DZT"));
  }
}

TEST_F(RenameConvertDlgTest, JustRenameCopiesTheRangeAndReportsWhetherEveryCopyWorked) {
  Dlg form(ui, state);
  SelectRange(form, 1, 3);
  form.Click(Dlg::kJustRename);
  EXPECT_EQ(ui.MessageTexts(), Texts{kRenamed});
  // FILE____001 becomes FILE1: the underscores and the leading zeros go, and the content is copied
  // unchanged.
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(ReadFileText(out / ("FILE" + std::to_string(n) + ".DZT")), "profile " + std::to_string(n));
  }
  // The command file is written only for a conversion, so its absence shows that Just Rename stops
  // after the copies.
  EXPECT_FALSE(fs::exists(out / "converter.cmd"));

  fs::remove(Raw(2));  // a missing number in the middle
  // Cleared so that the comparison below sees only the messages of the second run.
  ui.messages.clear();
  form.Click(Dlg::kJustRename);
  EXPECT_EQ(ui.MessageTexts(), Texts{kRenameFailed});
}

// Cancel during the copies: the older targets and their marks stay, and the
// converter is not started.
TEST_F(RenameConvertDlgTest, CancelDuringTheCopiesLeavesTheTargetsAndConvertsNothing) {
  // Both buttons begin with the same copies, so a cancel during them must have the same effect for
  // either.
  for (const int button : {Dlg::kJustRename, Dlg::kRenameAndConvert}) {
    SCOPED_TRACE(button == Dlg::kJustRename ? "Just Rename" : "Rename and Convert");
    // Written anew on each pass, with a text that differs from the raw files, so that any replaced
    // target is noticed.
    for (int n = 1; n <= 3; ++n) WriteFileText(out / ("FILE" + std::to_string(n) + ".DZT"), "older");
    WriteFileText(out / "FILE1.DZX", "older marks");
    ui.messages.clear();
    ui.progressCalls.clear();
    // Index 0 is allowed and index 1 cancels. FILE____001 has been handled by then, yet FILE1 must
    // still hold its older content, so targets may be replaced only after the last chance to
    // cancel.
    ui.progress = [](int index, int, const std::string&) { return index < 1; };
    Dlg form(ui, state);
    SelectRange(form, 1, 3);
    form.Click(button);
    EXPECT_EQ(ui.MessageTexts(), Texts{"Rename was cancelled; no file was changed."});
    EXPECT_EQ(ui.progressCalls, (Texts{"0/3 C:\\raw\\FILE____001.DZT", "1/3 C:\\raw\\FILE____002.DZT"}));
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(ReadFileText(out / ("FILE" + std::to_string(n) + ".DZT")), "older") << n;
    EXPECT_EQ(ReadFileText(out / "FILE1.DZX"), "older marks");
    EXPECT_FALSE(fs::exists(out / "converter.cmd"));
    // Four entries are the three older profiles and the one DZX file. A temporary or a command
    // file would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 4) << "no temporary left";
  }
}

TEST_F(RenameConvertDlgTest, CancelBeforeTheConversionStartsNoConverter) {
  // The converter gets a progress call of its own, named after its program file. Calls for the
  // copies pass, and only that one is answered with Cancel.
  ui.progress = [](int, int, const std::string& file) { return file != "Formex.exe"; };
  Dlg form(ui, state);
  SelectRange(form, 1, 3);
  form.Click(Dlg::kRenameAndConvert);
  EXPECT_EQ(ui.MessageTexts(), Texts{"The conversion was cancelled; no file was converted."});
  EXPECT_TRUE(RecordedConverterArguments(out).empty());
  // The cancel comes after the copying stage, so the renamed files stay. The message speaks of
  // converted files only.
  EXPECT_EQ(ReadFileText(out / "FILE3.DZT"), "profile 3") << "the copies before it are made";
}

TEST_F(RenameConvertDlgTest, RenameAndConvertRunsTheConverterWithTheCommandFile) {
  Dlg form(ui, state);
  SelectRange(form, 1, 3);
  form.Click(Dlg::kRenameAndConvert);
  EXPECT_EQ(ui.MessageTexts(), Texts{kConverted});
  // The expected text comes from the function that builds it, so this test checks the folder and
  // range handed over, not the command format.
  EXPECT_EQ(ReadFileText(out / "converter.cmd"), ConverterCommandText("C:\\GPR_Data\\", 1, 3));
  // The converter receives a single argument, the command file by its C: path and not by its place
  // in the temporary folder.
  EXPECT_EQ(RecordedConverterArguments(out), Texts{"C:\\GPR_Data\\converter.cmd"});
  EXPECT_EQ(ReadFileText(out / "FILE3.DZT"), "profile 3");

  // The converter still works in this second run. The missing raw file alone is enough to turn the
  // closing message into the failure one.
  fs::remove(Raw(3));
  ui.messages.clear();
  form.Click(Dlg::kRenameAndConvert);
  EXPECT_EQ(ui.MessageTexts(), Texts{kConvertFailed});
}

TEST_F(RenameConvertDlgTest, AConverterThatFailedOnAFileIsReportedAsAFailure) {
  WriteStandInConverter(program, 1, "FAILED c:\\GPR_Data\\file2.dzt -> c:\\GPR_Data\\file102.dzt: corrupt\r\n");
  Dlg form(ui, state);
  SelectRange(form, 1, 2);
  form.Click(Dlg::kRenameAndConvert);
  EXPECT_EQ(ui.MessageTexts(),
            (Texts{"The converter failed on 1 file; see C:\\GPR_Data\\converter.log.", kConvertFailed}));
}

TEST_F(RenameConvertDlgTest, AConverterThatCannotStartIsReportedAsAFailure) {
  // Only the converter is removed and the raw files stay, so the failure must come from starting
  // it.
  fs::remove(program / "Formex.exe");
  Dlg form(ui, state);
  SelectRange(form, 1, 2);
  form.Click(Dlg::kRenameAndConvert);
  EXPECT_EQ(ui.MessageTexts(),
            (Texts{"The converter C:\\GPR_Data\\Formex.exe could not be started.", kConvertFailed}));
}

TEST_F(RenameConvertDlgTest, ACommandFileThatCannotBeCreatedEndsWithTheFileErrorOnly) {
  Dlg form(ui, state);
  SelectRange(form, 1, 2);
  // Typed after the selection and never created, so the command file has no folder to go to.
  form.SetText(Dlg::kOutputDir, "C:\\nowhere\\");
  form.Click(Dlg::kRenameAndConvert);
  // The exact comparison shows that the general failure message does not follow here, unlike in
  // the other failures.
  ASSERT_EQ(ui.MessageTexts(), Texts{"C:\\nowhere\\converter.cmd could not be created: its folder does not exist."});
  EXPECT_EQ(ui.messages[0].title, "karvel") << "the system's file error carries the program's name";
  EXPECT_TRUE(RecordedConverterArguments(program).empty());
}

TEST_F(RenameConvertDlgTest, HelpShowsHowToUseTheForm) {
  Dlg form(ui, state);
  // No file is selected first, so Help must work on a form that has just been opened.
  form.Click(Dlg::kHelp);
  EXPECT_EQ(ui.MessageTexts(), Texts{"First, select the first file to be converted.  Then select the last file to be "
                                     "converted.  Then type in the directory you want the files to go to, and click "
                                     "Run."});
  EXPECT_EQ(ui.messages[0].title, "Align Profiles Message");
}

}  // namespace
}  // namespace karvel
