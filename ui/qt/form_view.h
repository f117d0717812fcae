// A Qt dialog rendering one form model: its caption, its shown controls with
// their labels and texts placed on the form's declared grid (FormLayout),
// and its system-menu items as a "Help" menu. User actions are forwarded to
// the model; the dialog then shows the model again.
#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "ui/forms/form.h"
#include "ui/qt/form_layout.h"

class QAbstractButton;
class QGridLayout;
class QLineEdit;
class QListWidget;
class QLabel;
class QMenuBar;

namespace karvel {

class FormView;

// Adds the menus of the main window (those before "Help") to its menu bar,
// and what the main window shows below its controls to its layout.
using MenuBuilder = std::function<void(QMenuBar& bar, FormView& view)>;

class FormView : public QDialog {
  Q_OBJECT

 public:
  // `menus` is used when the form's layout makes it the main window.
  explicit FormView(Form& form, QWidget* parent = nullptr, const MenuBuilder& menus = {});

  // Shows the model's current state in the widgets.
  void Refresh();
  // A click on control `id` as if its button were pressed (for menu items).
  void Press(int id) { ForwardClick(id); }
  // The folder a picker opened from this form starts in: that of the path
  // field beside the button last pressed, else of any path field the form
  // shows; a native path, empty when there is none.
  QString PickerFolder() const;

 public slots:
  void reject() override;  // Esc and the close box

 private:
  void Build(const MenuBuilder& menus);
  void Place(const LayoutPlace& place, QGridLayout& grid);
  // The widget of a control, registered for Refresh and user actions.
  QWidget* MakeWidget(const Control& control, const LayoutPlace& place);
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
  std::map<int, QLabel*> pictures_;
  std::map<int, std::vector<uint8_t>> shownPictures_;  // the pixels each picture shows
  std::set<int> paths_;            // edits and lists holding paths
  std::map<int, int> rows_;        // grid row of each placed control
  int lastPressed_ = kStaticId;
};

}  // namespace karvel
