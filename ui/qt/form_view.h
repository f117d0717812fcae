// A Qt dialog rendering one form model: its caption, its shown controls with
// their labels and texts, and its system-menu items as a "Help" menu. User
// actions are forwarded to the model; the dialog then shows the model again.
#pragma once

#include <QDialog>
#include <map>

#include "ui/forms/form.h"

class QAbstractButton;
class QLineEdit;
class QListWidget;
class QLabel;

namespace karvel {

class FormView : public QDialog {
  Q_OBJECT

 public:
  explicit FormView(Form& form, QWidget* parent = nullptr);

  // Shows the model's current state in the widgets.
  void Refresh();

 public slots:
  void reject() override;  // Esc and the close box

 private:
  void Build();
  void ForwardClick(int id);
  void ForwardSysCommand(int command);
  // Copies the texts typed by the user into the model.
  void TakeEdits();
  void CloseIfDone();

  Form& form_;
  std::map<int, QLineEdit*> edits_;
  std::map<int, QAbstractButton*> buttons_;  // push buttons, radios and check boxes
  std::map<int, QListWidget*> lists_;
  std::map<int, QLabel*> labels_;  // labels of addressed statics
};

}  // namespace karvel
