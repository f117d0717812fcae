#include "ui/qt/form_view.h"

#include <map>

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/path.h"

namespace karvel {
namespace {

// Widths that keep a form readable: a field of the X, Y, Z table or any
// short number, and a field or list showing a path.
constexpr int kFieldChars = 10;
constexpr int kWidestFieldChars = 16;
constexpr int kPathChars = 56;
// Lines shown by a list that holds one or two entries.
constexpr int kShortListLines = 2;
// The widest a wrapped note or label grows before it wraps.
constexpr int kNoteChars = 46;

// A heading whose words stand centred over the grid columns it spans, one
// word a column, so "X Y Z" heads the three edit columns of a table.
class ColumnHeads : public QLabel {
 public:
  ColumnHeads(const QString& text, QGridLayout& grid, int row, int firstColumn, QWidget* parent)
      : QLabel(text, parent), grid_(grid), row_(row), firstColumn_(firstColumn) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QStringList words = text().split(' ', Qt::SkipEmptyParts);
    for (int w = 0; w < words.size(); ++w) {
      const QRect column = ColumnBelow(firstColumn_ + w);
      if (!column.isValid()) continue;
      painter.drawText(QRect(column.left() - x(), 0, column.width(), height()), Qt::AlignHCenter | Qt::AlignBottom,
                       words[w]);
    }
  }

 private:
  // Where `column` stands: the first control below the heading that fills
  // that column alone.
  QRect ColumnBelow(int column) const {
    for (int row = row_ + 1; row < grid_.rowCount(); ++row) {
      QLayoutItem* item = grid_.itemAtPosition(row, column);
      if (!item || !item->widget()) continue;
      int r = 0, c = 0, rowSpan = 0, columnSpan = 0;
      grid_.getItemPosition(grid_.indexOf(item->widget()), &r, &c, &rowSpan, &columnSpan);
      if (columnSpan == 1) return item->widget()->geometry();
    }
    return {};
  }

  QGridLayout& grid_;
  int row_;
  int firstColumn_;
};

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  const int widest = label->fontMetrics().averageCharWidth() * kNoteChars;
  // A short text stays on one line; a long one wraps at a readable width.
  label->setMinimumWidth(std::min(widest, label->fontMetrics().horizontalAdvance(text) + 2));
  return label;
}

// The n-th static without ID of the form, hidden ones counted.
const Control* NthNote(const std::vector<Control>& controls, int ordinal) {
  for (const Control& control : controls) {
    if (control.kind == ControlKind::kStatic && control.id == kStaticId && ordinal-- == 0) return &control;
  }
  return nullptr;
}

}  // namespace

FormView::FormView(Form& form, QWidget* parent, const MenuBuilder& menus) : QDialog(parent), form_(form) {
  setWindowTitle(QString::fromStdString(form.Caption()));
  setModal(true);
  Build(menus);
  Refresh();
}

void FormView::Build(const MenuBuilder& menus) {
  const FormLayout* declared = FindFormLayout(form_.ClassName());
  const FormLayout layout = declared ? *declared : StackedLayout(form_.Controls());

  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  for (const LayoutPlace& place : layout.places) Place(place, *grid);
  // The main window's menus come after its controls, so what they add to
  // the window stands below them.
  const bool mainWindowMenus = layout.menuWindow && menus;
  if (mainWindowMenus || !form_.SystemMenu().empty() || !form_.MenuBar().empty()) {
    auto* bar = new QMenuBar(this);
    if (mainWindowMenus) menus(*bar, *this);
    // The form's own menu-bar items, whose commands arrive as system-menu
    // commands do.
    std::map<std::string, QMenu*> formMenus;
    for (const MenuBarItem& item : form_.MenuBar()) {
      QMenu*& menu = formMenus[item.menu];
      if (!menu) menu = bar->addMenu(QString::fromStdString(item.menu));
      const int command = item.command;
      menu->addAction(QString::fromStdString(item.text), this, [this, command] { ForwardSysCommand(command); });
    }
    if (!form_.SystemMenu().empty()) {
      QMenu* help = bar->addMenu(tr("&Help"));
      for (const SystemMenuItem& item : form_.SystemMenu()) {
        if (item.command == 0) continue;  // separators have no place in this menu
        const int command = item.command;
        help->addAction(QString::fromStdString(item.text), this, [this, command] { ForwardSysCommand(command); });
      }
    }
    outer->setMenuBar(bar);
  }
  // Extra height goes below the controls, not between them.
  outer->addStretch(1);
}

void FormView::Place(const LayoutPlace& place, QGridLayout& grid) {
  const std::vector<Control>& controls = form_.Controls();
  switch (place.what) {
    case LayoutPlace::What::kControl: {
      const Control* control = form_.Find(place.id);
      rows_[place.id] = place.row;
      // A number field keeps its width at the left of a wider cell.
      const bool numberField = control && control->kind == ControlKind::kEdit && !place.paths;
      if (control && control->shown)
        grid.addWidget(MakeWidget(*control, place), place.row, place.column, place.rowSpan, place.columnSpan,
                       numberField ? Qt::AlignLeft : Qt::Alignment());
      return;
    }
    case LayoutPlace::What::kLabel: {
      const Control* control = form_.Find(place.id);
      if (!control || !control->shown || control->label.empty()) return;
      grid.addWidget(WrappedLabel(QString::fromStdString(control->label), this), place.row, place.column,
                     place.rowSpan, place.columnSpan);
      return;
    }
    case LayoutPlace::What::kNote: {
      const Control* note = NthNote(controls, place.id);
      if (!note || !note->shown) return;
      const QString text = QString::fromStdString(note->label);
      QLabel* label = place.columnHeads ? new ColumnHeads(text, grid, place.row, place.column, this)
                                        : WrappedLabel(text, this);
      grid.addWidget(label, place.row, place.column, place.rowSpan, place.columnSpan,
                     place.rowSpan > 1 ? Qt::AlignTop : Qt::Alignment());
      return;
    }
    case LayoutPlace::What::kGroup: {
      QGroupBox* box = nullptr;
      QBoxLayout* inner = nullptr;
      for (const Control& control : controls) {
        if (control.groupCaption != place.text || !control.shown) continue;
        if (!box) {
          box = new QGroupBox(QString::fromStdString(place.text), this);
          inner = place.vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box)) : new QHBoxLayout(box);
        }
        inner->addWidget(MakeWidget(control, place));
      }
      if (inner) inner->addStretch(1);  // the choices stand together
      if (box) grid.addWidget(box, place.row, place.column, place.rowSpan, place.columnSpan);
      return;
    }
    case LayoutPlace::What::kButtonRow: {
      auto* row = new QHBoxLayout;
      row->addStretch(1);
      for (int id : place.buttons) {
        const Control* control = form_.Find(id);
        if (control && control->shown) row->addWidget(MakeWidget(*control, place));
      }
      grid.addLayout(row, place.row, 0, 1, -1);
      return;
    }
    case LayoutPlace::What::kStep:
      grid.addWidget(new QLabel(QString::fromStdString(place.text), this), place.row, place.column);
      return;
  }
}

QWidget* FormView::MakeWidget(const Control& control, const LayoutPlace& place) {
  const QString label = QString::fromStdString(control.label);
  const int id = control.id;
  const bool holdsPaths = place.what == LayoutPlace::What::kControl && place.paths;
  if (holdsPaths) paths_.insert(id);
  switch (control.kind) {
    case ControlKind::kEdit: {
      auto* edit = new QLineEdit(this);
      const int charWidth = edit->fontMetrics().averageCharWidth();
      edit->setMinimumWidth(charWidth * (holdsPaths ? kPathChars : kFieldChars));
      // Number fields keep one width, so the columns of a table line up.
      if (!holdsPaths) edit->setMaximumWidth(charWidth * kWidestFieldChars);
      edit->setReadOnly(place.readOnly);
      edits_[id] = edit;
      return edit;
    }
    case ControlKind::kRadio:
    case ControlKind::kCheck: {
      QAbstractButton* button = control.kind == ControlKind::kRadio
                                    ? static_cast<QAbstractButton*>(new QRadioButton(label, this))
                                    : new QCheckBox(label, this);
      // The model keeps the checked state; the widget only forwards clicks.
      if (auto* radio = qobject_cast<QRadioButton*>(button)) radio->setAutoExclusive(false);
      connect(button, &QAbstractButton::clicked, this, [this, id] { ForwardClick(id); });
      buttons_[id] = button;
      return button;
    }
    case ControlKind::kList: {
      auto* list = new QListWidget(this);
      if (holdsPaths) {
        // The end of a path (the file name and any marker after it) stays
        // visible; the whole path is the entry's tooltip.
        list->setTextElideMode(Qt::ElideMiddle);
        list->setMinimumWidth(list->fontMetrics().averageCharWidth() * kPathChars);
      }
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      if (place.rowSpan == 1) {
        const int frame = 2 * list->frameWidth();
        list->setFixedHeight(list->fontMetrics().lineSpacing() * kShortListLines + frame + 4);
      }
      lists_[id] = list;
      return list;
    }
    case ControlKind::kStatic: {
      QLabel* text = WrappedLabel(label, this);
      labels_[id] = text;
      return text;
    }
    case ControlKind::kPicture: {
      auto* picture = new QLabel(this);
      picture->setAlignment(Qt::AlignCenter);
      pictures_[id] = picture;
      return picture;
    }
    case ControlKind::kButton: {
      auto* button = new QPushButton(label, this);
      button->setDefault(control.isDefault);
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this, [this, id] { ForwardClick(id); });
      buttons_[id] = button;
      return button;
    }
  }
  return new QWidget(this);
}

void FormView::Refresh() {
  for (const Control& control : form_.Controls()) {
    if (!control.shown) continue;
    const bool holdsPaths = paths_.contains(control.id);
    if (auto edit = edits_.find(control.id); edit != edits_.end()) {
      if (edit->second->text().toStdString() != control.text) edit->second->setText(QString::fromStdString(control.text));
      edit->second->setEnabled(control.enabled);
      if (holdsPaths) edit->second->setToolTip(edit->second->text());
    }
    if (auto button = buttons_.find(control.id); button != buttons_.end()) {
      button->second->setEnabled(control.enabled);
      if (button->second->isCheckable()) button->second->setChecked(control.checked);
    }
    if (auto list = lists_.find(control.id); list != lists_.end()) {
      list->second->clear();
      for (const std::string& item : control.items) {
        auto* entry = new QListWidgetItem(QString::fromStdString(item), list->second);
        if (holdsPaths) entry->setToolTip(entry->text());
      }
      list->second->setEnabled(control.enabled);
    }
    if (auto text = labels_.find(control.id); text != labels_.end()) {
      text->second->setText(QString::fromStdString(control.label));
    }
    const std::size_t pixels = static_cast<std::size_t>(control.pictureWidth) * static_cast<std::size_t>(control.pictureHeight);
    // A picture is converted for the screen only when its pixels changed: forms
    // refresh after every edit and click, and most leave their picture alone.
    if (auto picture = pictures_.find(control.id); picture != pictures_.end() &&
                                                   control.pictureRgba.size() == pixels * 4 &&
                                                   shownPictures_[control.id] != control.pictureRgba) {
      shownPictures_[control.id] = control.pictureRgba;
      const QImage image(control.pictureRgba.data(), control.pictureWidth, control.pictureHeight, control.pictureWidth * 4,
                         QImage::Format_RGBA8888);
      picture->second->setPixmap(QPixmap::fromImage(image.copy()));
    }
  }
  // A refused entry: the user corrects it where it was typed.
  const int focus = form_.TakeFocusRequest();
  if (auto edit = edits_.find(focus); edit != edits_.end()) {
    edit->second->setFocus(Qt::OtherFocusReason);
    edit->second->selectAll();
  }
}

void FormView::TakeEdits() {
  for (const auto& [id, edit] : edits_) {
    if (form_.Reachable(id)) form_.SetText(id, edit->text().toStdString());
  }
}

QString FormView::PickerFolder() const {
  // The first entry of a list, or an edit's text, as a native folder.
  const auto folderOf = [this](int id) -> QString {
    const Control* control = form_.Find(id);
    if (!control) return {};
    const std::string& path = control->kind == ControlKind::kList
                                  ? (control->items.empty() ? std::string() : control->items.front())
                                  : control->text;
    if (path.empty()) return {};
    const QFileInfo info(QString::fromStdString(ResolvePath(path)));
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
  };
  const auto pressedRow = rows_.find(lastPressed_);
  if (pressedRow != rows_.end()) {
    for (int id : paths_) {
      auto row = rows_.find(id);
      if (row != rows_.end() && row->second == pressedRow->second && !folderOf(id).isEmpty()) return folderOf(id);
    }
  }
  for (int id : paths_) {
    if (!folderOf(id).isEmpty() && QFileInfo(folderOf(id)).isDir()) return folderOf(id);
  }
  return {};
}

void FormView::ForwardClick(int id) {
  lastPressed_ = id;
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
  // What was typed is the form's to keep, even when it is closed unsubmitted.
  TakeEdits();
  form_.Cancel();
  Refresh();
  CloseIfDone();
}

void FormView::CloseIfDone() {
  if (form_.Closed()) done(form_.Result());
}

}  // namespace karvel
