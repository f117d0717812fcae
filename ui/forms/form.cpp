/*
 * Implements the form model: a flat list of controls, the clicks on them, and the exchange of
 * their values with a form's members. A derived form adds its controls and lists its fields in
 * DoDataExchange, which UpdateData runs in either direction. Open runs OnInit and then restores
 * the values kept from an earlier opening; the first EndDialog stores them again. Controls are
 * found by ID with a linear search, so IDs must be unique within a form, apart from the shared
 * kStaticId.
 */
#include "ui/forms/form.h"

#include <cfloat>
#include <cstdio>
#include <stdexcept>

#include "platform/settings_file.h"

namespace karvel {

const char* ControlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::kEdit: return "edit";
    case ControlKind::kRadio: return "radio";
    case ControlKind::kCheck: return "check";
    case ControlKind::kList: return "list";
    case ControlKind::kStatic: return "static";
    case ControlKind::kButton: return "button";
    case ControlKind::kPicture: return "picture";
  }
  // Reached only by a value outside the enumerators; the switch has no default, so a compiler can
  // point out a new kind without a name.
  return "static";
}

Form::Form(Ui& ui, std::string className, std::string caption)
    : ui_(ui), className_(std::move(className)), caption_(std::move(caption)) {
  // Room for the few dozen controls of the largest forms, so adding them
  // does not move the ones added before again and again.
  constexpr std::size_t kControlsReserved = 64;
  controls_.reserve(kControlsReserved);
}

const Control* Form::Find(int id) const {
  // Notes share this ID, so a search would return whichever was added first.
  if (id == kStaticId) return nullptr;
  for (const Control& control : controls_) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

bool Form::Reachable(int id) const {
  const Control* control = Find(id);
  return control && control->shown && control->enabled;
}

Control& Form::Get(int id) {
  for (Control& control : controls_) {
    if (control.id == id) return control;
  }
  throw std::logic_error(className_ + " has no control " + std::to_string(id));
}

// The reference points into the vector. It holds until an addition outgrows the reserved room, so
// set properties on it at once, as in AddButton(...).isDefault = true, and do not store it.
Control& Form::Add(Control control) {
  controls_.push_back(std::move(control));
  return controls_.back();
}

Control& Form::AddEdit(int id, std::string label, std::string text) {
  return Add({.id = id, .kind = ControlKind::kEdit, .label = std::move(label), .text = std::move(text)});
}

Control& Form::AddRadio(int id, std::string label, int groupFirstId, std::string groupCaption) {
  return Add({.id = id, .kind = ControlKind::kRadio, .label = std::move(label), .group = groupFirstId,
              .groupCaption = std::move(groupCaption)});
}

Control& Form::AddCheck(int id, std::string label) {
  return Add({.id = id, .kind = ControlKind::kCheck, .label = std::move(label)});
}

Control& Form::AddList(int id, std::string label) {
  return Add({.id = id, .kind = ControlKind::kList, .label = std::move(label)});
}

Control& Form::AddStatic(std::string text, int id) {
  return Add({.id = id, .kind = ControlKind::kStatic, .label = std::move(text)});
}

Control& Form::AddButton(int id, std::string label, std::function<void()> onClick) {
  // An empty action is not stored, since Click would then find and call it instead of falling
  // through to the defaults for OK and Cancel.
  if (onClick) actions_[id] = std::move(onClick);
  return Add({.id = id, .kind = ControlKind::kButton, .label = std::move(label)});
}

Control& Form::AddPicture(int id, std::string label) {
  return Add({.id = id, .kind = ControlKind::kPicture, .label = std::move(label)});
}

// Replaces an action already set for this ID. It also takes the control out of the kept values,
// see Kept.
void Form::OnClicked(int id, std::function<void()> action) { actions_[id] = std::move(action); }

void Form::AddSystemMenuItem(int command, std::string text) {
  systemMenu_.push_back({command, std::move(text)});
}

void Form::AddMenuBarItem(std::string menu, int command, std::string text) {
  menuBar_.push_back({std::move(menu), command, std::move(text)});
}

namespace {

std::string ValueText(const Control& control) {
  if (control.kind == ControlKind::kEdit) return control.text;
  return control.checked ? "1" : "0";
}

void SetValueText(Control& control, const std::string& value) {
  if (control.kind == ControlKind::kEdit) {
    control.text = value;
  } else {
    // Text other than "1" in the store reads as unchecked.
    control.checked = value == "1";
  }
}

// Builds keys such as "CBuildGridDlg/1004". Renaming a class or renumbering a control therefore
// orphans the values stored for it.
std::string KeptValueKey(const std::string& className, int id) { return className + "/" + std::to_string(id); }

}  // namespace

void Form::Open() {
  // OnInit comes first so that what it sets up counts as the starting values, and so that controls
  // it hides or disables are left out.
  OnInit();
  RestoreKeptValues();
}

bool Form::Kept(const Control& control) const {
  const bool valued = control.kind == ControlKind::kEdit || control.kind == ControlKind::kCheck ||
                      control.kind == ControlKind::kRadio;
  // A box with an action of its own changes other controls when clicked,
  // which setting its state here would not do.
  return valued && control.id != kStaticId && control.shown && control.enabled && !actions_.contains(control.id);
}

void Form::RestoreKeptValues() {
  SettingsFile* store = ui_.FormValues();
  // closed_ can already be true here when OnInit ended the dialog; there is then nothing to
  // restore.
  if (!store || !keepsValues_ || closed_) return;
  for (Control& control : controls_) {
    if (!Kept(control)) continue;
    // Recorded before the stored value overwrites it, because KeepValues compares against the
    // form's own start and not against the restored value.
    startingValues_[control.id] = ValueText(control);
    if (auto value = store->Get(KeptValueKey(className_, control.id))) SetValueText(control, *value);
  }
}

void Form::KeepValues() {
  SettingsFile* store = ui_.FormValues();
  // An empty map means that nothing was recorded at opening, as for a form that called
  // KeepsNoValues, so the store is left untouched.
  if (!store || startingValues_.empty()) return;
  for (const Control& control : controls_) {
    const auto starting = startingValues_.find(control.id);
    // What is kept was settled at opening: a control enabled later is skipped, and one disabled
    // later is still stored.
    if (starting == startingValues_.end()) continue;
    const std::string key = KeptValueKey(className_, control.id);
    const std::string value = ValueText(control);
    // Only departures from the start are stored. An edit that starts at "10" and closes at "12" is
    // set; closed at "10" again, its entry is erased, so a later change of the built-in start
    // takes effect.
    if (value == starting->second) {
      store->Erase(key);
    } else {
      store->Set(key, value);
    }
  }
  // Kept in memory for this run even when the file cannot be written: the
  // form's own work has succeeded or failed by then, and is reported as such.
  (void)store->Save();
}

// Changes the control's state first and then runs its action, so the action sees the new state.
// Reachability is not checked here, and an unknown ID throws from Get.
void Form::Click(int id) {
  Control& control = Get(id);
  if (control.kind == ControlKind::kRadio) {
    for (Control& other : controls_) {
      // Clears the whole group, the clicked radio included, so that exactly one is checked
      // afterwards.
      if (other.kind == ControlKind::kRadio && other.group == control.group) other.checked = false;
    }
    control.checked = true;
  } else if (control.kind == ControlKind::kCheck) {
    control.checked = !control.checked;
  }
  // A registered action takes precedence over the defaults below: an OK button with its own action
  // closes the form only if that action does so.
  if (auto action = actions_.find(id); action != actions_.end()) {
    action->second();
  } else if (control.kind == ControlKind::kButton && id == kIdOk) {
    OnOk();
  } else if (control.kind == ControlKind::kButton && id == kIdCancel) {
    EndDialog(kIdCancel);
  }
}

void Form::SetText(int id, const std::string& text) { Get(id).text = text; }

void Form::SysCommand(int command) { OnSysCommand(command); }

void Form::OnSysCommand(int command) {
  // An override that handles other commands should pass the rest on to this one, or the system
  // menu's close command no longer closes the form.
  if (command == kSysCommandClose) Cancel();
}

void Form::OnOk() {
  // A refused field leaves the form open, with the focus request set by Fail.
  if (UpdateData(true)) EndDialog(kIdOk);
}

void Form::EndDialog(int result) {
  // Values are kept whatever the result, so Cancel stores them too. A second call changes only the
  // result.
  if (!closed_) KeepValues();
  closed_ = true;
  result_ = result;
}

bool Form::UpdateData(bool saveAndValidate) {
  // Each call starts a fresh exchange, so an earlier refusal does not carry over.
  DataExchange dx(*this, saveAndValidate);
  DoDataExchange(dx);
  return !dx.Failed();
}

// ---- formatting of numeric fields ----

std::string FormatFloatField(float value) {
  char buffer[64];
  // Six significant digits hide the noise of the conversion to double: 0.1f prints as "0.1", not
  // "0.10000000149".
  std::snprintf(buffer, sizeof buffer, "%.*g", FLT_DIG, static_cast<double>(value));
  return buffer;
}

std::string FormatDoubleField(double value) {
  char buffer[64];
  // Fifteen digits are what a double surely carries: 0.1 prints as "0.1", where seventeen would
  // give "0.10000000000000001".
  std::snprintf(buffer, sizeof buffer, "%.*g", DBL_DIG, value);
  return buffer;
}

// ---- DataExchange ----

namespace {

// A real typed with a decimal comma ("0,5", as the user's locale may write
// it) is read as with a point; a text with more than one comma, or with a
// point as well, stays refused.
std::string WithDecimalPoint(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos ||
      text.find('.') != std::string::npos) {
    return text;
  }
  std::string pointed = text;
  pointed[comma] = '.';
  return pointed;
}

}  // namespace

void DataExchange::Fail(int id, const char* message) {
  // The flag turns the remaining calls of this exchange into no-ops, so the user gets one message
  // per attempt.
  failed_ = true;
  form_.focusRequest_ = id;
  form_.ui().Message(message);
}

void DataExchange::Text(int id, std::string& value) {
  if (failed_) return;
  Control& control = form_.Get(id);
  if (saving_) value = control.text;
  else control.text = value;
}

void DataExchange::Int(int id, int& value) {
  if (failed_) return;
  Control& control = form_.Get(id);
  if (!saving_) {
    control.text = std::to_string(value);
  } else if (!ParseIntField(control.text, value)) {
    Fail(id, "Please enter an integer.");
  }
}

void DataExchange::Double(int id, double& value) {
  if (failed_) return;
  Control& control = form_.Get(id);
  if (!saving_) {
    control.text = FormatDoubleField(value);
  } else if (!ParseRealField(WithDecimalPoint(control.text), value)) {
    Fail(id, "Please enter a number.");
  }
}

void DataExchange::Float(int id, float& value) {
  if (failed_) return;
  Control& control = form_.Get(id);
  if (!saving_) {
    control.text = FormatFloatField(value);
  } else if (!ParseFloatField(WithDecimalPoint(control.text), value)) {
    Fail(id, "Please enter a number.");
  }
}

// Maps a group to the position of its checked radio, counted in the order the radios were added.
// With the second of three checked, saving gives 1; loading 1 checks the second and clears the
// others, and loading -1 clears them all.
void DataExchange::Radio(int firstId, int& value) {
  if (failed_) return;
  int index = 0;
  // Set beforehand so that a group with nothing checked yields -1 and not the member's old value.
  if (saving_) value = -1;
  for (Control& control : form_.controls_) {
    if (control.kind != ControlKind::kRadio || control.group != firstId) continue;
    if (saving_) {
      if (control.checked) value = index;
    } else {
      control.checked = (index == value);
    }
    // Counts only radios of this group; other controls added between them do not shift the index.
    ++index;
  }
}

void DataExchange::Check(int id, int& value) {
  if (failed_) return;
  Control& control = form_.Get(id);
  // Loading treats every nonzero value as checked, while saving writes 1: a member holding 5 comes
  // back as 1.
  if (saving_) value = control.checked ? 1 : 0;
  else control.checked = value != 0;
}

}  // namespace karvel
