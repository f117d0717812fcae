/*
 * Prepares on disk the survey that the benchmarks slice, together with a slice job that has passed
 * GetParameters. WriteBenchSurvey lays out the drives folder, exports KARVEL_DRIVES and fills a
 * BenchSurvey, which WriteDenserSurvey then takes as the base for a finer survey. Both return an
 * empty string on success, so callers test the string before they use the outputs.
 */
#include "bench/synthetic_survey.h"

#include <cstdio>
#include <cstdlib>

namespace fs = std::filesystem;

namespace karvel::bench {

void ConsoleUi::ExitProcess(int status) { std::exit(status); }

MessageAnswer ConsoleUi::ShowMessage(const std::string& text, const std::string& title, MessageButtons) {
  std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
  return MessageAnswer::kOk;
}

SurveyDesign BaseBenchDesign() {
  SurveyDesign design;
  design.profiles = 40;
  design.length_m = 40;
  design.scans_per_m = 100;
  design.samples = 512;
  design.separation_m = 0.5;
  return design;
}

std::string WriteBenchSurvey(const std::string& dir, const SurveyDesign& design, BenchSurvey& out) {
  std::string folder = dir;
  if (folder.empty()) {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // and afterwards holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "karvel-slice-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return "cannot make a temporary folder";
    folder = pattern;
  }
  out.dir = folder;
  out.drives = fs::absolute(folder) / "drives";
  std::error_code error;
  fs::create_directories(out.drives / "c" / "GPR_OUTPUT", error);
  if (error) return "cannot make " + (out.drives / "c" / "GPR_OUTPUT").string() + ": " + error.message();
  ::setenv("KARVEL_DRIVES", out.drives.c_str(), 1);

  out.design = design;
  out.survey = SurveyParameters{};
  out.survey.dataDirectory = "C:\\BENCH\\";
  const std::string written = WriteSyntheticSurvey(out.design, out.survey);
  if (!written.empty()) return written;

  out.settings = SetSliceDefaults(out.survey);
  out.settings.X_columns = 400;
  out.settings.Y_rows = 200;
  out.settings.Z_first = 0;
  out.settings.Z_last = design.range_ns;
  out.settings.Z_layers = 40;
  out.settings.out_name = "BENCH";
  ConsoleUi ui("bench");
  if (GetParameters(out.settings, out.survey, out.job, ui) != karvel::GetParametersStatus::kSubmitted) return "the bench survey's job is refused";
  return "";
}

std::string WriteDenserSurvey(const BenchSurvey& base, int factor, SurveyDesign& design, SurveyParameters& survey,
                              SliceSettings& settings) {
  design = base.design;
  survey = base.survey;
  settings = base.settings;
  // Counts gaps, not profiles, so the outer profiles stay where they are: 40 profiles 0.5 m apart
  // with factor 4 give 39 * 4 + 1 = 157 profiles 0.125 m apart, and both span 19.5 m.
  design.profiles = (base.design.profiles - 1) * factor + 1;
  design.separation_m = base.design.separation_m / factor;
  survey.dataDirectory = "C:\\BENCH" + std::to_string(factor) + "\\";
  const std::string written = WriteSyntheticSurvey(design, survey);
  if (!written.empty()) return written;
  // The copied settings still carry the base survey's file range, while the grid and box sizes are
  // meant to stay equal.
  settings.first_file = survey.firstFileNumber;
  settings.last_file = survey.lastFileNumber;
  return "";
}

}  // namespace karvel::bench
