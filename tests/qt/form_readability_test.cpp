// Every form at its default size stays readable: it fits a 1366 x 768
// screen, no shown control's text is cut off, and no two shown controls
// overlap. Runs on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>

#include "qt/qt_app.h"
#include "support/fake_ui.h"
#include "ui/forms/form_registry.h"
#include "ui/forms/help_dlg.h"
#include "ui/qt/form_view.h"

namespace karvel {
namespace {

using test::App;

constexpr QSize kSmallScreen(1366, 768);
// Room the window manager takes for the title bar and the task bar.
constexpr int kWindowChrome = 80;

// Why the text of `widget` does not show in full, or empty.
QString Clipped(const QWidget& widget) {
  const QFontMetrics metrics = widget.fontMetrics();
  if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
    const QRect room = label->contentsRect();
    if (label->wordWrap()) {
      const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label->text());
      if (needed.height() > room.height() || needed.width() > room.width()) return "wrapped label too small";
    } else if (metrics.horizontalAdvance(label->text()) > room.width() || metrics.height() > room.height()) {
      return "label too small";
    }
  } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
    if (button->sizeHint().width() > button->width() || button->sizeHint().height() > button->height())
      return "button narrower than its text";
  } else if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) {
    if (metrics.horizontalAdvance(box->title()) > box->width()) return "group caption wider than its box";
  } else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
    // Paths scroll within their field and carry their whole text as a tooltip.
    if (edit->toolTip().isEmpty() && metrics.horizontalAdvance(edit->text()) > edit->contentsRect().width() - 8)
      return "field narrower than its text";
  } else if (const auto* list = qobject_cast<const QListWidget*>(&widget)) {
    for (int i = 0; i < list->count(); ++i) {
      const QListWidgetItem* item = list->item(i);
      if (item->toolTip().isEmpty() && list->textElideMode() != Qt::ElideMiddle &&
          metrics.horizontalAdvance(item->text()) > list->viewport()->width())
        return "list entry cut off";
    }
  }
  return {};
}

// The shown controls of the view: everything the user reads or clicks.
QList<QWidget*> ShownControls(QWidget& view) {
  QList<QWidget*> controls;
  for (QWidget* widget : view.findChildren<QWidget*>()) {
    if (!widget->isVisible()) continue;
    if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) || qobject_cast<QGroupBox*>(widget) ||
        qobject_cast<QLineEdit*>(widget) || qobject_cast<QListWidget*>(widget))
      controls << widget;
  }
  return controls;
}

void ExpectReadable(QWidget& view, const std::string& name) {
  view.show();
  QApplication::processEvents();
  EXPECT_LE(view.width(), kSmallScreen.width()) << name;
  EXPECT_LE(view.height(), kSmallScreen.height() - kWindowChrome) << name;
  const QList<QWidget*> controls = ShownControls(view);
  for (QWidget* control : controls) {
    const QString why = Clipped(*control);
    EXPECT_TRUE(why.isEmpty()) << name << ": " << why.toStdString() << " \"" << control->property("text").toString().toStdString() << "\"";
  }
  for (int a = 0; a < controls.size(); ++a) {
    for (int b = a + 1; b < controls.size(); ++b) {
      // A group box holds its radios; a list holds its own scroll parts.
      if (controls[a]->isAncestorOf(controls[b]) || controls[b]->isAncestorOf(controls[a])) continue;
      const QRect first(controls[a]->mapTo(&view, QPoint()), controls[a]->size());
      const QRect second(controls[b]->mapTo(&view, QPoint()), controls[b]->size());
      EXPECT_FALSE(first.intersects(second))
          << name << ": \"" << controls[a]->property("text").toString().toStdString() << "\" overlaps \""
          << controls[b]->property("text").toString().toStdString() << "\"";
    }
  }
}

TEST(FormReadability, EveryRegisteredFormFitsASmallScreenWithNothingClippedOrOverlapping) {
  App();
  for (const std::string& className : FormClassNames()) {
    test::FakeUi ui;
    AppState state;
    std::unique_ptr<Form> form = CreateForm(className, ui, state);
    form->Open();
    FormView view(*form);
    ExpectReadable(view, className);
  }
}

TEST(FormReadability, HelpFormsAreReadable) {
  App();
  for (int helpId : {104, 148, 149, 150, 151, 152, 153, 154, 155, 156}) {
    test::FakeUi ui;
    CHelpDlg help(ui, static_cast<HelpPage>(helpId));
    FormView view(help);
    ExpectReadable(view, "help " + std::to_string(helpId));
  }
}

// Long paths, the reversal markers of Align Profiles and the two picked
// files of Convert and Rename stay told apart: the end of each entry shows.
TEST(FormReadability, PathListsKeepTheEndOfLongPathsAndTheirWholeTextAsTooltip) {
  App();
  test::FakeUi ui;
  AppState state;
  std::unique_ptr<Form> form = CreateForm("CRenameConvertDlg", ui, state);
  const std::string folder = "/home/surveyor/projects/2026/field-season/site-with-a-long-name/raw-data/unit-copy/";
  ui.fileAnswers = {{folder + "FILE____001.DZT"}, {folder + "FILE____014.DZT"}};
  form->Open();
  FormView view(*form);
  view.show();
  for (QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
    if (button->text() == "Select First File" || button->text() == "Select Last File") button->click();
  }
  QApplication::processEvents();
  QStringList shown;
  for (QListWidget* list : view.findChildren<QListWidget*>()) {
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->textElideMode(), Qt::ElideMiddle);
    EXPECT_EQ(list->item(0)->toolTip(), list->item(0)->text());
    const QFontMetrics metrics = list->fontMetrics();
    shown << metrics.elidedText(list->item(0)->text(), Qt::ElideMiddle, list->viewport()->width());
  }
  ASSERT_EQ(shown.size(), 2);
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_TRUE(shown[0].endsWith("001.DZT")) << shown[0].toStdString();
}

}  // namespace
}  // namespace karvel
