#include "ui/qt/form_view.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace karvel {

FormView::FormView(Form& form, QWidget* parent) : QDialog(parent), form_(form) {
  setWindowTitle(QString::fromStdString(form.Caption()));
  setModal(true);
  Build();
  Refresh();
}

void FormView::Build() {
  auto* layout = new QVBoxLayout(this);
  if (!form_.SystemMenu().empty() || !form_.MenuBar().empty()) {
    auto* bar = new QMenuBar(this);
    std::map<std::string, QMenu*> menus;
    for (const MenuBarItem& item : form_.MenuBar()) {
      QMenu*& menu = menus[item.menu];
      if (!menu) menu = bar->addMenu(QString::fromStdString(item.menu));
      const int command = item.command;
      menu->addAction(QString::fromStdString(item.text), this, [this, command] { ForwardSysCommand(command); });
    }
    QMenu* help = form_.SystemMenu().empty() ? nullptr : bar->addMenu(tr("&Help"));
    for (const SystemMenuItem& item : form_.SystemMenu()) {
      if (item.command == 0) continue;  // separators have no place in this menu
      const int command = item.command;
      help->addAction(QString::fromStdString(item.text), this, [this, command] { ForwardSysCommand(command); });
    }
    layout->setMenuBar(bar);
  }

  // The buttons closing the list of controls share one row at the bottom;
  // every other button stands on a line of its own, as in a menu.
  const std::vector<Control>& controls = form_.Controls();
  size_t closingButtons = controls.size();
  while (closingButtons > 0 && controls[closingButtons - 1].kind == ControlKind::kButton) --closingButtons;

  QHBoxLayout* buttonRow = nullptr;
  std::map<std::string, QVBoxLayout*> groups;  // group boxes by caption
  for (size_t index = 0; index < controls.size(); ++index) {
    const Control& control = controls[index];
    if (!control.shown) continue;
    const QString label = QString::fromStdString(control.label);
    if (control.kind != ControlKind::kButton || index < closingButtons) buttonRow = nullptr;
    QVBoxLayout* target = layout;
    if (!control.groupCaption.empty()) {
      QVBoxLayout*& group = groups[control.groupCaption];
      if (!group) {
        auto* box = new QGroupBox(QString::fromStdString(control.groupCaption), this);
        group = new QVBoxLayout(box);
        layout->addWidget(box);
      }
      target = group;
    }
    switch (control.kind) {
      case ControlKind::kEdit: {
        auto* row = new QHBoxLayout;
        if (!control.label.empty()) row->addWidget(new QLabel(label, this));
        auto* edit = new QLineEdit(this);
        edits_[control.id] = edit;
        row->addWidget(edit);
        target->addLayout(row);
        break;
      }
      case ControlKind::kRadio:
      case ControlKind::kCheck: {
        QAbstractButton* button = control.kind == ControlKind::kRadio
                                      ? static_cast<QAbstractButton*>(new QRadioButton(label, this))
                                      : new QCheckBox(label, this);
        // The model keeps the checked state; the widget only forwards clicks.
        if (auto* radio = qobject_cast<QRadioButton*>(button)) radio->setAutoExclusive(false);
        const int id = control.id;
        connect(button, &QAbstractButton::clicked, this, [this, id] { ForwardClick(id); });
        buttons_[id] = button;
        target->addWidget(button);
        break;
      }
      case ControlKind::kList: {
        if (!control.label.empty()) target->addWidget(new QLabel(label, this));
        auto* list = new QListWidget(this);
        lists_[control.id] = list;
        target->addWidget(list);
        break;
      }
      case ControlKind::kStatic: {
        auto* text = new QLabel(label, this);
        text->setWordWrap(true);
        if (control.id != kStaticId) labels_[control.id] = text;
        target->addWidget(text);
        break;
      }
      case ControlKind::kButton: {
        if (!buttonRow) {
          buttonRow = new QHBoxLayout;
          target->addLayout(buttonRow);
        }
        auto* button = new QPushButton(label, this);
        button->setDefault(control.isDefault);
        button->setAutoDefault(false);
        const int id = control.id;
        connect(button, &QPushButton::clicked, this, [this, id] { ForwardClick(id); });
        buttons_[id] = button;
        buttonRow->addWidget(button);
        if (index < closingButtons) buttonRow = nullptr;
        break;
      }
    }
  }
}

void FormView::Refresh() {
  for (const Control& control : form_.Controls()) {
    if (!control.shown) continue;
    if (auto edit = edits_.find(control.id); edit != edits_.end()) {
      if (edit->second->text().toStdString() != control.text) edit->second->setText(QString::fromStdString(control.text));
      edit->second->setEnabled(control.enabled);
    }
    if (auto button = buttons_.find(control.id); button != buttons_.end()) {
      button->second->setEnabled(control.enabled);
      if (button->second->isCheckable()) button->second->setChecked(control.checked);
    }
    if (auto list = lists_.find(control.id); list != lists_.end()) {
      list->second->clear();
      for (const std::string& item : control.items) list->second->addItem(QString::fromStdString(item));
      list->second->setEnabled(control.enabled);
    }
    if (auto text = labels_.find(control.id); text != labels_.end()) {
      text->second->setText(QString::fromStdString(control.label));
    }
  }
}

void FormView::TakeEdits() {
  for (const auto& [id, edit] : edits_) {
    if (form_.Reachable(id)) form_.SetText(id, edit->text().toStdString());
  }
}

void FormView::ForwardClick(int id) {
  TakeEdits();
  if (form_.Reachable(id)) form_.Click(id);
  Refresh();
  CloseIfDone();
}

void FormView::ForwardSysCommand(int command) {
  TakeEdits();
  form_.SysCommand(command);
  Refresh();
  CloseIfDone();
}

void FormView::reject() {
  form_.Cancel();
  Refresh();
  CloseIfDone();
}

void FormView::CloseIfDone() {
  if (form_.Closed()) done(form_.Result());
}

}  // namespace karvel
