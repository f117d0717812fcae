// The engine's stacking step against the plain loop over every box and every
// trace: randomised jobs must give byte-identical slice files, INF file and
// log, and the same messages.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

#include "platform/parallel/cpu_budget.h"
#include "core/slice/generate_slices.h"
#include "core/slice/job/slice_parameters.h"
#include "core/slice/slice_run.h"
#include "core/slice_oracle/reference_stacking.h"
#include "slice/slice_test_survey.h"
#include "support/fake_ui.h"
#include "support/thread_count.h"

namespace karvel {
namespace {

namespace fs = std::filesystem;

struct RunResult {
  std::map<std::string, std::string> files;  // slice files and INF file
  std::string log;
  std::vector<std::string> messages;
  SliceRunStatus outcome = SliceRunStatus::kFailed;
};

class RandomJob {
 public:
  explicit RandomJob(unsigned seed) : seed_(seed), random_(seed) {}

  // Writes 1 to 4 profiles into `data` and returns the job to run.
  SliceJob Make(const fs::path& data, test::FakeUi& ui) {
    const int files = Int(1, 4);
    // Traces on a sixteenth-metre lattice put many traces exactly on box
    // bounds; free coordinates make curved, crossing profiles.
    const bool lattice = Chance(0.5);
    for (int f = 0; f < files; ++f) WriteProfile(data, f + 1, lattice);

    SliceSettings s;
    // Every amplitude method (5: a code of none) with and without the
    // envelope, expansion and background removal, as the seed counts up.
    s.background_text = seed_ / 3 % 2 ? "TRUE" : "FALSE";
    s.envelope_text = seed_ / 6 % 2 ? "TRUE" : "FALSE";
    s.expand_text = seed_ / 12 % 2 ? "TRUE" : "FALSE";
    s.out_name = "oracle";
    s.start_time = static_cast<float>(Chance(0.2) ? Real(-300, 300) : Real(-10, 10));
    s.slice_dir = Int(0, 2);
    s.amp_choice = Int(-1, 1);
    s.X_columns = s.slice_dir == 0 && Chance(0.2) ? 1 : Int(2, 40);
    s.Y_rows = s.slice_dir == 1 && Chance(0.2) ? 1 : Int(2, 20);
    s.X_first = static_cast<float>(Step(-6, 0));
    s.Y_first = static_cast<float>(Step(-6, 0));
    if (lattice) {
      // Cells of whole eighths, so box bounds fall on the traces' sixteenths.
      s.X_last = s.X_first + static_cast<float>(Step(0.125, 1) * std::max(1, s.X_columns - 1));
      s.Y_last = s.Y_first + static_cast<float>(Step(0.125, 1) * std::max(1, s.Y_rows - 1));
    } else {
      s.X_last = s.X_first + static_cast<float>(Step(1, 12));
      s.Y_last = s.Y_first + static_cast<float>(Step(1, 12));
    }
    s.Z_first = static_cast<float>(Real(-10, 20));
    s.Z_last = s.Z_first + static_cast<float>(Real(1, 80));
    s.Z_layers = s.slice_dir == 2 && Chance(0.2) ? 1 : Int(2, 12);
    // Boxes from much smaller to much larger than the cells (0: the default);
    // wide boxes hold many traces each, which the engine sums from running sums.
    const double widest = seed_ / 2 % 2 ? 4 : 1;
    s.box_Xsize = static_cast<float>(Chance(0.2) ? 0 : Step(0.125, widest));
    s.box_Ysize = static_cast<float>(Chance(0.2) ? 0 : Step(0.125, widest));
    s.box_Zsize = static_cast<float>(Chance(0.2) ? 0 : Real(0.5, 30));
    s.first_file = 1;
    s.last_file = files;

    SliceJob job;
    EXPECT_EQ(GetParameters(s, test::DataSurvey(), job, ui), GetParametersStatus::kSubmitted);
    // Amplitude methods the form cannot choose, and falling box bounds, reach
    // the engine only through a job filled otherwise.
    job.amp_method = static_cast<int32_t>(seed_ % 6);
    if (Chance(0.1)) job.cell_Xsize = -job.cell_Xsize;
    return job;
  }

 private:
  void WriteProfile(const fs::path& data, int number, bool lattice) {
    test::TestProfile p;
    p.traces = Int(30, 400);
    p.samples = Int(4, 40);
    p.range_ns = static_cast<float>(Real(10, 100));
    const int marks = lattice ? 2 : Int(2, 5);
    p.marks.clear();
    p.xyz.clear();
    int trace = Int(0, 5);
    const int span = (p.traces - trace - 1) / marks;
    double x = Step(-6, 6), y = Step(-6, 6);
    const double angle = Real(0, 6.283);
    for (int m = 0; m < marks; ++m) {
      p.marks.push_back(trace);
      p.xyz.push_back({x, y, Real(-1, 1)});
      const int next = Int(1, span);
      trace += next;
      if (lattice) {
        // Traces a sixteenth of a metre apart along X, in either direction.
        x += (Chance(0.5) ? 1 : -1) * next / 16.0;
      } else {
        const double step = Real(0.2, 3);
        x += step * std::cos(angle) + Real(-0.3, 0.3);
        y += step * std::sin(angle) + Real(-0.3, 0.3);
      }
    }
    const int base = Int(1000, 64000);
    const int swing = Int(0, 30000);
    std::vector<uint16_t> values(static_cast<std::size_t>(p.traces * p.samples));
    for (uint16_t& v : values) {
      const int value = base + Int(-swing, swing);
      v = static_cast<uint16_t>(std::clamp(value, 0, 65535));
    }
    const int samples = p.samples;
    // Rows clipped by the recorder (a saturated direct wave) in some
    // profiles: removing their background clamps values, which the built-in
    // engine must then shift in the grid rather than in its sums.
    const int clipped = Chance(0.5) ? Int(1, samples) : 0;
    for (int k = 0; k < clipped; ++k) {
      const int d = Int(0, samples - 1);
      const uint16_t end = Chance(0.5) ? 65535 : 0;
      for (int t = 0; t < p.traces; ++t) {
        if (Chance(0.6)) values[static_cast<std::size_t>(t * samples + d)] = end;
      }
    }
    p.sample = [values, samples](int t, int d) { return values[static_cast<std::size_t>(t * samples + d)]; };
    test::WriteTestProfile(data, number, p);
  }

  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  double Real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
  // A multiple of 1/8 in [low, high].
  double Step(double low, double high) { return Int(static_cast<int>(low * 8), static_cast<int>(high * 8)) / 8.0; }
  bool Chance(double p) { return Real(0, 1) < p; }

  unsigned seed_;
  std::mt19937 random_;
};

// kFast: the engine's stacker handed to GenerateSlices (one per run), on
// more threads than the machine may have; kBuiltIn: GenerateSlices' own,
// which indexes each file's boxes while the file is read; kPlain: the plain
// loop.
enum class Engine { kFast, kBuiltIn, kPlain };

struct RunStacker {
  explicit RunStacker(Engine engine) : engine_(engine), fast_(StackOptions{3}) {}
  StackFileFn Step() {
    if (engine_ == Engine::kPlain) return ReferenceStackFile;
    if (engine_ == Engine::kBuiltIn) return {};
    return [this](SliceRun& run, SliceLog& log) { return fast_(run, log); };
  }

 private:
  Engine engine_;
  SliceStacker fast_;
};

RunResult RunWith(const SliceJob& submitted, Engine engine, const fs::path& data, const fs::path& log) {
  for (const auto& [name, text] : test::ReadFilesEndingIn(data, "")) {
    if (name.ends_with(".TXT") || name.ends_with(".INF")) fs::remove(data / name);
  }
  fs::remove(log);
  test::FakeUi ui;
  RunResult result;
  SliceRun run{.job = submitted};
  RunStacker stacker(engine);
  result.outcome = RunSliceJob(run, ui, stacker.Step());
  result.files = test::ReadFilesEndingIn(data, ".TXT");
  for (auto& [name, text] : test::ReadFilesEndingIn(data, ".INF")) result.files[name] = text;
  result.log = test::ReadFileText(log);
  result.messages = ui.MessageTexts();
  return result;
}

// The cell accumulators after GenerateSlices, as their bit patterns: the
// files show rounded means, which hide a change in the order of additions.
std::vector<uint32_t> CellBits(const SliceJob& submitted, Engine engine,
                               SliceLogDetail log = SliceLogDetail::kFull) {
  test::FakeUi ui;
  SliceRun run{.job = submitted, .log_detail = log};
  RunStacker stacker(engine);
  GenerateSlices(run, ui, stacker.Step());
  std::vector<uint32_t> bits;
  for (const CellInfo& cell : run.cell_info) {
    bits.push_back(std::bit_cast<uint32_t>(cell.count));
    bits.push_back(std::bit_cast<uint32_t>(cell.sum));
  }
  return bits;
}

using test::ThreadCount;

// The built-in engine's cell sums on 1, 2, 3 and 8 threads, with the log
// full, as a summary and off by turns, against `expected`.
void ExpectSameBitsOnAnyThreadCount(const SliceJob& job, const std::vector<uint32_t>& expected,
                                    const std::string& what, unsigned turn) {
  const SliceLogDetail logs[] = {SliceLogDetail::kFull, SliceLogDetail::kSummary, SliceLogDetail::kNone};
  for (const unsigned threads : {1u, 2u, 3u, 8u}) {
    const ThreadCount count(threads);
    const SliceLogDetail log = logs[turn++ % 3];
    EXPECT_TRUE(CellBits(job, Engine::kBuiltIn, log) == expected)
        << what << ": cell sums differ on " << threads << " threads with log " << static_cast<int>(log);
  }
}

TEST(StackingOracle, RandomJobsGiveTheSameBytesAsThePlainLoop) {
  for (unsigned seed = 1; seed <= 48; ++seed) {
    test::TempDrives drives;
    const fs::path data = test::MakeDataFolder(drives);
    const fs::path log = drives.Drive() / "GPR_OUTPUT" / "output.txt";
    test::FakeUi ui;
    const SliceJob job = RandomJob(seed).Make(data, ui);
    const RunResult fast = RunWith(job, Engine::kFast, data, log);
    const RunResult plain = RunWith(job, Engine::kPlain, data, log);
    ASSERT_FALSE(plain.files.empty()) << "seed " << seed;
    EXPECT_EQ(fast.messages, plain.messages) << "seed " << seed;
    EXPECT_EQ(fast.outcome, plain.outcome) << "seed " << seed;
    EXPECT_EQ(fast.log, plain.log) << "seed " << seed;
    ASSERT_EQ(fast.files.size(), plain.files.size()) << "seed " << seed;
    for (const auto& [name, text] : plain.files) {
      EXPECT_TRUE(fast.files.at(name) == text) << "seed " << seed << ": " << name << " differs";
    }
    const std::vector<uint32_t> plainBits = CellBits(job, Engine::kPlain);
    EXPECT_TRUE(CellBits(job, Engine::kFast) == plainBits) << "seed " << seed << ": cell sums differ";
    EXPECT_TRUE(CellBits(job, Engine::kBuiltIn) == plainBits) << "seed " << seed << ": cell sums differ (built-in engine)";
    ExpectSameBitsOnAnyThreadCount(job, plainBits, "seed " + std::to_string(seed), seed);
  }
}

TEST(StackingOracle, LongProfilesGiveTheSameBytesAsThePlainLoop) {
  // Enough traces for the box index to be built in parts. A path that winds
  // back over itself, so boxes hold several runs of traces; and a straight
  // diagonal under boxes so wide that each holds thousands of traces, which
  // the engine sums from running sums.
  struct Case {
    const char* name;
    std::vector<TickXyz> xyz;
    float box;
  };
  const Case cases[] = {
      {"winding path, small boxes", {{0, 0, 0}, {6, 3, 0}, {1, 5, 0}, {7, 1, 0}, {2, 6, 0}}, 0.75f},
      {"diagonal, wide boxes", {{0, 0, 0}, {2, 2, 0}, {4, 4, 0}, {6, 6, 0}, {7, 7, 0}}, 3.0f},
  };
  for (const Case& c : cases) {
    test::TempDrives drives;
    const fs::path data = test::MakeDataFolder(drives);
    const fs::path log = drives.Drive() / "GPR_OUTPUT" / "output.txt";
    test::TestProfile profile;
    profile.traces = 9000;
    profile.samples = 4;
    profile.marks = {0, 2000, 4000, 6000, 8999};
    profile.xyz = c.xyz;
    profile.sample = [](int trace, int d) { return static_cast<uint16_t>(20000 + (trace * 7919 + d * 104729) % 25000); };
    test::WriteTestProfile(data, 1, profile);
    SliceSettings s;
    s.background_text = "TRUE", s.envelope_text = "FALSE", s.expand_text = "FALSE", s.out_name = "long";
    s.start_time = 0, s.slice_dir = 2, s.amp_choice = 1;
    s.X_first = -1, s.X_last = 8, s.X_columns = 19, s.box_Xsize = c.box;
    s.Y_first = -1, s.Y_last = 7, s.Y_rows = 17, s.box_Ysize = c.box;
    s.Z_first = 0, s.Z_last = 30, s.Z_layers = 3, s.box_Zsize = 0;
    s.first_file = s.last_file = 1;
    test::FakeUi ui;
    SliceJob job;
    ASSERT_EQ(GetParameters(s, test::DataSurvey(), job, ui), GetParametersStatus::kSubmitted) << c.name;
    const RunResult fast = RunWith(job, Engine::kFast, data, log);
    const RunResult plain = RunWith(job, Engine::kPlain, data, log);
    EXPECT_EQ(fast.log, plain.log) << c.name;
    EXPECT_TRUE(fast.files == plain.files) << c.name;
    const std::vector<uint32_t> plainBits = CellBits(job, Engine::kPlain);
    EXPECT_TRUE(CellBits(job, Engine::kFast) == plainBits) << c.name;
    EXPECT_TRUE(CellBits(job, Engine::kBuiltIn) == plainBits) << c.name << " (built-in engine)";
    ExpectSameBitsOnAnyThreadCount(job, plainBits, c.name, 0);
  }
}

}  // namespace
}  // namespace karvel
