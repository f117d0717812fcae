// karvel-cli convert, reverse and process never write over a file they
// read: the data file and its companions (HD, DZX, position logs) are
// refused as outputs under every spelling, before anything is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/gpr_writers.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;

// How the output names the companion file.
enum class Spelling { kPlain, kRelative, kSymlink, kHardLink };

// Which output of the command is aimed at the companion.
enum class Output { kData, kPlot };

struct OntoCase {
  const char* command;    // convert, reverse or process
  const char* input;      // the data file, in the folder "data"
  const char* companion;  // the file beside it the output would replace
  Output output = Output::kData;
  int status = 1;  // the refusal's exit status
};

const OntoCase kCases[] = {
    {"convert", "A.DZT", "A.DZX"},
    {"convert", "A.DZT", "A.DZG"},
    {"convert", "B.DT1", "B.HD"},
    {"convert", "B.DT1", "B.GPS"},
    {"reverse", "A.DZT", "A.DZX"},
    {"reverse", "A.DZT", "A.DZG"},
    {"reverse", "B.DT1", "B.HD"},
    {"reverse", "B.DT1", "B.GPS"},
    {"process", "A.DZT", "A.DZT", Output::kData, 3},
    {"process", "A.DZT", "A.DZX", Output::kData, 3},
    {"process", "A.DZT", "A.DZG", Output::kData, 3},
    {"process", "A.DZT", "A.DZT", Output::kPlot, 3},
    {"process", "A.DZT", "A.DZX", Output::kPlot, 3},
};

// The command line writing `out` as the case's output; a processed profile
// aimed elsewhere goes to data/P.DZT, which must not appear either.
std::vector<std::string> CommandLine(const OntoCase& c, const fs::path& data, const std::string& out) {
  const std::string in = (data / c.input).string();
  if (std::string(c.command) != "process") return {c.command, in, out};
  if (c.output == Output::kPlot) return {"process", in, (data / "P.DZT").string(), "dc", "--plot", out};
  return {"process", in, out, "dc"};
}

TEST(OutputsOntoInputs, NoCompanionOfTheInputIsWrittenOverUnderAnySpelling) {
  for (const OntoCase& c : kCases) {
    for (Spelling spelling : {Spelling::kPlain, Spelling::kRelative, Spelling::kSymlink, Spelling::kHardLink}) {
      SCOPED_TRACE(std::string(c.command) + " " + c.input + (c.output == Output::kPlot ? " plot" : "") + " onto " +
                   c.companion + " spelt " + std::to_string(static_cast<int>(spelling)));
      test::TempDrives temp;
      const fs::path data = temp.Root() / "data", links = temp.Root() / "links";
      fs::create_directories(data);
      fs::create_directories(links);
      test::WriteDztFixture(data / "A.DZT", test::DztFixture{});
      test::WriteFileText(data / "A.DZX", "<DZX><WayPt><scan>3</scan></WayPt></DZX>");
      test::WriteFileText(data / "A.DZG", "$GSSIS,1,0.000\r\n");
      test::WriteDt1Fixture(data / "B.DT1", test::Dt1Fixture{});
      test::WriteFileText(data / "B.HD", test::HdFileText(test::HdFixture{}));
      test::WriteFileText(data / "B.GPS", "Trace #1 at position 0.0\r\n");
      const fs::path companion = data / c.companion;
      const std::string before = ReadFileText(companion);
      std::string out = companion.string();
      switch (spelling) {
        case Spelling::kPlain: break;
        case Spelling::kRelative: out = fs::relative(companion, fs::current_path()).string(); break;
        case Spelling::kSymlink:
          fs::create_symlink(companion, links / "out");
          out = (links / "out").string();
          break;
        case Spelling::kHardLink:
          fs::create_hard_link(companion, links / "out");
          out = (links / "out").string();
          break;
      }
      const test::ProgramRun run = test::RunProgram(test::KarvelCliPath(), CommandLine(c, data, out));
      EXPECT_EQ(run.status, c.status) << run.out << run.err;
      EXPECT_NE((run.out + run.err).find(companion.string()), std::string::npos)
          << "the refusal names the file: " << run.out << run.err;
      EXPECT_EQ(ReadFileText(companion), before);
      // Nothing new beside the inputs or the links.
      std::vector<std::string> names;
      for (const fs::path& folder : {data, links}) {
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
      }
      std::sort(names.begin(), names.end());
      std::vector<std::string> expected = {"A.DZG", "A.DZT", "A.DZX", "B.DT1", "B.GPS", "B.HD"};
      if (spelling == Spelling::kSymlink || spelling == Spelling::kHardLink) expected.push_back("out");
      EXPECT_EQ(names, expected);
    }
  }
}

}  // namespace
}  // namespace karvel
