// Programs stopped part-way: karvel-cli stopped by Ctrl-C or a kill ends as
// Cancel does, and a converter whose caller is killed stops with it; either
// way no temporary file stays and the older output is as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "support/gpr_writers.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;

// A 32-bit DZT large enough that its conversion takes a while: the output
// is being written under its temporary name long enough to be seen.
void WriteLongDzt(const fs::path& path) {
  test::DztFixture f;
  f.bits = 32;
  f.samples = 512;
  f.scans = 16000;
  f.sample = [](int scan, int, int s) { return static_cast<uint32_t>((s * 7 + scan) % 1000 * 1000); };
  test::WriteDztFixture(path, f);
}

// The name of a temporary file the program writes in `folder`, waiting up
// to a minute for one to appear; "" if none did.
std::string AwaitTemporary(const fs::path& folder, pid_t writerOrAny = 0) {
  const std::string marker = ".karvel-" + (writerOrAny ? std::to_string(writerOrAny) + "-" : std::string());
  for (int i = 0; i < 60000; ++i) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name[0] == '.' && name.find(marker) != std::string::npos) return name;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return "";
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Interruption, ConvertStoppedBySigintOrSigtermRemovesItsTemporaryAndKeepsTheOlderOutput) {
  test::TempDrives temp;
  const fs::path folder = temp.Root() / "data";
  fs::create_directories(folder);
  WriteLongDzt(folder / "IN.DZT");
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
    test::WriteFileText(folder / "OUT.DZT", "older output");
    test::StartedProgram cli(test::KarvelCliPath(),
                             {"convert", (folder / "IN.DZT").string(), (folder / "OUT.DZT").string()});
    const std::string temporary = AwaitTemporary(folder, cli.pid());
    ::kill(cli.pid(), signal);
    const test::ProgramRun run = cli.Wait();
    ASSERT_FALSE(temporary.empty()) << "the conversion was over before it could be stopped";
    EXPECT_EQ(run.status, 128 + signal) << run.err;
    EXPECT_NE(run.err.find(std::string("karvel-cli: stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM")),
              std::string::npos)
        << run.err;
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"IN.DZT", "OUT.DZT"}));
    EXPECT_EQ(ReadFileText(folder / "OUT.DZT"), "older output");
  }
}

// Killed outright, a conversion cannot clean up: the next run into that
// folder finds the temporary file of a process that has ended, removes it
// and says so.
TEST(Interruption, TheTemporaryOfAKilledConversionIsRemovedByTheNextRun) {
  test::TempDrives temp;
  const fs::path folder = temp.Root() / "data";
  fs::create_directories(folder);
  WriteLongDzt(folder / "IN.DZT");
  test::WriteFileText(folder / "OUT.DZT", "older output");
  std::string temporary;
  {
    test::StartedProgram killed(test::KarvelCliPath(),
                                {"convert", (folder / "IN.DZT").string(), (folder / "OUT.DZT").string()});
    temporary = AwaitTemporary(folder, killed.pid());
    ::kill(killed.pid(), SIGKILL);
    killed.Wait();
  }
  ASSERT_FALSE(temporary.empty()) << "the conversion was over before it could be killed";
  ASSERT_TRUE(fs::exists(folder / temporary));
  EXPECT_EQ(ReadFileText(folder / "OUT.DZT"), "older output");

  const test::ProgramRun next = test::RunProgram(
      test::KarvelCliPath(), {"convert", (folder / "IN.DZT").string(), (folder / "OUT.DZT").string()});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_NE(next.err.find("karvel-cli: Removed 1 temporary file left by a stopped run: " + temporary + "\n"),
            std::string::npos)
      << next.err;
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"IN.DZT", "OUT.DZT"}));
}

// A program that starts the converter and is then killed outright: the
// converter must not go on writing on its own.
TEST(Interruption, TheConverterStopsWhenTheProgramThatStartedItIsKilled) {
  test::TempDrives temp;
  const fs::path folder = temp.Root() / "data";
  fs::create_directories(folder);
  WriteLongDzt(folder / "IN.DZT");
  test::WriteFileText(folder / "converter.cmd", "batch = 'true'\r\n\r\nnum_input_files = 1\r\ninput_filelist[] = \r\n" +
                                                    (folder / "IN.DZT").string() + "\r\n\r\noutput_filelist[] = \r\n" +
                                                    (folder / "OUT.DZT").string() + "\r\n");
  const std::string formex = (fs::path(test::KarvelPath()).parent_path() / "Formex.exe").string();
  const pid_t caller = ::fork();
  ASSERT_GE(caller, 0);
  if (caller == 0) {
    ::freopen("/dev/null", "w", stdout);
    RunProgramAndWait(formex, {(folder / "converter.cmd").string()});
    ::_exit(0);
  }
  const std::string temporary = AwaitTemporary(folder);
  ::kill(caller, SIGKILL);
  ::waitpid(caller, nullptr, 0);
  ASSERT_FALSE(temporary.empty()) << "the converter was over before its caller could be killed";
  // The writer's id is in the temporary's name.
  const std::size_t at = temporary.find(".karvel-") + 8;
  const pid_t converter = static_cast<pid_t>(std::stol(temporary.substr(at, temporary.find('-', at) - at)));
  bool ended = false;
  for (int i = 0; i < 30000 && !ended; ++i) {
    ended = ::kill(converter, 0) != 0;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(ended) << "the converter " << converter << " still runs";
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"IN.DZT", "converter.cmd"}));
}

// A converter stopped part-way through its batch: the files it converted
// before the stop wait with the rest, so every older output stays as it was.
TEST(Interruption, AConverterStoppedInItsBatchLeavesEveryOlderOutput) {
  test::TempDrives temp;
  const fs::path folder = temp.Root() / "data";
  fs::create_directories(folder);
  test::WriteDztFixture(folder / "A.DZT", test::DztFixture{});
  WriteLongDzt(folder / "B.DZT");
  for (const char* name : {"OUT1.DZT", "OUT2.DZT"}) test::WriteFileText(folder / name, "older");
  test::WriteFileText(folder / "converter.cmd",
                      "batch = 'true'\r\n\r\nnum_input_files = 2\r\ninput_filelist[] = \r\n" + (folder / "A.DZT").string() +
                          "\r\n" + (folder / "B.DZT").string() + "\r\n\r\noutput_filelist[] = \r\n" +
                          (folder / "OUT1.DZT").string() + "\r\n" + (folder / "OUT2.DZT").string() + "\r\n");
  test::StartedProgram converter((fs::path(test::KarvelPath()).parent_path() / "Formex.exe").string(),
                                 {(folder / "converter.cmd").string()});
  // Once the second output is being written, the first is converted.
  bool second = false;
  for (int i = 0; i < 60000 && !second; ++i) {
    for (const auto& entry : fs::directory_iterator(folder)) second |= entry.path().filename().string().starts_with(".OUT2.DZT.karvel-");
    if (!second) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(second) << "the converter never wrote its second output";
  ::kill(converter.pid(), SIGTERM);
  const test::ProgramRun run = converter.Wait();
  EXPECT_EQ(run.status, 143) << run.err;
  for (const char* name : {"OUT1.DZT", "OUT2.DZT"}) EXPECT_EQ(ReadFileText(folder / name), "older") << name;
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"A.DZT", "B.DZT", "OUT1.DZT", "OUT2.DZT", "converter.cmd"}));
}

}  // namespace
}  // namespace karvel
