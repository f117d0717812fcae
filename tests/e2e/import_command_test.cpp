// karvel-cli import: field folders as units and crews leave them made into
// working surveys that karvel-cli slice runs as they are, and the field
// folders it refuses, naming the file, with nothing written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/gpr_writers.h"
#include "support/real_data.h"
#include "support/run_program.h"
#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace karvel {
namespace {

using test::ProgramRun;
using test::ReadFileText;
using test::TempDrives;
using test::WriteFileText;

ProgramRun Cli(const std::vector<std::string>& args) { return test::RunProgram(test::KarvelCliPath(), args); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every file of a folder with its contents.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // Keys are paths relative to `folder`, so two folders in different places compare equal when
  // their files do. Only regular files are entered: an empty subfolder leaves no trace here, which
  // is why the link tests use Tree instead.
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadFileText(entry.path());
  return files;
}

// Names beside `work` left by an import (its temporary folders).
std::vector<std::string> Leftovers(const fs::path& work) {
  // For a working folder named "work" this collects the entries of its parent whose names begin
  // with ".work"; rfind with position 0 is a starts-with test. The parent folder must exist, or
  // the iterator throws.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(work.parent_path()))
    if (entry.path().filename().string().rfind("." + work.filename().string(), 0) == 0)
      names.push_back(entry.path().filename().string());
  return names;
}

// Splits at newlines without keeping them. A newline at the very end adds no empty line, so
// "2\n0\n39\n" gives three lines and a record of 24 profiles gives 25 with its header.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A position table of a sliced demo profile: its marks with their X and Y.
std::string MarkTable(const fs::path& data, int n, bool semicolons) {
  // Both files open with a line holding their count, so entry k of one belongs to entry k of the
  // other from k = 1 on. The loop below starts there and stops at the shorter file.
  const std::vector<std::string> marks = Lines(ReadFileText(data / ("FILE" + std::to_string(n) + ".MRK")));
  const std::vector<std::string> points = Lines(ReadFileText(data / ("FILE" + std::to_string(n) + ".XYZ")));
  // The semicolon form has the trace first and then X and Y; the blank-separated form has X and Y
  // first and the trace last. The importer has to tell the columns by their headings.
  std::string table = semicolons ? "Tr;E;N\n" : "  Easting   Northing  trace\n";
  for (size_t k = 1; k < marks.size() && k < points.size(); ++k) {
    std::istringstream point(points[k]);
    std::string x, y;
    // Reads the first two columns; the third one of the coordinate file is left behind, so the
    // table carries no height.
    point >> x >> y;
    if (semicolons) {
      // Semicolon tables get decimal commas, as in "5,000" for "5.000". That works only because
      // the comma is not the separator in this form.
      for (std::string* field : {&x, &y})
        for (char& c : *field) c = c == '.' ? ',' : c;
      table += marks[k] + ";" + x + ";" + y + "\n";
    } else {
      table += "  " + x + "  " + y + "  " + marks[k] + "\n";
    }
  }
  return table;
}

// Goes round in a circle: the sliced demo's own marks and positions are turned into crew-style
// tables, imported, and sliced again. Because the source values are known, the result can be held
// against the demo's files byte for byte instead of within a tolerance.
TEST(ImportCommand, TheDemoFieldFilesGiveTheRegionGridWorkflowsSlicesByteForByte) {
  TempDrives temp;
  ASSERT_EQ(Cli({"demo", "--sliced", (temp.Root() / "demo").string()}).status, 0);
  const fs::path data = temp.Root() / "demo" / "drives" / "c" / "GPR_Data";
  // The profiles under names of the crew's, each with a table of its marks'
  // positions (the region grid's), in two column orders.
  const fs::path field = temp.MakeDir("field"), work = temp.Root() / "work";
  // The parity of n picks the profile's spelling and the separator, while divisibility by 3 picks
  // the table's name and extension. Profiles 1, 2, 3 and 6 thus give .txt with semicolons, .txt
  // with blanks, .csv with semicolons and .csv with blanks, so neither extension settles the
  // layout.
  for (int n = 1; n <= 24; ++n) {
    const std::string stem = (n % 2 ? "Line " : "LINE ") + std::to_string(n);
    fs::copy_file(data / ("FILE" + std::to_string(n) + ".DZT"), field / (stem + ".dzt"));
    WriteFileText(field / (n % 3 ? "line " + std::to_string(n) + ".txt" : "topo_" + stem + ".csv"),
                  MarkTable(data, n, n % 2 == 1));
  }
  WriteFileText(field / "site photo.jpg", "jpeg");
  // Taken before the first import and compared after it and again at the end, to show that the
  // field folder is only read.
  const std::map<std::string, std::string> before = Snapshot(field);

  const ProgramRun run = Cli({"import", field.string(), work.string()});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_EQ(Snapshot(field), before);
  EXPECT_TRUE(Contains(run.err, "Converting Line 1.dzt (1 of 24)\nConverting LINE 2.dzt (2 of 24)\n")) << run.err;
  EXPECT_TRUE(Contains(run.out, "Profiles:  24 (DZT 24), 24508 traces")) << run.out;
  // 24 tables and one picture make 25. The list stops after five names, and 3 and 6 are absent
  // among them because those tables begin with "topo_" and sort later.
  EXPECT_TRUE(Contains(run.out, "Other files: 25 (picture 1, table 24)\n  picture: site photo.jpg\n"
                                "  table: line 1.txt, line 2.txt, line 4.txt, line 5.txt, line 7.txt and 19 more\n"))
      << run.out;
  EXPECT_TRUE(Contains(run.out, "Positions: table 24; as given in the position files; grid in GRID.txt")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Extent:    X 0 .. 20 m, Y 0 .. 11.5 m\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Next:      karvel-cli slice " + (work / "survey.job").string() + "\n")) << run.out;
  for (int n = 1; n <= 24; ++n) {
    // The imported marks and coordinates must match the demo's to the byte, formatting included,
    // for the slices below to match as well.
    for (const char* extension : {".MRK", ".XYZ"}) {
      const std::string name = "FILE" + std::to_string(n) + extension;
      EXPECT_EQ(ReadFileText(work / name), ReadFileText(data / name)) << name;
    }
  }
  const std::vector<std::string> record = Lines(ReadFileText(work / "import.csv"));
  ASSERT_EQ(record.size(), 25u);
  EXPECT_EQ(record[0], "n,source,format,samples,traces,time_window_ns,time_zero_ns,position_source,traces_with_position");
  EXPECT_EQ(record[3].rfind("3," + (field / "Line 3.dzt").string() + ",DZT,512,", 0), 0u) << record[3];
  EXPECT_TRUE(Contains(record[3], ",60,0,table topo_Line 3.csv,")) << record[3];

  // The proposed job, and the same job over the region grid's own files.
  const ProgramRun sliced = Cli({"slice", (work / "survey.job").string()});
  ASSERT_EQ(sliced.status, 0) << sliced.err;
  std::string job = ReadFileText(work / "survey.job");
  const std::string directory = "data_directory = " + work.string() + "/\n";
  // Asserted before the replace, which needs the text to be found: find's npos as a position would
  // make replace throw.
  ASSERT_TRUE(Contains(job, directory)) << job;
  job.replace(job.find(directory), directory.size(), "data_directory = " + data.string() + "/\n");
  // 16 is the length of "out_name = SLICE", so the rest of the line stays. With the folder and the
  // output name as the only differences between the two jobs, a difference in the slices must come
  // from the converted input.
  job.replace(job.find("out_name = SLICE"), 16, "out_name = REGION");
  WriteFileText(temp.Root() / "region.job", job);
  ASSERT_EQ(Cli({"slice", (temp.Root() / "region.job").string()}).status, 0);
  for (const char* slice : {"01", "07", "20"}) {
    const std::string imported = ReadFileText(work / ("SLICE" + std::string(slice) + ".TXT"));
    // Rules out the text that stands for an absent file first; otherwise two slices that were both
    // never written would compare equal.
    EXPECT_NE(imported, "<missing>");
    EXPECT_EQ(imported, ReadFileText(data / ("REGION" + std::string(slice) + ".TXT"))) << slice;
  }

  // A working folder that holds a survey is replaced only when asked, and
  // then only once the new one is whole.
  const std::map<std::string, std::string> made = Snapshot(work);
  const ProgramRun again = Cli({"import", field.string(), work.string(), "--lines", "line 1?"});
  EXPECT_EQ(again.status, 3);
  EXPECT_TRUE(Contains(again.err, work.string() + " already holds files (a survey?)")) << again.err;
  EXPECT_EQ(Snapshot(work), made);
  const ProgramRun replaced = Cli({"import", field.string(), work.string(), "--lines", "line 1?", "--replace"});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_TRUE(Contains(replaced.out, "Profiles:  10 (DZT 10)")) << replaced.out;
  // The earlier slices are gone because the whole folder is exchanged, not merged. Old slices
  // beside new profiles would look like results of the new survey.
  EXPECT_FALSE(fs::exists(work / "SLICE01.TXT"));
  EXPECT_EQ(ReadFileText(work / "FILE1.MRK"), ReadFileText(data / "FILE10.MRK"));
  EXPECT_TRUE(Leftovers(work).empty()) << ::testing::PrintToString(Leftovers(work));
  EXPECT_EQ(Snapshot(field), before);
}

// Two DT1 lines with their HD files (time zero at sample 20 of 256 over
// 50 ns) and a CMP gather, laid on a region grid.
TEST(ImportCommand, DT1LinesCarryTheirTimeZeroIntoTheJobAndGathersAreSetAside) {
  TempDrives temp;
  // "new" does not exist yet, so the import has to make the parent of the working folder too.
  const fs::path field = temp.MakeDir("field"), work = temp.Root() / "new" / "work";
  // XLINE10 is written before XLINE2, yet the record below must list XLINE2 first: the number
  // decides, neither the text order nor the order of creation.
  for (const char* stem : {"XLINE10", "XLINE2", "CMP"}) {
    test::Dt1Fixture dt1;
    dt1.traces = 40;
    test::WriteDt1Fixture(field / (std::string(stem) + ".DT1"), dt1);
    test::HdFixture hd;
    hd.num_traces = 40;
    // The gather differs from the lines only in its HD file's survey mode (and its name), so the
    // header has to be read to set it aside.
    if (std::string(stem) == "CMP") hd.survey_mode = "CMP";
    test::WriteTextLines(field / (std::string(stem) + ".hd"), {test::HdFileText(hd)}, "");
  }
  const ProgramRun run =
      Cli({"import", field.string(), work.string(), "--lines-along", "y", "--spacing", "1", "--length", "5",
           "--zigzag", "--slice-ns", "5"});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  // Two lines of 40 traces make 80; the gather's 40 are not counted.
  EXPECT_TRUE(Contains(run.out, "Profiles:  2 (DT1 2), 80 traces")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Gathers set aside: CMP.DT1 gather (CMP)\n")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Positions: region grid: lines along y, 1 m apart, 5 m long, every second one walked "
                                "back\n"))
      << run.out;
  const std::vector<std::string> record = Lines(ReadFileText(work / "import.csv"));
  ASSERT_EQ(record.size(), 3u);
  // 256 samples over 50 ns have 255 steps between them, so sample 20 lies at 20 x 50 / 255 =
  // 3.92157 ns. Dividing by 256 would give 3.90625.
  EXPECT_TRUE(Contains(record[1], "XLINE2.DT1,DT1,256,40,50,3.92157,region grid,40")) << record[1];
  EXPECT_TRUE(Contains(record[2], "XLINE10.DT1,DT1,256,40,50,3.92157,region grid,40")) << record[2];
  // The second line was walked back: its marks run from 5 m to 0 m.
  EXPECT_EQ(ReadFileText(work / "FILE2.MRK"), "2\n0\n39\n");
  // The first number is the count of points. The second line lies at X = 1, one spacing from the
  // first, and its first point has the larger Y because --zigzag turns it round.
  EXPECT_EQ(ReadFileText(work / "FILE2.XYZ"), "2\n1.000   5.000   0         \n1.000   0.000   0         \n");
  EXPECT_FALSE(fs::exists(work / "GRID.txt"));
  const std::string job = ReadFileText(work / "survey.job");
  // The job counts time from the time zero, so the start of the recording lies at a negative time.
  // The sign is the reverse of the one in import.csv.
  EXPECT_TRUE(Contains(job, "\nstart_time = -3.92157\n")) << job;
  // 46.08 ns after time zero hold 9 slices of 5 ns.
  EXPECT_TRUE(Contains(job, "\nZ_layers = 9\n")) << job;
  // The converted header carries the time zero.
  const std::string dzt = ReadFileText(work / "FILE1.DZT");
  // The header's position is a 4-byte float at byte 22, which is not a multiple of 4; memcpy reads
  // it without an aligned pointer.
  float position = 0;
  std::memcpy(&position, dzt.data() + 22, sizeof position);
  EXPECT_NEAR(position, -3.92157f, 1e-4);

  const ProgramRun sliced = Cli({"slice", (work / "survey.job").string()});
  EXPECT_EQ(sliced.status, 0) << sliced.err;
  // The ninth slice is the last of the proposed layers, so its presence shows the run got through
  // all of Z_layers.
  EXPECT_TRUE(fs::exists(work / "SLICE09.TXT"));
}

// One DZT profile of 10 scans at 64 scans a second beside the files `make` adds.
struct BadInput {
  // Also used as the name of the case's folder, so it must be unique among the cases and valid as
  // a folder name.
  const char* name;
  std::function<void(const fs::path& field)> make;
  // Appended after the two folders. A first entry of "INSIDE" is no option but a mark for the
  // loop, which then asks for a working folder within the field folder.
  std::vector<std::string> options;
  int status;
  std::string message;  // the standard error holds it
};

// Each case builds its own field folder, runs the import once and checks four things: the exit
// status, the message, that no working or temporary folder is left, and that the field files are
// unchanged.
TEST(ImportCommand, RefusesBadInputNamingTheFileAndWritesNothing) {
  const auto dzt = [](const fs::path& path) {
    test::DztFixture fixture;
    fixture.scans = 10;
    test::WriteDztFixture(path, fixture);
  };
  const std::string table = "trace,x,y\n0,0,0\n1,0.1,0\n2,0.2,0\n3,0.3,0\n5,0.5,0\n6,0.6,0\n";
  const BadInput cases[] = {
      {"a folder with no profile", [](const fs::path& f) { WriteFileText(f / "notes.txt", "x\n"); }, {}, 3,
       "no radar profile (DZT, DT1 with its HD, SEG-Y) in the folder"},
      {"two profiles with one stem",
       [&](const fs::path& f) {
         dzt(f / "LINE1.DZT");
         // The names differ in case and extension alone; both would claim a table called
         // line1.csv.
         test::WriteSegyFixture(f / "line1.sgy", {});
       },
       {}, 3, "are profiles of the same name"},
      {"an HD missing beside a DT1", [](const fs::path& f) { test::WriteDt1Fixture(f / "L1.DT1", {}); }, {}, 3,
       "L1.DT1: a DT1 profile without its HD file L1.HD beside it"},
      {"a table that skips a trace",
       [&](const fs::path& f) {
         dzt(f / "A.DZT");
         WriteFileText(f / "A.csv", table);
       },
       {}, 3, "A.csv line 6: trace 5 follows trace 3: the table lists every trace but skips 1 here."},
      {"a table one row short",
       [&](const fs::path& f) {
         dzt(f / "A.DZT");
         // This table has no trace column, so its rows can be placed only by counting one per
         // trace: 2 rows cannot serve 10 traces.
         WriteFileText(f / "topo_A.txt", "N,E,Z\n1,2,3\n1,2,3\n");
       },
       {}, 3, "topo_A.txt: 2 rows of positions, but the profile has 10 traces"},
      {"positions in degrees without a usable fix",
       [&](const fs::path& f) {
         dzt(f / "A.DZT");
         // The sentence is well formed and has coordinates, but its quality field, the 0 after W,
         // says there was no fix. It is counted as one without a usable position.
         WriteFileText(f / "A.DZG", "$GSSIS,0,-1\n$GPGGA,000320,4739.2552,N,12218.5815,W,0,00,,,M,,M,,*46\n");
       },
       {}, 3, "A.DZG: 0 usable position fix(es) within the profile's 10 traces (1 without a usable position)"},
      {"a jump faster than a survey moves",
       [&](const fs::path& f) {
         dzt(f / "A.DZT");
         // From trace 4 to trace 8 the X goes from 0.1 to 30 m: 29.9 m in 4 / 64 = 0.0625 s, or
         // 478.4 m/s. The message rounds the time to 0.06 but computes the speed from the full
         // value. The selected traces themselves are no error here, unlike the skip above.
         WriteFileText(f / "A.csv", "trace,x,y\n0,0,0\n4,0.1,0\n8,30,0\n");
       },
       {}, 3, "A.csv line 4: a jump of 29.90 m in 0.06 s (4 traces at 64 traces/s), 478.4 m/s"},
      {"no positions and no region grid", [&](const fs::path& f) { dzt(f / "A.DZT"); }, {}, 3,
       "no positions for any profile"},
      {"positions for some profiles only",
       [&](const fs::path& f) {
         dzt(f / "A.DZT");
         dzt(f / "B.DZT");
         // A's table is complete, so the refusal is about B alone: positions must be found for all
         // profiles or the import does not start.
         WriteFileText(f / "A.csv", "trace,x,y\n0,0,0\n9,1,0\n");
       },
       {}, 3, "no positions beside B.DZT (found for the other profiles)"},
      {"a profile too short for a line",
       [](const fs::path& f) {
         test::DztFixture two;
         // The region grid options are given so that the run gets past the search for positions
         // and reaches the check on the number of traces.
         two.scans = 2;
         test::WriteDztFixture(f / "SHORT.DZT", two);
       },
       {"--lines-along", "x", "--spacing", "1", "--length", "2"}, 3,
       "SHORT.DZT: 2 trace(s), too few to lay on a line; leave it out with --lines."},
      {"a working folder inside the field folder", [&](const fs::path& f) { dzt(f / "A.DZT"); }, {"INSIDE"}, 3,
       "the working folder must lie outside the field folder"},
  };
  TempDrives temp;
  for (const BadInput& c : cases) {
    // The work folder is only named, not made, so that its existence after the run would be the
    // import's doing.
    const fs::path field = temp.MakeDir(fs::path(c.name) / "field"), work = field.parent_path() / "work";
    c.make(field);
    const std::map<std::string, std::string> before = Snapshot(field);
    std::vector<std::string> args = {"import", field.string(), work.string()};
    for (const std::string& option : c.options) args.push_back(option);
    // Replaces the whole argument list, as "INSIDE" was already appended as if it were an option.
    // Files written there would show up in the field folder's snapshot, not in the check on
    // `work`.
    if (!c.options.empty() && c.options[0] == "INSIDE") args = {"import", field.string(), (field / "work").string()};
    const ProgramRun run = Cli(args);
    EXPECT_EQ(run.status, c.status) << c.name << ": " << run.err;
    EXPECT_TRUE(Contains(run.err, c.message)) << c.name << ": " << run.err;
    EXPECT_FALSE(fs::exists(work)) << c.name;
    EXPECT_TRUE(Leftovers(work).empty()) << c.name;
    EXPECT_EQ(Snapshot(field), before) << c.name;
  }
}

// Profiles of both layouts and of growing and shrinking sizes, converted
// on one worker or shared out over eight, give the same working folder: each
// FILEn from its own profile, the record in order (the headers' times of
// writing aside).
TEST(ImportCommand, OneWorkerOrManyMakeTheSameSurvey) {
  TempDrives temp;
  const fs::path field = temp.MakeDir("field");
  for (int n = 1; n <= 12; ++n) {
    test::DztFixture f;
    // The sizes go up and down with n: 47, 84 and 31 scans for the first three. Profiles given out
    // together therefore finish at different times, which would show up results stored in order of
    // completion.
    f.scans = 10 + (n * 37) % 90;
    f.samples = n % 3 ? 512 : 128;
    f.bits = n % 2 ? 16 : 32;
    // Values depend on n, so a FILEn made from the wrong profile has other bytes. Odd n are 16-bit
    // around 32768 and reach at most 32768 + 1990; even n are 32-bit around 0 and stay below 96
    // million, so neither overflows.
    f.sample = [n](int scan, int, int s) -> uint32_t {
      if (s < 2) return 0;
      const uint32_t zero = n % 2 ? 32768u : 0u;
      return zero + static_cast<uint32_t>(((s * 7 + scan * 3 + n) % 200) * (n % 2 ? 10 : 40000 * n));
    };
    const fs::path path = field / ("Line " + std::to_string(n) + ".DZT");
    if (f.bits == 32) test::WriteBytes(path, test::CurrentUnitDzt(f, 128));
    else test::WriteDztFixture(path, f);
  }
  std::map<std::string, std::string> surveys[2];
  // The thread count is passed through the child's environment, so this test process and the other
  // tests are unaffected.
  for (const int threads : {1, 8}) {
    const fs::path work = temp.Root() / ("work" + std::to_string(threads));
    const ProgramRun run = test::RunProgram(
        test::KarvelCliPath(),
        {"import", field.string(), work.string(), "--lines-along", "y", "--spacing", "0.5", "--length", "10"}, {},
        {{"KARVEL_THREADS", std::to_string(threads)}});
    ASSERT_EQ(run.status, 0) << threads << " threads: " << run.err;
    std::string progress;
    // The progress lines are expected in profile order with eight workers too, and nothing else
    // may appear on the standard error.
    for (int n = 1; n <= 12; ++n)
      progress += "Converting Line " + std::to_string(n) + ".DZT (" + std::to_string(n) + " of 12)\n";
    EXPECT_EQ(run.err, progress) << threads << " threads";
    for (auto [name, bytes] : Snapshot(work)) {
      // Drops the first 1024 bytes, where the times of writing differ between runs, and compares
      // the trace data after them. The min is needed because substr throws when it starts beyond
      // the end.
      if (name.ends_with(".DZT")) bytes = bytes.substr(std::min<size_t>(bytes.size(), 1024));
      if (name == "survey.job" || name == "import.csv") {
        // They name the working folder.
        for (size_t at; (at = bytes.find(work.string())) != std::string::npos;) bytes.replace(at, work.string().size(), "WORK");
      }
      surveys[threads == 1 ? 0 : 1][name] = bytes;
    }
  }
  // Twelve profiles with a DZT, MRK and XYZ file each, plus survey.job and import.csv, make 38.
  // Checking the count first keeps two equally incomplete surveys from passing as equal.
  EXPECT_EQ(surveys[0].size(), 12u * 3 + 2);
  EXPECT_TRUE(surveys[0] == surveys[1]) << "the survey made on eight workers differs from the one made on one";
  EXPECT_TRUE(Contains(surveys[0]["import.csv"], "\n7," + (field / "Line 7.DZT").string() + ",DZT,512,"))
      << surveys[0]["import.csv"];
}

// Every name below `root`, folders and links too, with every file's contents.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  // The iterator does not follow links to folders by default. That matters here: root-link points
  // back at the root, and following it would go round without end.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    // The link test must come first, since is_regular_file looks through a link at its target. A
    // link is recorded by the path it holds, which also works for one whose target does not exist.
    tree[name] = entry.is_symlink()          ? "-> " + fs::read_symlink(entry.path()).string()
                 : entry.is_regular_file() ? ReadFileText(entry.path())
                                             : "<folder>";
  }
  return tree;
}

// Runs in `folder` while it lives, so relative names are taken from there.
class InFolder {
 public:
  // The old folder is saved in the initialiser, before the change. The current folder belongs to
  // the whole process and is inherited by the programs it starts, so the destructor has to put it
  // back, also when a failed assertion leaves the scope early.
  explicit InFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(before_); }

 private:
  fs::path before_;
};

// The working folder (and so the temporary one built beside it) is never
// the field folder, inside it or holding it, whether named plainly,
// relatively, in another case or through links; refused before anything is
// written anywhere.
TEST(ImportCommand, AWorkingFolderOnTheFieldFolderIsRefusedByAnyName) {
  TempDrives temp;
  const fs::path root = temp.MakeDir("survey");
  const fs::path field = root / "field";
  fs::create_directories(field);
  test::DztFixture fixture;
  fixture.scans = 10;
  test::WriteDztFixture(field / "A.DZT", fixture);
  fs::create_directory_symlink(field, root / "field-link");
  fs::create_directory_symlink(root, root / "root-link");
  fs::create_directories(root / "elsewhere");
  fs::create_directory_symlink(field, root / "elsewhere" / "into-field");
  // The link's target is never made, so resolving only paths that exist would miss that it leads
  // into the field folder.
  fs::create_directory_symlink(field / "not-yet", root / "dangling");
  struct Case {
    const char* name;
    // Empty means the command runs wherever the test itself runs, which suits the cases with
    // absolute paths; "." is the root itself.
    std::string in;  // the folder the command runs in, below root
    std::string fieldArg, workArg;
  };
  // "FIELD/work" is expected to be refused even where the file system tells FIELD from field. The
  // dotted, relative and linked names all come down to the field folder, a place inside it, or the
  // folder above it.
  const Case cases[] = {
      {"the field folder itself", "", field.string(), field.string()},
      {"the field folder with a trailing separator", "", field.string(), field.string() + "/"},
      {"a folder inside it", "", field.string(), (field / "work").string()},
      {"the folder holding it", "", field.string(), root.string()},
      {"relative: itself", ".", "field", "./field/../field"},
      {"relative: inside it", ".", "field", "field/new/work"},
      {"relative: holding it", "field", ".", ".."},
      {"another case of its name", ".", "field", "FIELD/work"},
      {"a link to it", "", field.string(), (root / "field-link").string()},
      {"inside a link to it", "", field.string(), (root / "field-link" / "work").string()},
      {"the field named by a link, the work inside the real folder", "", (root / "field-link").string(),
       (field / "work").string()},
      {"a link to the folder holding it", "", field.string(), (root / "root-link").string()},
      {"inside a link found in another folder", "elsewhere", "../field", "into-field/work"},
      {"a link to a folder inside it not made yet", "", field.string(), (root / "dangling").string()},
  };
  for (const Case& c : cases) {
    const std::map<std::string, std::string> before = Tree(root);
    ProgramRun run;
    {
      // The inner block ends the stay in the folder before the checks, so they run from the usual
      // place. That is also why `run` is declared outside it.
      const InFolder in(c.in.empty() ? fs::current_path() : root / c.in);
      // Complete region grid options leave the place of the working folder as the reason to
      // refuse; without them the lack of positions could stop the run instead.
      run = Cli({"import", c.fieldArg, c.workArg, "--lines-along", "x", "--spacing", "1", "--length", "5"});
    }
    EXPECT_EQ(run.status, 3) << c.name << ": " << run.err;
    EXPECT_TRUE(Contains(run.err, "the working folder must lie outside the field folder")) << c.name << ": " << run.err;
    // Tree and not Snapshot, so that an empty folder or a changed link left by the refused run is
    // noticed too.
    EXPECT_EQ(Tree(root), before) << c.name;
  }
  // Beside the field folder, by a relative name and through the link to
  // the folder holding it, the import goes ahead.
  for (const std::string work : {"work", "root-link/work2"}) {
    const InFolder in(root);
    // The field folder is itself named by a link here. root-link/work2 really is work2 beside the
    // field folder, so being reached through a link is no ground for refusal.
    const ProgramRun run = Cli({"import", "field-link", work, "--lines-along", "x", "--spacing", "1", "--length", "5"});
    EXPECT_EQ(run.status, 0) << work << ": " << run.err;
    EXPECT_TRUE(fs::exists(root / work / "FILE1.DZT")) << work;
  }
  // Only A.DZT is in the field folder after the refused and the accepted runs alike.
  EXPECT_EQ(Snapshot(field).size(), 1u);
}

// Status 2 with the usage text marks a command line that makes no sense in itself, as against
// status 3 for folders and files that are refused.
TEST(ImportCommand, CommandLinesThatCannotRunAreUsageErrors) {
  // Among them are a cell of zero, two ways of setting the layers at once (--slices and
  // --slice-ns), a region grid without its length, --zigzag with no grid to apply it to, and an
  // option left without its value.
  const std::vector<std::string> cases[] = {
      {"import"},
      {"import", "field"},
      {"import", "field", "work", "extra"},
      {"import", "field", "work", "--cell", "0"},
      {"import", "field", "work", "--slices", "x"},
      {"import", "field", "work", "--slices", "4", "--slice-ns", "2"},
      {"import", "field", "work", "--lines-along", "z", "--spacing", "1", "--length", "2"},
      {"import", "field", "work", "--lines-along", "x", "--spacing", "1"},
      {"import", "field", "work", "--zigzag"},
      {"import", "field", "work", "--offset-along"},
      {"import", "field", "work", "--colour"},
      {"import", "field", "work", "--positions", "*.txt"},
  };
  for (const std::vector<std::string>& args : cases) {
    const ProgramRun run = Cli(args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
    EXPECT_TRUE(Contains(run.err, "usage: karvel-cli import FIELD_DIR WORK_DIR")) << run.err;
  }
}

TEST(ImportCommand, TheRealFieldFilesImportAndSliceOrGetAClearMessage) {
  KARVEL_REQUIRE_REALDATA("pulseekko_line.DT1");
  KARVEL_REQUIRE_REALDATA("gssi_sir4000.DZG");
  TempDrives temp;
  const fs::path real = test::RealDataFolder();
  // The pulseEKKO line with the GPS track of another line of the same
  // survey under its stem: the fixes beyond its 391 traces place nothing.
  const fs::path ekko = temp.MakeDir("ekko");
  // The three files come from differently named sources and are given one stem, since it is the
  // stem that ties a track to its profile.
  fs::copy_file(real / "pulseekko_line.DT1", ekko / "yyline3.DT1");
  fs::copy_file(real / "pulseekko_line.HD", ekko / "yyline3.HD");
  fs::copy_file(real / "pulseekko_track.GPS", ekko / "yyline3.GPS");
  const ProgramRun run = Cli({"import", ekko.string(), (temp.Root() / "ekko_work").string()});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_TRUE(Contains(run.out, "Positions: GPS 1; EPSG:32610")) << run.out;
  const std::vector<std::string> record = Lines(ReadFileText(temp.Root() / "ekko_work" / "import.csv"));
  ASSERT_EQ(record.size(), 2u);
  // "TIMEZERO AT POINT = 64.889999" of 500 samples over 400 ns.
  EXPECT_TRUE(Contains(record[1], ",DT1,500,391,400,52.016,GPS yyline3.GPS,")) << record[1];
  // The proposed job must run as it stands, with coordinates that come from the GPS track.
  EXPECT_EQ(Cli({"slice", (temp.Root() / "ekko_work" / "survey.job").string()}).status, 0);

  // The SIR-4000 profile: its DZG holds no usable fix, so it takes a region grid.
  const fs::path sir = temp.MakeDir("sir");
  for (const char* extension : {".DZT", ".DZX", ".DZG"})
    fs::copy_file(real / ("gssi_sir4000" + std::string(extension)), sir / ("gssi_sir4000" + std::string(extension)));
  const ProgramRun refused = Cli({"import", sir.string(), (temp.Root() / "sir_work").string()});
  EXPECT_EQ(refused.status, 3);
  EXPECT_TRUE(Contains(refused.err, "gssi_sir4000.DZG: 0 usable position fix(es)")) << refused.err;
  // The same working folder can be named again without --replace because the refused run left
  // nothing there. With the grid given, the DZG is no longer a source of positions and is listed
  // among the other files.
  const ProgramRun region = Cli({"import", sir.string(), (temp.Root() / "sir_work").string(), "--lines-along", "x",
                                 "--spacing", "1", "--length", "10"});
  ASSERT_EQ(region.status, 0) << region.err;
  EXPECT_TRUE(Contains(region.out, "Other files: 2 (DZG track 1, DZX marks 1)")) << region.out;
  EXPECT_TRUE(Contains(ReadFileText(temp.Root() / "sir_work" / "survey.job"), "\nstart_time = -230\n"));
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// Two guards on the working folder: what --replace may remove, and how long its path may be. Both
// refuse with status 3 and leave the disk as it was.
TEST(ImportCommand, ReplacesOnlyASurveyAnImportMadeAndRefusesPathsTheSliceRunCannotTake) {
  TempDrives temp;
  const fs::path field = temp.MakeDir("field");
  test::DztFixture dzt;
  dzt.scans = 10;
  test::WriteDztFixture(field / "A.DZT", dzt);
  // A folder of the user's own is never replaced, --replace or not.
  const fs::path own = temp.MakeDir("thesis");
  WriteFileText(own / "chapter1.txt", "words\n");
  // import.csv is the sign that an import made the folder. Without it even --replace must not
  // touch the contents, so chapter1.txt is the one file there afterwards.
  const ProgramRun replaced = Cli({"import", field.string(), own.string(), "--lines-along", "x", "--spacing", "1",
                                   "--length", "2", "--replace"});
  EXPECT_EQ(replaced.status, 3);
  EXPECT_TRUE(Contains(replaced.err, own.string() + " holds files but no import.csv")) << replaced.err;
  EXPECT_EQ(Snapshot(own), (std::map<std::string, std::string>{{"chapter1.txt", "words\n"}}));

  // FILE1.DZT and SLICE.INF must stay within 119 characters.
  const fs::path deep = temp.Root() / std::string(119 - temp.Root().string().size() - 11, 'w');
  // The number of w's makes up for the length of the temporary root, so the folder's path comes to
  // 109 characters on any machine. The root has to be shorter than 107 for both counts to stay
  // positive.
  const ProgramRun tooLong =
      Cli({"import", field.string(), deep.string(), "--lines-along", "x", "--spacing", "1", "--length", "2"});
  EXPECT_EQ(tooLong.status, 3);
  EXPECT_TRUE(Contains(tooLong.err, "the slice run takes file names of at most 119 characters")) << tooLong.err;
  EXPECT_FALSE(fs::exists(deep));
  const fs::path fits = temp.Root() / std::string(119 - temp.Root().string().size() - 12, 'w');
  // One character less, 108, is accepted. The slice run that follows shows that the limit leaves
  // room for the names it uses itself.
  const ProgramRun fitting =
      Cli({"import", field.string(), fits.string(), "--lines-along", "x", "--spacing", "1", "--length", "2"});
  ASSERT_EQ(fitting.status, 0) << fitting.err;
  EXPECT_EQ(Cli({"slice", (fits / "survey.job").string()}).status, 0);
}

}  // namespace
}  // namespace karvel

namespace karvel {
namespace {

// A GGA sentence of a fix with quality 1 at `latitude`, `longitude`.
std::string Gga(double latitude, double longitude) {
  char body[128];
  // The sign is carried by the letters S and W, so the digits are made from the absolute values.
  const double lat = std::fabs(latitude), lon = std::fabs(longitude);
  // NMEA writes degrees and minutes run together: 48.5 becomes 4830.0000000. The width of 10 with
  // leading zeros keeps two digits before the point, so 5 minutes give 05.0000000 and cannot be
  // read as part of the degrees.
  std::snprintf(body, sizeof body, "GPGGA,120000.00,%02d%010.7f,%c,%03d%010.7f,%c,1,08,0.9,100.0,M,0.0,M,,",
                static_cast<int>(lat), (lat - static_cast<int>(lat)) * 60, latitude < 0 ? 'S' : 'N',
                static_cast<int>(lon), (lon - static_cast<int>(lon)) * 60, longitude < 0 ? 'W' : 'E');
  // The checksum is the exclusive or of the characters between $ and *, which is why the body is
  // built without either and wrapped afterwards.
  unsigned sum = 0;
  for (const char* c = body; *c; ++c) sum ^= static_cast<unsigned char>(*c);
  char sentence[160];
  std::snprintf(sentence, sizeof sentence, "$%s*%02X\n", body, sum);
  return sentence;
}

// X of the first point of a coordinate file.
double FirstX(const fs::path& xyz) {
  // The count comes first and then the first point's X. Text that holds no numbers gives 0, as x
  // keeps its starting value.
  std::istringstream in(ReadFileText(xyz));
  int count = 0;
  double x = 0;
  in >> count >> x;
  return x;
}

// The tracks are made from known metres north, turned into degrees, and must come back as metres
// after the projection. The differences between the two lines are compared, not the coordinates
// themselves, so the place of the grid's origin does not matter.
TEST(ImportCommand, DztLinesWithTheirDzgTracksGoThroughProjAndTheAntennaOffsetLinesThemUp) {
  TempDrives temp;
  const fs::path field = temp.MakeDir("field");
  // Two 10 m lines 1 m apart, walked north and then south at 1 m/s (640
  // scans at 64 a second), a fix every 64 scans.
  constexpr double kMetresOfLatitude = 111200, kLatitude = 48.0, kLongitude = -121.0;
  for (int line = 0; line < 2; ++line) {
    const std::string stem = line == 0 ? "Survey_A" : "Survey_B";
    test::DztFixture dzt;
    dzt.scans = 640;
    test::WriteDztFixture(field / (stem + ".DZT"), dzt);
    WriteFileText(field / (stem + ".DZX"), "<DZX><WayPt><scan>0</scan></WayPt></DZX>");
    std::string dzg;
    for (int scan = 0; scan < 640; scan += 64) {
      // The first line's fixes run from 0 to 9 m and the second's from 10 down to 1 m, as the last
      // fix is at scan 576 and not at the end of the profile.
      const double north = line == 0 ? scan / 64.0 : 10 - scan / 64.0;
      // Each fix is a pair of lines, the scan number and then the GGA sentence with its position.
      // At 48 degrees north a degree of longitude is about 74500 m, so the second line lies 1 m
      // east.
      dzg += "$GSSIS," + std::to_string(scan) + ",0\n" +
             Gga(kLatitude + north / kMetresOfLatitude, kLongitude + line * 1.0 / 74500);
    }
    WriteFileText(field / (stem + ".dzg"), dzg);
  }
  const fs::path plain = temp.Root() / "plain", offset = temp.Root() / "offset";
  const ProgramRun run = Cli({"import", field.string(), plain.string()});
  ASSERT_EQ(run.status, 0) << run.err << run.out;
  EXPECT_TRUE(Contains(run.out, "Positions: DZG 2; EPSG:32610 (WGS 84 / UTM zone 10N); grid in GRID.txt")) << run.out;
  EXPECT_TRUE(Contains(ReadFileText(plain / "GRID.txt"), "coordinate_system EPSG:32610 (WGS 84 / UTM zone 10N)\n"));
  EXPECT_TRUE(Contains(ReadFileText(plain / "import.csv"), ",DZG Survey_A.dzg,")) << ReadFileText(plain / "import.csv");
  // The second line starts 10 m north of the first.
  EXPECT_NEAR(FirstX(plain / "FILE2.XYZ") - FirstX(plain / "FILE1.XYZ"), 10.0, 0.05);

  // The antennas 1 m behind the receiver: each line's start moves 1 m back
  // along its own direction, so the starts end up 12 m apart.
  const ProgramRun moved = Cli({"import", field.string(), offset.string(), "--offset-along", "1"});
  // The first start goes from 0 to -1 and the second, walked the other way, from 10 to 11, which
  // makes 12. An offset applied in one fixed direction would leave them 10 m apart.
  ASSERT_EQ(moved.status, 0) << moved.err;
  EXPECT_NEAR(FirstX(offset / "FILE2.XYZ") - FirstX(offset / "FILE1.XYZ"), 12.0, 0.05);

  // A track that jumps is refused with the fix it jumps at.
  std::string dzg = ReadFileText(field / "Survey_B.dzg");
  const size_t third = dzg.find("$GSSIS,128,");
  dzg.replace(third, dzg.find("$GSSIS,192,") - third, "$GSSIS,128,0\n" + Gga(kLatitude + 0.01, kLongitude));
  WriteFileText(field / "Survey_B.dzg", dzg);
  const ProgramRun jumped = Cli({"import", field.string(), (temp.Root() / "jumped").string()});
  EXPECT_EQ(jumped.status, 3);
  EXPECT_TRUE(Contains(jumped.err, "Survey_B.dzg line 6: a jump of ")) << jumped.err;
}

}  // namespace
}  // namespace karvel
