// Convert and Rename driven through the real program with
// `karvel --script FILE`: every message of the form, the renaming copies,
// and the converter run with a stand-in that records its argument.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/gpr_writers.h"
#include "support/run_program.h"
#include "support/stand_in_converter.h"
#include "support/temp_drives.h"
#include "support/transcript.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::FormLines;
using test::MessageEvent;
using test::ProgramRun;
using test::ReadFileText;
using test::RecordedConverterArguments;
using test::TempDrives;
using test::TranscriptEvents;
using test::WriteFileText;
using Events = std::vector<std::string>;

constexpr const char* kTitle = "Align Profiles Message";
// Past the credits into the form; back out of it and quit.
constexpr const char* kOpen = "click 1\nclick 1147\n";
// Click 1 closes the form, which is why the expected events end in "CLOSE CRenameConvertDlg 1";
// click 2 then ends the program.
constexpr const char* kLeave = "click 1\nclick 2\n";
// The first and last raw file selected.
constexpr const char* kSelectOneToThree =
    "files c:\\raw\\FILE____001.DZT\nclick 1007\nfiles c:\\raw\\FILE____003.DZT\nclick 1148\n";

// Raw files FILE____001.DZT to FILE____003.DZT in c:\raw, the output folder
// C:\GPR_Data, and the stand-in converter as the program's converter.
class PrepRenameConvertTest : public ::testing::Test {
 protected:
  PrepRenameConvertTest() {
    // Each raw file holds its own number, so a copy's text shows which file it came from.
    for (int n = 1; n <= 3; ++n) {
      WriteFileText(drives.Drive() / "raw" / ("FILE____00" + std::to_string(n) + ".DZT"), "raw " + std::to_string(n));
    }
    out = drives.MakeDir("drives/c/GPR_Data");
    program = drives.MakeDir("program");
    test::WriteStandInConverter(program);
  }

  // The form's events: from its opening to its closing.
  Events Run(const std::string& body) {
    const ProgramRun run =
        test::RunScriptFile(drives, kOpen + body + kLeave, {{"KARVEL_CONVERTER_DIR", program.string()}});
    EXPECT_EQ(run.status, 0) << run.err;
    const Events events = TranscriptEvents(run.out);
    // Checked on the whole transcript, since FormLines afterwards keeps just the form's own part
    // and the exit line lies outside it.
    EXPECT_EQ(events.back(), "EXIT 0");
    return FormLines(events, "CRenameConvertDlg");
  }

  TempDrives drives;
  fs::path out;
  fs::path program;
};

TEST_F(PrepRenameConvertTest, RenamesAndConvertsTheFilesOffTheUnit) {
  // Click 1011 copies and renames only; click 1150 does the whole run, converter included. Each
  // ends in its own message, so the order of the two messages follows the order of the clicks.
  const Events events = Run(std::string(kSelectOneToThree) + "click 1011\nclick 1150\n");
  const Events expected = {
      R"(OPEN CRenameConvertDlg "Rename Files and Convert to SIR-2000 Data")",
      "FILES 1",
      "FILES 1",
      MessageEvent(kTitle, "All files have copied and renamed properly."),
      MessageEvent(kTitle, "All files should be converted and renamed successfully."),
      "CLOSE CRenameConvertDlg 1",
  };
  EXPECT_EQ(events, expected);
  // FILE____001.DZT becomes FILE1.DZT: the underscores and the leading zeros go, the contents
  // stay.
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(ReadFileText(out / ("FILE" + std::to_string(n) + ".DZT")), "raw " + std::to_string(n));
  // The command file is compared byte for byte, CRLF line ends and blank lines included. Its
  // output numbers are the input numbers plus 100, so file1.dzt is converted into file101.dzt and
  // the renamed copy is not overwritten.
  std::string command = "batch = 'true'\r\n\r\nnum_input_files = 3\r\ninput_filelist[] = \r\n";
  for (int n : {1, 2, 3}) command += "C:\\GPR_Data\\file" + std::to_string(n) + ".dzt\r\n";
  command += "\r\noutput_filelist[] = \r\n";
  for (int n : {101, 102, 103}) command += "C:\\GPR_Data\\file" + std::to_string(n) + ".dzt\r\n";
  EXPECT_EQ(ReadFileText(out / "converter.cmd"), command);
  // The converter gets a single argument, the command file's path in its drive-letter form.
  EXPECT_EQ(RecordedConverterArguments(out), Events{"C:\\GPR_Data\\converter.cmd"});
}

TEST_F(PrepRenameConvertTest, ZeroNumbersHelpAndAFileNotFromTheUnit) {
  // With nothing selected, click 1011 reports both numbers as 0, and click 1149 shows the help.
  // The name picked next differs from an accepted one in its lower-case prefix, which is enough to
  // bring the FILE____ message. Click 1150 then complains about the last number alone.
  const Events events = Run(
      "click 1011\n"
      "click 1149\n"
      "files c:\\raw\\file____002.DZT\n"
      "click 1007\n"
      "click 1150\n");
  const Events expected = {
      R"(OPEN CRenameConvertDlg "Rename Files and Convert to SIR-2000 Data")",
      MessageEvent(kTitle, "The First File cannot be 0"),
      MessageEvent(kTitle, "The Last File cannot be 0"),
      MessageEvent(kTitle, "First, select the first file to be converted.  Then select the last file to be "
                           "converted.  Then type in the directory you want the files to go to, and click Run."),
      "FILES 1",
      MessageEvent(kTitle, "The files selected need to start with FILE____ that come directly off the GPR unit"),
      MessageEvent(kTitle, "The Last File cannot be 0"),
      "CLOSE CRenameConvertDlg 1",
  };
  EXPECT_EQ(events, expected);
  // No copy is made while the last number is still 0.
  EXPECT_FALSE(fs::exists(out / "FILE2.DZT"));
}

TEST_F(PrepRenameConvertTest, ACancelledPickerAndAMissingFileReportPossibleFailures) {
  // The middle file of the range goes, so that there are files to copy on both sides of the gap.
  fs::remove(drives.Drive() / "raw" / "FILE____002.DZT");
  // A "files" line without a path stands for a cancelled picker and is logged as FILES 0. The
  // range stays 1 to 3, so both runs meet the missing file 2 and report possible failures.
  const Events events = Run(std::string(kSelectOneToThree) +
                            "files\n"
                            "click 1148\n"  // cancelled: the last number stays 3
                            "click 1011\n"
                            "click 1150\n");
  const Events expected = {
      R"(OPEN CRenameConvertDlg "Rename Files and Convert to SIR-2000 Data")",
      "FILES 1",
      "FILES 1",
      "FILES 0",
      MessageEvent(kTitle, "Some or all of the files may have not copied and renamed properly."),
      MessageEvent(kTitle, "Some or all of the files may have not copied and converted properly."),
      "CLOSE CRenameConvertDlg 1",
  };
  EXPECT_EQ(events, expected);
  // File 3 comes after the missing one, so its copy shows that the loop goes on past a failure.
  EXPECT_TRUE(fs::exists(out / "FILE3.DZT"));
  EXPECT_EQ(RecordedConverterArguments(out).size(), 1u) << "the converter still runs";
}

TEST_F(PrepRenameConvertTest, TheChosenOutputFolderReceivesTheFilesAndTheCommandFile) {
  const fs::path chosen = drives.MakeDir("drives/c/out dir");
  // The picker's answer is scripted before the click that opens it. Inside quotes the script
  // doubles its backslashes, so the C++ literal needs four for the one in the folder's name, and
  // the FOLDER event repeats the doubled form.
  const Events events = Run(std::string(kSelectOneToThree) + "folder \"c:\\\\out dir\"\nclick 1124\nclick 1150\n");
  // The six events are OPEN, two FILES, FOLDER, the message and CLOSE; the count must hold before
  // events 3 and 4 are indexed.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[3], R"(FOLDER "c:\\out dir")");
  EXPECT_EQ(events[4], MessageEvent(kTitle, "All files should be converted and renamed successfully."));
  // Click 1011 is not used here, so the copy comes from click 1150 itself.
  EXPECT_TRUE(fs::exists(chosen / "FILE1.DZT"));
  // The folder keeps its lower-case drive letter as chosen, and its space does not split the path
  // into two arguments.
  EXPECT_EQ(RecordedConverterArguments(chosen), Events{"c:\\out dir\\converter.cmd"});
}

TEST_F(PrepRenameConvertTest, AMissingOutputFolderEndsWithTheFileError) {
  // The folder is set directly in field 1003 instead of through the picker. The run stops at the
  // command file: its error comes under the title "karvel", and none of the form's closing
  // messages follow.
  const Events events = Run(std::string(kSelectOneToThree) + "set 1003 c:\\nowhere\nclick 1150\n");
  const Events expected = {
      R"(OPEN CRenameConvertDlg "Rename Files and Convert to SIR-2000 Data")",
      "FILES 1",
      "FILES 1",
      MessageEvent("karvel", "c:\\nowhere\\converter.cmd could not be created: its folder does not exist."),
      "CLOSE CRenameConvertDlg 1",
  };
  EXPECT_EQ(events, expected);
}

TEST_F(PrepRenameConvertTest, AMissingConverterIsReported) {
  fs::remove(program / "Formex.exe");
  const Events events = Run(std::string(kSelectOneToThree) + "click 1150\n");
  ASSERT_EQ(events.size(), 6u);
  // The last three events without the final CLOSE, which leaves the two messages.
  const Events tail(events.end() - 3, events.end() - 1);
  EXPECT_EQ(tail, (Events{MessageEvent(kTitle, "The converter C:\\GPR_Data\\Formex.exe could not be started."),
                          MessageEvent(kTitle, "Some or all of the files may have not copied and converted properly.")}));
  // The copies are made before the converter is started, so they remain when the start fails.
  EXPECT_TRUE(fs::exists(out / "FILE1.DZT"));
}

// Without a stand-in the form starts the converter built beside the program.
TEST(PrepRenameConvertBuiltConverter, ConvertsTheRenamedFilesAndLogsEachOne) {
  TempDrives drives;
  test::DztFixture current;
  current.bits = 32;
  current.samples = 64;
  current.scans = 20;
  for (const char* name : {"FILE____001.DZT", "FILE____002.DZT"}) {
    test::WriteBytes(drives.Drive() / "raw" / name, test::CurrentUnitDzt(current, 128));
  }
  // Long enough to be more than an empty or cut-off file, but its text is no radar header. It is
  // copied and renamed like the others and fails only in the converter.
  WriteFileText(drives.Drive() / "raw" / "FILE____003.DZT", std::string(3000, 'x'));
  const fs::path out = drives.MakeDir("drives/c/GPR_Data");
  const ProgramRun run = test::RunScriptFile(drives, std::string(kOpen) + kSelectOneToThree + "click 1150\n" + kLeave);
  ASSERT_EQ(run.status, 0) << run.err;
  const Events events = FormLines(TranscriptEvents(run.out), "CRenameConvertDlg");
  // One of the three could not be converted: the form says so.
  ASSERT_EQ(events.size(), 6u) << run.out;
  EXPECT_EQ(events[3], MessageEvent(kTitle, "The converter failed on 1 file; see C:\\GPR_Data\\converter.log."));
  EXPECT_EQ(events[4], MessageEvent(kTitle, "Some or all of the files may have not copied and converted properly."));

  // The inputs hold 32-bit samples and the converted files report ELEM_USHORT, so this checks the
  // change of sample type as well as the 20 traces.
  for (const char* name : {"file101.dzt", "file102.dzt"}) {
    const ProgramRun info = test::RunProgram(test::KarvelCliPath(), {"info", std::string("c:\\GPR_Data\\") + name});
    EXPECT_NE(info.out.find("num_traces = 20\ninput_datatype = -2 ELEM_USHORT\n"), std::string::npos) << info.out;
  }
  // A failed conversion leaves no output file behind.
  EXPECT_FALSE(fs::exists(out / "file103.dzt"));
  const std::string log = ReadFileText(out / "converter.log");
  EXPECT_NE(log.find("converted C:\\GPR_Data\\file1.dzt -> C:\\GPR_Data\\file101.dzt: DZT, 32-bit signed"),
            std::string::npos)
      << log;
  // The input's path appears twice: once in the line's "input -> output" pair and once at the head
  // of the error text.
  EXPECT_NE(log.find("FAILED C:\\GPR_Data\\file3.dzt -> C:\\GPR_Data\\file103.dzt: C:\\GPR_Data\\file3.dzt: not a radar"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("2 of 3 files converted.\r\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace karvel
