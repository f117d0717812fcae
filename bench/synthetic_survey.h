// The survey the benchmarks slice: written into a scratch folder of drives
// (KARVEL_DRIVES points there), with the slice job a user would submit for it.
//
// The base survey is 40 profiles of about 4000 traces of 512 16-bit samples
// (about 160 MB of trace data), sliced into a volume of 400 x 200 x 40 cells
// with the box sizes the slice form starts with.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/slice/job/slice_job.h"
#include "core/slice/job/slice_parameters.h"
#include "tools/demo_survey/synthetic_survey.h"
#include "ui/forms/ui.h"

namespace karvel::bench {

// Messages go to standard error; nothing else is asked of a user.
class ConsoleUi : public Ui {
 public:
  explicit ConsoleUi(const std::string& name) : Ui(name) {}
  std::vector<std::string> PickFiles() override { return {}; }
  std::optional<std::string> PickFolder(const FolderRequest&) override { return std::nullopt; }
  int RunModal(Form&) override { return -1; }
  [[noreturn]] void ExitProcess(int status) override;

 protected:
  MessageAnswer ShowMessage(const std::string& text, const std::string& title, MessageButtons) override;
};

struct BenchSurvey {
  std::filesystem::path dir;     // the scratch folder
  std::filesystem::path drives;  // dir/drives, with c/GPR_OUTPUT made
  SurveyDesign design;
  SurveyParameters survey;
  SliceSettings settings;  // the form's starting values with the volume typed in
  SliceJob job;            // the settings checked
};

// The base survey's design.
SurveyDesign BaseBenchDesign();

// Makes `dir` (a new temporary folder when empty) with its drives, points
// KARVEL_DRIVES at them and writes the survey `design` describes as
// C:\BENCH\, then checks its job. Returns "" or what failed.
std::string WriteBenchSurvey(const std::string& dir, const SurveyDesign& design, BenchSurvey& out);

// The same area walked with `factor` times as many profiles (one per
// factor-th of the separation), written as C:\BENCH<factor>\ beside the
// base survey; `survey` and `settings` get its files. Returns "" or what failed.
std::string WriteDenserSurvey(const BenchSurvey& base, int factor, SurveyDesign& design, SurveyParameters& survey,
                              SliceSettings& settings);

}  // namespace karvel::bench
