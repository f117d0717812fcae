// The Qt views render the form models: caption, labels and texts exactly,
// hidden controls left out. Runs on the offscreen platform.
#include "ui/qt/form_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

#include "qt/qt_app.h"
#include "support/fake_ui.h"
#include "ui/forms/form_registry.h"

namespace karvel {
namespace {

using test::App;

// Every text the view shows: labels, buttons, edits.
QStringList VisibleTexts(const QWidget& view) {
  // findChildren walks the whole widget tree and ignores visibility. A control that was built and
  // then merely hidden would still be collected, so the absence checks in these tests ask that no
  // label, button or edit carries the hidden text at all.
  QStringList texts;
  for (const QLabel* label : view.findChildren<QLabel*>()) texts << label->text();
  // Push buttons, check boxes and radio buttons all derive from QAbstractButton, so one search
  // finds them.
  for (const QAbstractButton* button : view.findChildren<QAbstractButton*>()) texts << button->text();
  // An edit contributes its content, not a caption, which is how a value such as "c:\\GPR_working"
  // can stand among the expected texts.
  for (const QLineEdit* edit : view.findChildren<QLineEdit*>()) texts << edit->text();
  return texts;
}

// One form and what its view must say. The lists hold whole texts: QStringList::contains compares
// complete strings, so "Help" does not match "Help ".
struct ViewCase {
  const char* className;
  const char* caption;
  std::vector<const char*> shown;
  std::vector<const char*> hidden;
};

class FormViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(FormViewTest, RendersCaptionAndLabelsWithoutHiddenControls) {
  // Qt needs the QApplication before the first widget is constructed, so this comes ahead of the
  // view. Later calls get the same object.
  App();
  const ViewCase& c = GetParam();
  test::FakeUi ui;
  AppState state;
  // Locals are destroyed in reverse order, so the view goes before the form it was built on, and
  // the form before the ui and state it was given.
  std::unique_ptr<Form> form = CreateForm(c.className, ui, state);
  // A null form ends the case here, before it is dereferenced.
  ASSERT_NE(form, nullptr) << c.className;
  // The form is opened before the view is built, so the view is constructed from a form that is
  // already open.
  form->Open();
  FormView view(*form);
  view.show();
  EXPECT_EQ(view.windowTitle().toStdString(), c.caption);
  const QStringList texts = VisibleTexts(view);
  // EXPECT rather than ASSERT, so one run reports each wrong text of the form by name.
  for (const char* text : c.shown) EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
  for (const char* text : c.hidden) EXPECT_FALSE(texts.contains(QString::fromUtf8(text))) << text;
  // Grabbing makes the widgets paint themselves into a picture. The width bound catches a layout
  // that has collapsed to almost nothing.
  const QImage image = view.grab().toImage();
  EXPECT_FALSE(image.isNull());
  EXPECT_GT(image.width(), 100);
}

// Spacing is part of the expectation, including the doubled spaces inside sentences and the
// trailing space of "Help ". An empty caption expects an empty window title, and an empty hidden
// list simply skips its loop.
INSTANTIATE_TEST_SUITE_P(
    Forms, FormViewTest,
    ::testing::Values(
        ViewCase{"CMainMenuDlg",
                 "Delvan",
                 {"Convert and Rename", "Align Profiles", "Tomogrid", "Help about this page", "Quit",
                  "If using data directly off of the GPR device start with Convert and Rename.  Otherwise, if file "
                  "names have already been converted start with Align Profiles."},
                 {"INPUT PARAMETERS",
                  "If MRK , DZT and XYZ files are already in the intended output (or working) directory, you can  "
                  "by-pass Align Profiles by running               INPUT PARAMETERS."}},
        ViewCase{"CCreditsDlg", "", {"Version 1.7.6   May 26, 2010", "Continue", "Quit"}, {}},
        ViewCase{"CAboutDlg", "About Karvel", {"Karvel Version 1.7.7", "OK"}, {}},
        ViewCase{"CInputParametersDlg",
                 "Input Parameters",
                 {"Output Directory:(e.g. c:\\temp\\outfiles)", "File information:", "Root:",
                  "File range: first,last", "Unit marker (meters):", "Profile separation (meters):",
                  "The minimum value in profiling direction is: ", "The maximum value in profiling direction  is:",
                  "x-profiling", "y-profiling", "Run", "Return", "Help ", "c:\\GPR_working"},
                 {"yes", "no", "Input", "read from c:\\GPR_Input\\GPR_Input.txt"}},
        ViewCase{"CAlignProfilesDlg",
                 "Align Profiles and Setup",
                 {"Select Output Directory", "Browse", "Output Directory:", "C:\\GPR_working\\", "Even", "Odd",
                  "All", "None", "Select Files or First File", "Submit end file #", "Start file number",
                  "End file number", "Run", "Reset", "Help", "Return"},
                 {"# of cycles", "Current cycle", "yes", "no"}},
        ViewCase{"CRenameConvertDlg",
                 "Rename Files and Convert to SIR-2000 Data",
                 {"Select First File", "Select Last File", "Select Output Directory", "C:\\GPR_Data\\",
                  "Note: Any files that have the same number in the output directory will be rewritten!",
                  "Rename and Convert", "Just Rename", "Help", "Return"},
                 {"Start file number", "End file number", "Even", "Odd"}}));

// The expectations come from the form model itself, so a class added to FormClassNames is checked
// without a new entry here.
TEST(FormView, RendersEveryFormWithItsCaptionAndShownControls) {
  App();
  for (const std::string& className : FormClassNames()) {
    test::FakeUi ui;
    AppState state;
    std::unique_ptr<Form> form = CreateForm(className, ui, state);
    form->Open();
    FormView view(*form);
    view.show();
    EXPECT_EQ(view.windowTitle().toStdString(), form->Caption()) << className;
    const QStringList texts = VisibleTexts(view);
    for (const Control& control : form->Controls()) {
      // Lists are left out, and so are controls with an empty label, because an empty string would
      // match any blank label or edit and prove nothing.
      const bool drawnAsText = control.kind != ControlKind::kList && !control.label.empty();
      if (!drawnAsText) continue;
      // The equality checks both directions: a shown control must have its label among the texts
      // and a hidden one must not. As matching is by text alone, a form whose hidden control
      // shares its label with a shown one would fail here.
      EXPECT_EQ(texts.contains(QString::fromStdString(control.label)), control.shown)
          << className << " control " << control.id << " \"" << control.label << "\"";
    }
    EXPECT_FALSE(view.grab().toImage().isNull()) << className;
  }
}

TEST(FormView, MainMenuOffersNavigationFromPositionsInToolsAndAboutInHelp) {
  App();
  test::FakeUi ui;
  AppState state;
  std::unique_ptr<Form> form = CreateForm("CMainMenuDlg", ui, state);
  form->Open();
  FormView view(*form);
  const QMenuBar* bar = view.findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  // Menu titles, each followed by its items, in menu-bar order.
  QStringList items;
  // A menu bar holds one action per menu, and the action's menu() leads to the items.
  for (const QAction* menu : bar->actions()) {
    items << menu->text();
    for (const QAction* item : menu->menu()->actions()) items << item->text();
  }
  // The whole list is compared, so an extra, missing or reordered entry fails. The ampersands mark
  // the keyboard mnemonics and are part of text().
  EXPECT_EQ(items, (QStringList{"&Tools", "Navigation from Positions...", "&Help", "&About Karvel..."}));
}

TEST(FormView, ForwardsClicksAndClosesWithTheModel) {
  App();
  test::FakeUi ui;
  AppState state;
  std::unique_ptr<Form> form = CreateForm("CAboutDlg", ui, state);
  form->Open();
  FormView view(*form);
  // click() emits the signal at once, even though this view is never shown. By the end of the loop
  // the model has closed, and the view must have finished with the same result code.
  for (QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
    if (button->text() == "OK") button->click();
  }
  EXPECT_TRUE(form->Closed());
  EXPECT_EQ(form->Result(), kIdOk);
  EXPECT_EQ(view.result(), kIdOk);
}

// A form whose picture a test paints in one colour.
class PictureForm : public Form {
 public:
  static constexpr int kPictureId = 100;
  explicit PictureForm(Ui& ui) : Form(ui, "CPictureForm", "Picture") { AddPicture(kPictureId, "Picture"); }
  // Changes the model only; a view shows the new colour after its Refresh. The bytes must number
  // width x height x 4, here 2 x 1 x 4 = 8.
  void Paint(uint8_t red) {
    Control& picture = Get(kPictureId);
    picture.pictureWidth = 2;
    picture.pictureHeight = 1;
    picture.pictureRgba = {red, 0, 0, 255, red, 0, 0, 255};
  }
};

TEST(FormView, PictureFollowsTheModelAcrossRefreshes) {
  App();
  test::FakeUi ui;
  PictureForm form(ui);
  // Painted before the view is built, so the first picture already exists when the label is
  // searched for.
  form.Paint(10);
  form.Open();
  FormView view(form);
  QLabel* shown = nullptr;
  for (QLabel* label : view.findChildren<QLabel*>()) {
    // A label without a picture returns a null pixmap, which tells the picture's label from those
    // holding text.
    if (!label->pixmap().isNull()) shown = label;
  }
  ASSERT_NE(shown, nullptr);
  // The lambda fetches the pixmap anew on each call but through the same label pointer. Refresh
  // must therefore update that label in place; replacing it would leave the pointer dangling.
  const auto red = [&] { return qRed(shown->pixmap().toImage().pixel(1, 0)); };
  EXPECT_EQ(red(), 10);
  view.Refresh();  // unchanged pixels: the same picture
  EXPECT_EQ(red(), 10);
  // The size stays 2 x 1 and only the bytes change, so a refresh that compared dimensions alone
  // would miss this.
  form.Paint(200);
  view.Refresh();
  EXPECT_EQ(red(), 200);
}

}  // namespace
}  // namespace karvel
