/*
 * Edits a processing chain as a list of step texts and previews its effect on one profile. The
 * constructor splits the stored chain into steps_; Add and Replace change a copy of that list and
 * keep it only if it parses as a whole. The buttons that work on the steps read the edit fields
 * with UpdateData(true) first and finish in Show, which writes list and fields back. Step numbers
 * on the form count from 1, indexes into steps_ from 0. The application state receives the chain
 * only in OnOk.
 */
#include "ui/forms/processing_dlg.h"

#include <algorithm>
#include <sstream>

#include "core/formats/text/number_field.h"
#include "core/processfile/profile_file.h"
#include "core/processing/processing_chain.h"
#include "core/radargram/radargram.h"
#include "platform/parallel/parallel_for.h"

namespace karvel {
namespace {

// The preview's largest size, per side of the pair.
constexpr int kPreviewWidth = 400, kPreviewHeight = 300;

// Every step with its parameters and their units, one step a line.
std::string StepGuide() {
  std::string guide = "Steps (times in ns, frequencies in MHz):";
  for (const StepInfo& step : ProcessingSteps()) {
    guide += "\n" + std::string(step.name);
    std::string parameters;
    for (const ParameterInfo& parameter : step.parameters) {
      // The comma goes before each parameter but the first, and an empty unit gets no brackets: a
      // required "a" in ns and an optional "b" without unit give "a (ns), b optional". The unit
      // must point to a string, if only an empty one, since its first character is read.
      parameters += (parameters.empty() ? "" : ", ") + std::string(parameter.name) +
                    (*parameter.unit ? std::string(" (") + parameter.unit + ")" : "") +
                    (parameter.required ? "" : " optional");
    }
    guide += (parameters.empty() ? "" : ": " + parameters) + " - " + step.purpose;
  }
  return guide;
}

// Puts one space between steps, the form in which the chain is parsed and stored. Splitting at
// white space undoes it, which holds only while no step text contains a space itself.
std::string Joined(const std::vector<std::string>& steps) {
  std::string text;
  for (const std::string& step : steps) text += (text.empty() ? "" : " ") + step;
  return text;
}

}  // namespace

CProcessingDlg::CProcessingDlg(Ui& ui, AppState& state) : Form(ui, kClassName, "Processing"), state_(state) {
  ProcessingChain chain;
  // Parse returns an empty string on success. A stored chain that does not parse is left out
  // without a message, and the form opens with no steps. The steps are taken from Describe(), not
  // from the stored text, so they appear in the chain's own wording.
  if (ProcessingChain::Parse(state.processingChain, chain).empty() && !chain.Empty()) {
    std::istringstream words(chain.Describe());
    for (std::string step; words >> step;) steps_.push_back(step);
  }
  AddList(kSteps, "Steps in order");
  AddEdit(kStepNumber, "Step number");
  AddEdit(kStepText, "Step (name:parameter=value,...)");
  AddStatic(StepGuide());
  AddButton(kAdd, "Add", [this] { Add(); });
  AddButton(kEdit, "Edit", [this] { Edit(); });
  AddButton(kReplace, "Replace", [this] { Replace(); });
  AddButton(kRemove, "Remove", [this] { Remove(); });
  AddButton(kUp, "Move up", [this] { Move(-1); });
  AddButton(kDown, "Move down", [this] { Move(1); });
  AddButton(kPreview, "Preview", [this] { Preview(); });
  AddPicture(kPicture, "Before and after");
  AddButton(kIdOk, "OK").isDefault = true;
  AddButton(kIdCancel, "Cancel");
  // Show looks up the step list and loads the edits, so the controls must exist by now.
  Show();
}

std::string CProcessingDlg::Chain() const { return Joined(steps_); }

void CProcessingDlg::DoDataExchange(DataExchange& dx) {
  dx.Text(kStepNumber, stepNumber_);
  dx.Text(kStepText, stepText_);
}

// Rebuilds the list as "1. ...", "2. ..." and loads stepNumber_ and stepText_ into the edits.
// Callers set those two before the call, or the edits show the old values.
void CProcessingDlg::Show() {
  Control& list = Get(kSteps);
  list.items.clear();
  for (std::size_t i = 0; i < steps_.size(); ++i) list.items.push_back(std::to_string(i + 1) + ". " + steps_[i]);
  UpdateData(false);
}

// Parses the joined list as one chain; only the fault text counts, and the parsed chain is
// discarded.
bool CProcessingDlg::Acceptable(const std::vector<std::string>& steps) {
  ProcessingChain chain;
  const std::string fault = ProcessingChain::Parse(Joined(steps), chain);
  if (fault.empty()) return true;
  ui().Message(fault, kMessageTitle);
  return false;
}

int CProcessingDlg::ChosenStep() {
  int number = 0;
  // Works on stepNumber_, so the caller must have run UpdateData(true) first. With three steps,
  // "3" gives index 2, while "0", "4" or text that is no number gets the message. With no steps,
  // no number passes.
  if (!ParseIntField(stepNumber_, number) || number < 1 || number > static_cast<int>(steps_.size())) {
    ui().Message(steps_.empty() ? "There is no step yet: add one first."
                                : "Please enter a step number from 1 to " + std::to_string(steps_.size()) + ".",
                 kMessageTitle);
    return -1;
  }
  return number - 1;
}

void CProcessingDlg::Add() {
  if (!UpdateData(true)) return;
  ProcessingChain added;
  if (std::string fault = ProcessingChain::Parse(stepText_, added); !fault.empty() || added.Empty()) {
    ui().Message(fault.empty() ? "Please enter a step, e.g. dewow:window=10." : fault, kMessageTitle);
    return;
  }
  std::vector<std::string> steps = steps_;
  // The field may hold several steps separated by spaces; each becomes an entry of its own at the
  // end of the list.
  std::istringstream words(added.Describe());
  for (std::string step; words >> step;) steps.push_back(step);
  // On a refusal steps_ and the typed text stay as they are, so the user can correct the text and
  // try again.
  if (!Acceptable(steps)) return;
  steps_ = std::move(steps);
  stepText_.clear();
  // Points the number field at the last step added, so that Move up or Remove acts on it next.
  stepNumber_ = std::to_string(steps_.size());
  Show();
}

void CProcessingDlg::Edit() {
  if (!UpdateData(true)) return;
  if (const int at = ChosenStep(); at >= 0) {
    // Only copies the step into the text field; the list changes when Replace is pressed with the
    // same number.
    stepText_ = steps_[static_cast<std::size_t>(at)];
    Show();
  }
}

void CProcessingDlg::Replace() {
  if (!UpdateData(true)) return;
  const int at = ChosenStep();
  if (at < 0) return;
  ProcessingChain one;
  // A space in the description means more than one step, which cannot go into a single place of
  // the list.
  if (std::string fault = ProcessingChain::Parse(stepText_, one); !fault.empty() || one.Empty() ||
                                                                    one.Describe().find(' ') != std::string::npos) {
    ui().Message(fault.empty() ? "Please enter one step to replace step " + stepNumber_ + " with." : fault, kMessageTitle);
    return;
  }
  std::vector<std::string> steps = steps_;
  steps[static_cast<std::size_t>(at)] = one.Describe();
  if (!Acceptable(steps)) return;
  steps_ = std::move(steps);
  Show();
}

void CProcessingDlg::Remove() {
  if (!UpdateData(true)) return;
  const int at = ChosenStep();
  if (at < 0) return;
  // The number field keeps its value: after removing step 2 of 3 it names the former step 3, and
  // after removing the last step it names none, so ChosenStep refuses it.
  steps_.erase(steps_.begin() + at);
  Show();
}

void CProcessingDlg::Move(int by) {
  if (!UpdateData(true)) return;
  const int at = ChosenStep();
  if (at < 0) return;
  const int to = at + by;
  if (to < 0 || to >= static_cast<int>(steps_.size())) return;  // already first or last
  std::swap(steps_[static_cast<std::size_t>(at)], steps_[static_cast<std::size_t>(to)]);
  // The number follows the moved step, so pressing again carries the same step further: Move up
  // from 3 gives 2, then 1.
  stepNumber_ = std::to_string(to + 1);
  Show();
}

void CProcessingDlg::Preview() {
  ProcessingChain chain;
  // Works on the steps in the list; text still standing in the step field is not part of the
  // preview.
  if (std::string fault = ProcessingChain::Parse(Chain(), chain); !fault.empty()) {
    ui().Message(fault, kMessageTitle);
    return;
  }
  ProfileFile file;
  const std::string& name = state_.processingPreviewFile;
  // One fault string runs through loading, checking and applying. Each stage goes ahead only while
  // it is empty, so the message below reports the first failure, and an earlier picture stays in
  // place.
  std::string fault = name.empty() ? "No profile to preview: choose the file range on the slice form first."
                                   : ReadProfileFile(name, file);
  if (fault.empty()) {
    if (std::string refused = chain.Check(file.profile); !refused.empty()) fault = name + ": " + refused;
  }
  // The chain runs on a copy because the unprocessed profile is drawn beside the result.
  Profile processed = file.profile;
  if (fault.empty() && !chain.Apply(processed, RunParallel)) fault = "Not enough memory to process " + name + ".";
  if (!fault.empty()) {
    ui().Message(fault, kMessageTitle);
    return;
  }
  const auto draw = [](const Profile& profile) {
    return Shrink(RenderRadargram(profile.values, profile.traces, profile.samples), kPreviewWidth, kPreviewHeight);
  };
  const RgbaPicture both = SideBySide(draw(file.profile), draw(processed));
  Control& picture = Get(kPicture);
  picture.pictureWidth = both.width;
  picture.pictureHeight = both.height;
  picture.pictureRgba = both.rgba;
}

void CProcessingDlg::OnOk() {
  if (!UpdateData(true)) return;
  state_.processingChain = Chain();
  EndDialog(kIdOk);
}

}  // namespace karvel
