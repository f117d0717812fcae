// The model of a modal form: its controls addressed by resource ID, their
// labels and texts, which are hidden or disabled, and the exchange of field
// values between the controls and the form's own members.
//
// A view (the Qt window or the headless driver) renders the controls, checks
// that a control is reachable (shown and enabled) before forwarding a user's
// action, and runs the form through Ui::RunModal until Closed().
//
// Telling the user: a core routine a form calls shows its messages itself,
// in order, through the form's Ui (a Ui is the Reporter), and returns a
// scoped outcome. The form acts on the outcome and, where the outcome has a
// text of its own to show, shows it through Tell, never by building the text
// itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/formats/text/number_field.h"
#include "ui/forms/ui.h"

namespace karvel {

enum class ControlKind { kEdit, kRadio, kCheck, kList, kStatic, kButton, kPicture };

// "edit", "radio", ... as the driver's transcript names the kinds.
const char* ControlKindName(ControlKind kind);

// Result of a form closed by Esc or its close box rather than by a button.
inline constexpr int kResultCancel = -1;
// ID of controls that are never addressed (notes, group captions).
inline constexpr int kStaticId = -1;
// Standard button IDs.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
// The system menu's close command.
inline constexpr int kSysCommandClose = 0xF060;

struct Control {
  int id = kStaticId;
  ControlKind kind = ControlKind::kStatic;
  // Visible caption: the text of a button, radio, check box or static, or
  // the label standing beside an edit or list.
  std::string label;
  std::string text;                 // contents of an edit
  std::vector<std::string> items;   // entries of a list
  bool checked = false;             // radio and check box state
  int group = 0;                    // radios: ID of the first radio of the group
  std::string groupCaption;         // caption of the group box around the control
  bool shown = true;
  bool enabled = true;
  bool isDefault = false;           // the default push button
  // A picture: pixels row after row from the top, 4 bytes (R, G, B, A) each.
  int pictureWidth = 0;
  int pictureHeight = 0;
  std::vector<uint8_t> pictureRgba;
};

struct SystemMenuItem {
  int command = 0;   // 0 marks a separator
  std::string text;
};

// An item of the window's menu bar; choosing it delivers `command` like a
// system-menu command.
struct MenuBarItem {
  std::string menu;  // the menu's title ("&Tools")
  int command = 0;
  std::string text;
};

class DataExchange;

class Form {
 public:
  Form(Ui& ui, std::string className, std::string caption);
  virtual ~Form() = default;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& ClassName() const { return className_; }
  const std::string& Caption() const { return caption_; }
  const std::vector<Control>& Controls() const { return controls_; }
  const std::vector<SystemMenuItem>& SystemMenu() const { return systemMenu_; }
  const std::vector<MenuBarItem>& MenuBar() const { return menuBar_; }
  // The control with `id`, or null.
  const Control* Find(int id) const;
  // Shown and enabled: a user can reach it.
  bool Reachable(int id) const;

  // Called once by Ui::RunModal when the form opens. When the Ui keeps form
  // values, the edits, check boxes and radios the user can reach then take
  // the values they had when the form last closed, where those differed from
  // the form's starting values; closing the form keeps them again.
  void Open();
  // User actions, forwarded by a view for reachable controls only.
  void Click(int id);
  void SetText(int id, const std::string& text);
  void SysCommand(int command);
  // Esc or the close box.
  void Cancel() { OnCancel(); }

  bool Closed() const { return closed_; }
  int Result() const { return result_; }
  // The field whose entry was last refused, for the view to give it the
  // focus; kStaticId when none. Reading it clears it.
  int TakeFocusRequest() { return std::exchange(focusRequest_, kStaticId); }

 protected:
  Ui& ui() { return ui_; }
  // Shows Message(outcome, named...) of a core outcome under `title` (empty:
  // the program's name).
  template <typename Outcome, typename... Named>
  void Tell(const std::string& title, Outcome outcome, const Named&... named) {
    ui_.Message(Message(outcome, named...), title);
  }

  Control& AddEdit(int id, std::string label, std::string text = {});
  Control& AddRadio(int id, std::string label, int groupFirstId, std::string groupCaption = {});
  Control& AddCheck(int id, std::string label);
  Control& AddList(int id, std::string label);
  Control& AddStatic(std::string text, int id = kStaticId);
  Control& AddButton(int id, std::string label, std::function<void()> onClick = {});
  Control& AddPicture(int id, std::string label);
  // Adds an action to a radio or check box click, after its state changed.
  void OnClicked(int id, std::function<void()> action);
  void AddSystemMenuItem(int command, std::string text);
  void AddMenuBarItem(std::string menu, int command, std::string text);

  Control& Get(int id);
  void EndDialog(int result);
  // For a form that opens with its starting values every time: nothing of
  // it is kept from one opening to the next.
  void KeepsNoValues() { keepsValues_ = false; }

  // Moves values between the controls and the form's members, in the
  // order DoDataExchange lists them. Reading stops at the first field
  // that does not parse (after its message); fields read before it keep
  // their new values, later ones their old. True when every field was read:
  // an action that gets false ends there, so no value the user did not
  // type is ever acted on.
  bool UpdateData(bool saveAndValidate = true);
  virtual void DoDataExchange(DataExchange& /*dx*/) {}

  virtual void OnInit() {}
  // Default actions of the standard buttons.
  virtual void OnOk();
  virtual void OnCancel() { EndDialog(kResultCancel); }
  virtual void OnSysCommand(int command);

 private:
  friend class DataExchange;
  Control& Add(Control control);
  // The controls whose values are kept, and their values as texts.
  bool Kept(const Control& control) const;
  void RestoreKeptValues();
  void KeepValues();

  Ui& ui_;
  std::string className_;
  std::string caption_;
  std::vector<Control> controls_;
  std::map<int, std::function<void()>> actions_;
  std::vector<SystemMenuItem> systemMenu_;
  std::vector<MenuBarItem> menuBar_;
  bool closed_ = false;
  int result_ = kResultCancel;
  int focusRequest_ = kStaticId;
  bool keepsValues_ = true;
  // Values of the kept controls as the form set them up, before any kept
  // value was restored.
  std::map<int, std::string> startingValues_;
};

// One direction of an exchange. Once a field fails to parse, every later
// call does nothing.
class DataExchange {
 public:
  DataExchange(Form& form, bool saving) : form_(form), saving_(saving) {}

  bool Saving() const { return saving_; }
  bool Failed() const { return failed_; }

  void Text(int id, std::string& value);
  void Int(int id, int& value);
  void Float(int id, float& value);
  void Double(int id, double& value);
  // Index of the checked radio of the group starting at `firstId`, -1 for none.
  void Radio(int firstId, int& value);
  void Check(int id, int& value);

 private:
  void Fail(int id, const char* message);

  Form& form_;
  bool saving_;
  bool failed_ = false;
};

// Field texts of reals, at the precision of their type.
std::string FormatFloatField(float value);
std::string FormatDoubleField(double value);

}  // namespace karvel
