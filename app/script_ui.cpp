/*
 * Acts as the user of the program's forms: script commands go in and transcript lines come out.
 * RunModal reads commands from one reader shared by all open forms and passes each to Execute,
 * which applies it to the form being run. An open command enters RunModal again, so the inner form
 * takes the following commands until it closes. Answers for pickers and message boxes must be
 * queued before the program asks, and are used in the order given. Finish belongs after the
 * program's end, when leftovers can be told from answers still to be used.
 */
#include "app/script_ui.h"

#include "ui/forms/form.h"
#include "ui/forms/form_registry.h"

namespace karvel {

ScriptUi::ScriptUi(std::string displayName, std::istream& script, std::FILE* transcript, AppState& state)
    : Ui(std::move(displayName)), reader_(script), out_(transcript), state_(state) {}

void ScriptUi::Print(const std::string& line) {
  std::fputs(line.c_str(), out_);
  std::fputc('\n', out_);
  // Flushed line by line, so the transcript is out up to the last event even if the process dies
  // in the next one.
  std::fflush(out_);
}

MessageAnswer ScriptUi::ShowMessage(const std::string& text, const std::string& title,
                                    MessageButtons buttons) {
  MessageAnswer answer = MessageAnswer::kOk;
  // Only an OK/Cancel box uses up a reply; a plain OK box leaves the queue for a later question.
  // With no reply queued the answer is OK, whereas the pickers throw.
  if (buttons == MessageButtons::kOkCancel && !replies_.empty()) {
    answer = replies_.front().answer;
    replies_.pop_front();
  }
  Print("MESSAGE " + QuoteForTranscript(title) + " " + QuoteForTranscript(text) + " " +
        (buttons == MessageButtons::kOk ? "OK" : "OKCANCEL") + " -> " +
        (answer == MessageAnswer::kOk ? "OK" : "CANCEL"));
  return answer;
}

std::vector<std::string> ScriptUi::PickFiles() {
  if (files_.empty()) throw ScriptError(lastLine_, "no answer queued for the file picker");
  std::vector<std::string> paths = std::move(files_.front().answer);
  files_.pop_front();
  Print("FILES " + std::to_string(paths.size()));
  return paths;
}

std::optional<std::string> ScriptUi::PickFolder(const FolderRequest&) {
  if (folders_.empty()) throw ScriptError(lastLine_, "no answer queued for the folder picker");
  // An empty optional is a queued answer too: it stands for cancelling the picker, unlike an empty
  // queue.
  std::optional<std::string> folder = std::move(folders_.front().answer);
  folders_.pop_front();
  Print(folder ? "FOLDER " + QuoteForTranscript(*folder) : "FOLDER CANCEL");
  return folder;
}

int ScriptUi::RunModal(Form& form) {
  // Printed before Open, so whatever the form shows while opening follows its OPEN line.
  Print("OPEN " + form.ClassName() + " " + QuoteForTranscript(form.Caption()));
  form.Open();
  while (!form.Closed()) {
    std::optional<ScriptCommand> command = reader_.Next();
    if (!command) {
      form.Cancel();  // the script ran out: close as by Esc
      break;
    }
    // Set before Execute, because a picker may be called from inside it. After a nested form this
    // stays at that form's last command.
    lastLine_ = command->line;
    Execute(*command, form);
  }
  const bool closed = form.Closed();
  // Leaving the loop at the script's end does not depend on Cancel having closed the form; one
  // still open counts as cancelled.
  const int result = closed ? form.Result() : kResultCancel;
  Print("CLOSE " + form.ClassName() + " " + (result == kResultCancel ? "CANCEL" : std::to_string(result)));
  return result;
}

// The exception passes through every RunModal in progress, so their CLOSE lines are not printed.
void ScriptUi::ExitProcess(int status) { throw ScriptProcessExit{status}; }

void ScriptUi::RunEmptyLoop() {
  // No form is open, so any further command has nothing to act on.
  if (std::optional<ScriptCommand> command = reader_.Next()) {
    throw ScriptError(command->line, "no form is open");
  }
}

void ScriptUi::Finish() {
  if (std::optional<ScriptCommand> command = reader_.Next()) {
    throw ScriptError(command->line, "the program has ended");
  }
  if (!files_.empty()) throw ScriptError(files_.front().line, "file picker answer never used");
  if (!folders_.empty()) throw ScriptError(folders_.front().line, "folder picker answer never used");
  if (!replies_.empty()) throw ScriptError(replies_.front().line, "reply never used");
}

void ScriptUi::PrintExit(int status) { Print("EXIT " + std::to_string(status)); }

// An ID returned from here is known to exist in `top`, so Execute uses the result of Find without
// a null test.
int ScriptUi::ReachableControl(const ScriptCommand& command, const std::string& idText, const Form& top) {
  int id = 0;
  if (!ParseIntField(idText, id)) throw ScriptError(command.line, "bad control ID \"" + idText + "\"");
  const Control* control = top.Find(id);
  const std::string name = "control " + idText + " of " + top.ClassName();
  if (!control) throw ScriptError(command.line, "no " + name);
  if (!control->shown) throw ScriptError(command.line, name + " is hidden");
  if (!control->enabled) throw ScriptError(command.line, name + " is disabled");
  return id;
}

void ScriptUi::Execute(const ScriptCommand& command, Form& top) {
  const std::vector<std::string>& values = command.values;
  switch (command.kind) {
    case ScriptVerb::kClick: {
      const int id = ReachableControl(command, values[0], top);
      const ControlKind kind = top.Find(id)->kind;
      if (kind != ControlKind::kButton && kind != ControlKind::kRadio && kind != ControlKind::kCheck) {
        throw ScriptError(command.line, "control " + values[0] + " cannot be clicked");
      }
      top.Click(id);
      break;
    }
    case ScriptVerb::kSet: {
      const int id = ReachableControl(command, values[0], top);
      if (top.Find(id)->kind != ControlKind::kEdit) {
        throw ScriptError(command.line, "control " + values[0] + " is not an edit field");
      }
      top.SetText(id, values[1]);
      break;
    }
    // All the values together answer one picker call; a second call needs a files command of its
    // own.
    case ScriptVerb::kFiles: files_.push_back({command.line, values}); break;
    case ScriptVerb::kFolder:
      folders_.push_back({command.line, values.empty() ? std::nullopt : std::optional(values[0])});
      break;
    case ScriptVerb::kReply:
      // Compared exactly, so "ok" is refused.
      if (values[0] != "OK" && values[0] != "Cancel") {
        throw ScriptError(command.line, "reply must be OK or Cancel");
      }
      replies_.push_back({command.line, values[0] == "OK" ? MessageAnswer::kOk : MessageAnswer::kCancel});
      break;
    case ScriptVerb::kSysCommand: {
      int number = 0;
      if (!ParseIntField(values[0], number)) throw ScriptError(command.line, "bad system command");
      top.SysCommand(number);
      break;
    }
    case ScriptVerb::kOpen: {
      std::unique_ptr<Form> form = CreateForm(values[0], *this, state_);
      if (!form) throw ScriptError(command.line, "no form class " + values[0]);
      // The form lives only for this case, and its result shows only in the CLOSE line.
      RunModal(*form);
      break;
    }
    case ScriptVerb::kClose: top.Cancel(); break;
    case ScriptVerb::kDump: Dump(top); break;
  }
}

void ScriptUi::Dump(const Form& form) {
  std::string line, value;
  for (const Control& control : form.Controls()) {
    // The string is reused, and statics, buttons and empty pictures add nothing, so they would
    // otherwise show the previous control's value.
    value.clear();
    switch (control.kind) {
      case ControlKind::kEdit: value = control.text; break;
      case ControlKind::kRadio:
      case ControlKind::kCheck: value += control.checked ? '1' : '0'; break;
      case ControlKind::kList:
        for (size_t i = 0; i < control.items.size(); ++i) {
          if (i) value += '\n';
          value += control.items[i];
        }
        break;
      case ControlKind::kPicture:  // its size, when it shows a picture
        if (!control.pictureRgba.empty()) {
          value = std::to_string(control.pictureWidth) + "x" + std::to_string(control.pictureHeight);
        }
        break;
      case ControlKind::kStatic:
      case ControlKind::kButton: break;
    }
    line = "CONTROL ";
    line += std::to_string(control.id);
    line += ' ';
    line += ControlKindName(control.kind);
    line += control.shown ? " shown " : " hidden ";
    line += control.enabled ? "enabled " : "disabled ";
    AppendQuoted(line, control.label);
    line += " = ";
    AppendQuoted(line, value);
    Print(line);
  }
}

}  // namespace karvel
