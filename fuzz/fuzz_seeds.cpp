// Writes the seed corpus of every fuzz target with the program's own
// writers: a small synthetic survey (DZT, MRK, XYZ), an HD info file, a
// SEG-Y file, an MEDT listing, the parameter file, a reversed profile, the
// converter's command file and a slice set; DZX and position logs as the
// units write them.
// Usage: fuzz_seeds CORPUS_FOLDER (one sub-folder per target is filled).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/formats/reverse_trace_order.h"
#include "core/prep/converter.h"
#include "core/slice/output/slice_outputs.h"
#include "core/formats/segy/segy_reel_header.h"
#include "core/formats/dt1/hd_file.h"
#include "tools/demo_survey/synthetic_survey.h"
#include "core/survey/dzt_marks.h"
#include "core/survey/gpr_input_file.h"
#include "core/formats/nav/medt_file.h"
#include "fuzz/fuzz_scratch.h"
#include "platform/path.h"
#include "platform/settings_file.h"
#include "tests/support/small_slice_job.h"

namespace fs = std::filesystem;
using namespace karvel;

namespace {

// The name is a program file name such as c:\FUZZ\SEED\FILE1.DZT, which ResolvePath turns into a
// host path. Binary mode keeps the bytes exactly as the writer left them. A file that cannot be
// opened gives an empty string rather than an error, so the writer has to run before the read.
std::string ReadAll(const std::string& name) {
  std::ifstream in(ResolvePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes `bytes` as one corpus file in the sub-folder named after the target, making the folder
// when needed and replacing a seed of the same name. The stream is binary and takes the whole
// string, so NUL bytes inside a seed are kept.
void Seed(const fs::path& corpus, const char* target, const std::string& name, const std::string& bytes) {
  fs::create_directories(corpus / target);
  std::ofstream(corpus / target / name, std::ios::binary) << bytes;
}

// A SEG-Y file of `traces` 16-bit traces of 64 samples.
std::string SegyFile(int traces) {
  SegyReelHeader reel{};
  BuildSegyReelHdr(SurveyHeaderValues{.date1 = 15,
                                      .date2 = 7,
                                      .date3 = 2010,
                                      .num_traces = traces,
                                      .num_samples = 64,
                                      .time_zero_sample = 5,
                                      .total_time_ns = 50,
                                      .final_pos = 10.0,
                                      .step_size = 0.5,
                                      .pos_units = "metres",
                                      .ant_freq = 250.0,
                                      .ant_sep = 1.0,
                                      .pulser_voltage = 400.0,
                                      .num_stacks = 8,
                                      .survey_mode = "reflection",
                                      .proc_hist = "made for the fuzz corpus",
                                      .source_file = "c:\\IN.SGY",
                                      .job_number = "J1",
                                      .title1 = "seed",
                                      .title2 = "survey"},
                   nullptr, &reel);
  std::string bytes(reinterpret_cast<const char*>(reel.data()), reel.size());
  for (int t = 0; t < traces; ++t) {
    // A 240-byte SEG-Y trace header and 64 two-byte samples make 368 bytes, all zero at first.
    std::string trace(240 + 64 * 2, '\0');
    trace[0] = static_cast<char>(t + 1);
    // Fills the first byte of each sample and leaves the second 0. In trace 0 the first sample
    // gets 240 * 7 = 1680, cut to a byte: 144. The next gets 158. Adding t makes neighbouring
    // traces differ.
    for (size_t s = 240; s < trace.size(); s += 2) trace[s] = static_cast<char>(s * 7 + t);
    bytes += trace;
  }
  return bytes;
}

// A DT1 file of `traces` traces of `samples` samples, numbered from 1.
std::string Dt1File(int traces, int samples) {
  std::string bytes;
  for (int t = 0; t < traces; ++t) {
    // A 128-byte header and two bytes per sample: with 32 samples a trace takes 192 bytes, so 6
    // traces take 1152.
    std::string trace(128 + 2 * samples, '\0');
    const float number = static_cast<float>(t + 1);
    // The trace number goes in as a four-byte float in the machine's own byte order, once here and
    // once at offset 24. memcpy avoids writing a float through a char pointer.
    std::memcpy(trace.data(), &number, 4);
    std::memcpy(trace.data() + 24, &number, 4);
    for (size_t s = 128; s < trace.size(); ++s) trace[s] = static_cast<char>(s * 13 + t);
    bytes += trace;
  }
  return bytes;
}

}  // namespace

// Order matters here: the survey is written first, and its DZT bytes, like the HD, DT1 and SEG-Y
// bytes made later, are reused in the seeds of several targets. Selector bytes and separator lines
// must match what the targets take apart; a changed separator would leave the whole seed in the
// first part. Returns 2 for wrong usage and 1 when the survey cannot be written.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path corpus = argv[1];
  fuzz::ScratchDrives();

  SurveyDesign design;
  design.profiles = 2;
  design.length_m = 3;
  design.scans_per_m = 8;
  design.samples = 256;
  auto survey = std::make_unique<SurveyParameters>();
  // The FILE1 names read below lie in this folder, so the two must change together.
  survey->dataDirectory = "c:\\FUZZ\\SEED\\";
  if (const std::string failure = WriteSyntheticSurvey(design, *survey); !failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  const std::string dzt = ReadAll("c:\\FUZZ\\SEED\\FILE1.DZT");
  const std::string mrk = ReadAll("c:\\FUZZ\\SEED\\FILE1.MRK");
  const std::string xyz = ReadAll("c:\\FUZZ\\SEED\\FILE1.XYZ");
  Seed(corpus, "dzt_header", "profile.dzt", dzt);
  Seed(corpus, "nav_files", "profile.nav", mrk + "\n#XYZ\n" + xyz);

  std::vector<int32_t> marks;
  FindDztMarks("c:\\FUZZ\\SEED\\FILE1.DZT", 4, marks);
  SaveMedtFile("c:\\FUZZ\\SEED\\FILE1.MEDT", static_cast<int>(marks.size()), marks);
  // The target takes byte 0 as its choice (even: the listing) and byte 1 as the expected number of
  // marks, so the count found above goes there. The length 1 is needed because a plain "\0" would
  // make an empty string and shift both bytes.
  Seed(corpus, "medt_marks", "listing", std::string("\0", 1) + static_cast<char>(marks.size()) +
                                            ReadAll("c:\\FUZZ\\SEED\\FILE1.MEDT"));
  // The odd first byte chooses the mark search, and 4 is the expected number also passed to
  // FindDztMarks above.
  Seed(corpus, "medt_marks", "profile", std::string("\1\4", 2) + dzt);

  // The 6 traces and 32 samples must agree with the Dt1File call below. The positions agree too: 5
  // steps of 0.5 end at 2.5.
  SaveSsHdFile(SurveyHeaderValues{.date1 = 15,
                                  .date2 = 7,
                                  .date3 = 10,
                                  .num_traces = 6,
                                  .num_samples = 32,
                                  .time_zero_sample = 4,
                                  .total_time_ns = 50,
                                  .final_pos = 2.5,
                                  .step_size = 0.5,
                                  .pos_units = "metres",
                                  .ant_freq = 100.0,
                                  .ant_sep = 1.0,
                                  .pulser_voltage = 400.0,
                                  .num_stacks = 16,
                                  .survey_mode = "reflection",
                                  .proc_hist = "first step\nsecond step",
                                  .source_file = "c:\\FUZZ\\SEED\\LINE.DT1",
                                  .job_number = "J1",
                                  .title1 = "seed",
                                  .title2 = "survey"},
               "c:\\FUZZ\\SEED\\LINE.HD");
  const std::string hd = ReadAll("c:\\FUZZ\\SEED\\LINE.HD");
  const std::string dt1 = Dt1File(6, 32);
  Seed(corpus, "hd_file", "line", hd + "\n#DT1\n" + dt1);

  // 8 samples of 2 bytes for 4 traces, 64 bytes in all, matching SAMPLES:8 and LAST TRACE:4 in the
  // header text below.
  std::string rd3(8 * 2 * 4, '\0');
  for (size_t i = 0; i < rd3.size(); ++i) rd3[i] = static_cast<char>(i * 7);
  // The target splits at #RD3 first and looks for #COR only in what follows, so the parts must
  // keep this order. The two position rows are for traces 1 and 4, the ends of the line.
  Seed(corpus, "mala_line", "line",
       "SAMPLES:8\r\nFREQUENCY:1000.0\r\nTIMEWINDOW:8.0\r\nDISTANCE INTERVAL:0.05\r\nANTENNAS:500 MHz\r\n"
       "LAST TRACE:4\r\n\n#RD3\n" + rd3 +
       "\n#COR\n1\t2026-06-01\t10:00:01\t59.25\tN\t18.5\tE\t12.0\tM\t1\r\n"
       "4\t2026-06-01\t10:00:04\t59.26\tN\t18.5\tE\t12.0\tM\t1\r\n");

  const std::string segy = SegyFile(5);
  Seed(corpus, "segy_reel", "line.sgy", segy);

  // A shape byte, then a chain as a slice job writes it.
  Seed(corpus, "processing_chain", "spectral", std::string(1, '\x05') + "dc dewow:window=3 bandpass:low=50,high=200 envelope");
  Seed(corpus, "processing_chain", "gains", std::string(1, '\x2a') + "timezero:at=auto,threshold=0.3 gain:type=sec,alpha=0.01,exponent=1 gain:type=agc,window=5");
  // The shape byte is a string of its own because a hex escape runs on through hex digits: in one
  // literal, \x13 would swallow the "bac" of "background".
  Seed(corpus, "processing_chain", "survey", std::string(1, '\x13') + "background:window=3 equalise:from=1,to=20 migrate:velocity=0.1");

  SaveGprInputFileSet("c:\\GPR_working\\", "\\FILE", 1, 24);
  AppendGprInputLayout(0, 1.0f, 0.5f, 0.0f, 20.0f);
  // The target reads these numbers in order: first file 1, last file 2 (the survey has two
  // profiles), times 0 to 40, and 20 layers.
  Seed(corpus, "gpr_input_submit", "survey", ReadAll("c:\\GPR_Input\\GPR_Input.txt") + "\n#SUBMIT\n1 2 0 40 20");

  Seed(corpus, "reversal", "dzt", std::string(1, '\0') + dzt);
  Seed(corpus, "reversal", "segy", std::string(1, '\1') + segy);
  Seed(corpus, "reversal", "dt1", std::string(1, '\2') + hd + "\n#DT1\n" + dt1);
  fuzz::SilentUi ui;
  int error_flag = 0;
  std::FILE* console = std::fopen("/dev/null", "w");
  // Writes BACK.DZT, which the next two seeds read. SilentUi answers message boxes with OK, so
  // nothing waits for a user.
  ReverseTraceOrder("c:\\FUZZ\\SEED\\FILE1.DZT", "c:\\FUZZ\\SEED\\BACK.DZT", &error_flag, ui, console);
  std::fclose(console);
  Seed(corpus, "reversal", "reversed-dzt", std::string(1, '\0') + ReadAll("c:\\FUZZ\\SEED\\BACK.DZT"));
  Seed(corpus, "dzt_header", "reversed.dzt", ReadAll("c:\\FUZZ\\SEED\\BACK.DZT"));

  // The converter's inputs and their companions.
  const std::string dzx = "<?xml version=\"1.0\"?><DZX><File><Profile><WayPt><scan>3</scan></WayPt>"
                          "<UserMark><scan>9</scan></UserMark><scanRange>2,4</scanRange></Profile></File></DZX>";
  // The target takes the first byte modulo 3, so 0, 1 and 2 reach its DZT, DT1 and SEG-Y branches.
  // The companion text stands in front of the separator.
  Seed(corpus, "convert_input", "dzt", std::string(1, '\0') + dzx + "\n#DZT\n" + dzt);
  Seed(corpus, "convert_input", "dt1", std::string(1, '\1') + hd + "\n#DT1\n" + dt1);
  Seed(corpus, "convert_input", "segy", std::string(1, '\2') + segy);
  // The two bytes are the number of scans, low byte first: 0x40 and 0 give 64, so scans 3 and 9
  // lie within the profile. The length 2 keeps the NUL.
  Seed(corpus, "dzx_marks", "marks", std::string("\x40\0", 2) + dzx);
  Seed(corpus, "converter_command", "three", ConverterCommandText("c:\\FUZZ\\", 1, 3));
  // Position logs as the units and total stations write them.
  const std::string gga = "$GPGGA,123519.00,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
  Seed(corpus, "position_readers", "dzg", std::string(1, '\0') + "$GSSIS,1,0.000\r\n" + gga + "$GSSIS,10,1.000\r\n" + gga);
  Seed(corpus, "position_readers", "gps", std::string(1, '\1') + "Trace #1 at position 0.0\r\n" + gga);
  Seed(corpus, "position_readers", "csv",
       std::string(1, '\2') + "trace,easting,northing,elevation\n1,500000.0,5000000.0,100.0\n10,500001.0,5000000.5,100.1\n");
  // A header-named table for a profile of 3 traces (byte 13: 1 + 13 / 5), and mark elevations.
  Seed(corpus, "position_readers", "table", std::string(1, '\x0d') + "N;E;Z\n5000000.0;500000.0;100.0\n5000000.5;500000.2;100.1\n5000001.0;500000.4;100.3\n");
  Seed(corpus, "position_readers", "elevation", std::string(1, '\4') + "0 100.600\n20 100.950\n40 101.400\n");

  // A slice set as a run writes it, read alone and through the exports.
  SliceRun run = test::SmallSliceRun(2);
  run.job.inf_outfilename = "c:\\FUZZ\\SEED\\GRID.INF";
  run.job.txt_outfilename = "c:\\FUZZ\\SEED\\GRID";
  // One cell is made empty, and the count on the next line is set to agree with it.
  run.cell_info[CellIndex(run.job, 1, 0, 2)] = CellInfo{0, 0};
  run.results.num_empty_cells = 1;
  SaveSliceSet(run);
  std::string set = ReadAll("c:\\FUZZ\\SEED\\GRID.INF");
  // Layers count from 1, and each text file follows its own separator behind the INF text. Both
  // output names must be set before SaveSliceSet, as the reads here rely on them.
  for (int k = 1; k <= run.job.Z_layers; ++k) set += "\n#TXT\n" + ReadAll(SliceTextFileName(run.job, k));
  Seed(corpus, "slice_set", "read", std::string(1, '\0') + set);
  Seed(corpus, "slice_set", "exported", std::string(1, '\1') + set);
  const std::string job = "data_directory = C:\\FUZZ\\RUN\\\nout_name = FUZZ\nX_columns = 5\nY_rows = 3\n"
                          "Z_first = 0\nZ_last = 20\nZ_layers = 4\n";
  Seed(corpus, "slice_job_file", "small.job", job);
  Seed(corpus, "slice_job_run", "small.job", job);

  // Remembered form values as the forms leave them, with the characters the
  // file escapes.
  SettingsFile values(ResolvePath("c:\\FUZZ\\SEED\\VALUES.TXT"));
  values.Set("CSliceDlg/1001", "0.5");
  values.Set("CMakeXyzDlg/1002", "a\tb\nc\\d");
  values.Save();
  Seed(corpus, "settings_file", "values", ReadAll("c:\\FUZZ\\SEED\\VALUES.TXT"));

  std::error_code ec;
  // With an error code the removal does not throw. The exit handler of ScratchDrives then finds
  // the folder gone, which is no error for remove_all; after the early return 1 that handler does
  // the removal.
  fs::remove_all(fuzz::ScratchDrives(), ec);
  return 0;
}
