/*
 * Exercises the exchange between the controls of a form and its members, and then the ways a form
 * closes. Load copies the members into the controls, and Save copies them back until a text does
 * not parse. In between, a test changes texts or clicks controls, and afterwards it reads the
 * members, the messages kept by FakeUi and the focus request. The starting values of the members
 * matter, because they are what a refused Save is expected to leave behind.
 */
#include "ui/forms/form.h"

#include <gtest/gtest.h>

#include "support/fake_ui.h"

namespace karvel {
namespace {

using test::FakeUi;

// A form exchanging one field of each kind, in this order.
class SampleForm : public Form {
 public:
  explicit SampleForm(Ui& ui) : Form(ui, "CSampleDlg", "Sample") {
    AddEdit(10, "Name:");
    AddEdit(11, "Count:");
    AddEdit(12, "Size:");
    AddEdit(13, "Depth:");
    // Both radios name 20 as their group, so the exchange passes only that id and receives an
    // index: 0 for id 20, 1 for id 21, and -1 while neither is checked.
    AddRadio(20, "x", 20, "Direction");
    AddRadio(21, "y", 20, "Direction");
    AddCheck(30, "Expand");
    AddButton(kIdOk, "OK");
    AddButton(kIdCancel, "Return");
    AddButton(40, "Hidden").shown = false;
    AddButton(41, "Act", [this] { ++actions; });
  }
  void Load() { UpdateData(false); }
  bool Save() { return UpdateData(true); }

  std::string name = "start";
  int count = 7;
  float size = 1.0f;
  double depth = 2.5;
  int direction = -1;
  int expand = 1;
  int actions = 0;

 protected:
  // One list of calls serves both directions. Its order is also the reading order, which decides
  // the members that already hold new values when a later field is refused.
  void DoDataExchange(DataExchange& dx) override {
    dx.Text(10, name);
    dx.Int(11, count);
    dx.Float(12, size);
    dx.Double(13, depth);
    dx.Radio(20, direction);
    dx.Check(30, expand);
  }
};

TEST(DataExchange, LoadsMembersIntoControls) {
  FakeUi ui;
  SampleForm form(ui);
  form.Load();
  EXPECT_EQ(form.Find(10)->text, "start");
  EXPECT_EQ(form.Find(11)->text, "7");
  EXPECT_EQ(form.Find(12)->text, "1");
  EXPECT_EQ(form.Find(13)->text, "2.5");
  EXPECT_FALSE(form.Find(20)->checked);
  EXPECT_FALSE(form.Find(21)->checked);
  EXPECT_TRUE(form.Find(30)->checked);
}

TEST(DataExchange, StopsAtTheFirstFieldThatDoesNotParse) {
  FakeUi ui;
  SampleForm form(ui);
  form.Load();
  form.SetText(10, "new name");
  form.SetText(11, "12");
  form.SetText(12, "wide");
  form.SetText(13, "9");
  // The radio is exchanged after the refused size, so this click must not reach direction, which
  // stays -1.
  form.Click(21);
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(form.name, "new name");
  EXPECT_EQ(form.count, 12);
  EXPECT_EQ(form.size, 1.0f);
  EXPECT_EQ(form.depth, 2.5) << "fields after the refused one keep their old values";
  EXPECT_EQ(form.direction, -1);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Please enter a number.");
  EXPECT_EQ(ui.messages[0].title, "karvel");
}

TEST(DataExchange, RefusesAnIntegerFieldWithItsOwnMessage) {
  FakeUi ui;
  SampleForm form(ui);
  form.Load();
  // A real field would take this text; the integer field refuses it instead of rounding.
  form.SetText(11, "3.5");
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(ui.MessageTexts(), std::vector<std::string>{"Please enter an integer."});
}

// A decimal comma is read as a point in the real fields; the integer field
// and texts a comma makes ambiguous stay refused.
struct CommaCase {
  const char* size;
  const char* depth;
  const char* count;
  bool read;
  // For a refused row these are the starting values 1.0 and 2.5. The count is read before both, so
  // "3,0" stops the exchange early, and a bad size stops it before the depth.
  float sizeRead;
  double depthRead;
};

TEST(DataExchange, ReadsADecimalCommaAsAPointInRealFieldsOnly) {
  const CommaCase cases[] = {
      {"0,5", "-2,25", "3", true, 0.5f, -2.25},
      {" 1,5 ", "1e1", "3", true, 1.5f, 10.0},
      {",5", "4,", "3", true, 0.5f, 4.0},
      {"1,000,5", "2", "3", false, 1.0f, 2.5},
      {"1.5,2", "2", "3", false, 1.0f, 2.5},
      {"1", "2", "3,0", false, 1.0f, 2.5},
  };
  for (const CommaCase& c : cases) {
    SCOPED_TRACE(std::string(c.size) + " | " + c.depth + " | " + c.count);
    FakeUi ui;
    SampleForm form(ui);
    form.Load();
    form.SetText(11, c.count);
    form.SetText(12, c.size);
    form.SetText(13, c.depth);
    EXPECT_EQ(form.Save(), c.read);
    EXPECT_EQ(form.size, c.sizeRead);
    EXPECT_EQ(form.depth, c.depthRead);
    EXPECT_EQ(ui.messages.empty(), c.read);
  }
}

TEST(DataExchange, TheRefusedFieldAsksForTheFocusOnce) {
  FakeUi ui;
  SampleForm form(ui);
  form.Load();
  // kStaticId stands for no request. Taking a request also clears it, which is why the second call
  // after a refusal gives kStaticId again.
  EXPECT_EQ(form.TakeFocusRequest(), kStaticId);
  form.SetText(12, "wide");
  form.SetText(13, "deep");
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(form.TakeFocusRequest(), 12) << "the first refused field, where reading stopped";
  EXPECT_EQ(form.TakeFocusRequest(), kStaticId);
  // With the size mended, reading gets past it and stops at "deep" in field 13.
  form.SetText(12, "3");
  EXPECT_FALSE(form.Save());
  EXPECT_EQ(form.TakeFocusRequest(), 13);
}

TEST(DataExchange, ReadsRadioIndexAndCheckState) {
  FakeUi ui;
  SampleForm form(ui);
  form.Load();
  form.Click(21);
  // expand starts at 1, so one click unticks the box and Save stores 0.
  form.Click(30);
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(form.direction, 1);
  EXPECT_EQ(form.expand, 0);
  form.Click(20);
  ASSERT_TRUE(form.Save());
  EXPECT_EQ(form.direction, 0);
  EXPECT_FALSE(form.Find(21)->checked) << "radios of a group exclude each other";
}

struct NumberCase {
  const char* text;
  bool isInt;
  bool isReal;
};

class NumericFieldTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumericFieldTest, ParsesOnlyWholeNumbers) {
  const NumberCase& c = GetParam();
  int i = 0;
  double d = 0;
  EXPECT_EQ(ParseIntField(c.text, i), c.isInt) << '"' << c.text << '"';
  EXPECT_EQ(ParseRealField(c.text, d), c.isReal) << '"' << c.text << '"';
}

// The last case is too large for a 32-bit int but fits a double, so it is refused as an integer
// and accepted as a real. "1e3" is likewise real only, although its value is whole.
INSTANTIATE_TEST_SUITE_P(Texts, NumericFieldTest,
                         ::testing::Values(NumberCase{"12", true, true}, NumberCase{"  -3\t", true, true},
                                           NumberCase{"+4", true, true}, NumberCase{"0", true, true},
                                           NumberCase{"", false, false}, NumberCase{"   ", false, false},
                                           NumberCase{"1.5", false, true}, NumberCase{"1e3", false, true},
                                           NumberCase{".25", false, true}, NumberCase{"12abc", false, false},
                                           NumberCase{"1 2", false, false}, NumberCase{"inf", false, false},
                                           NumberCase{"nan", false, false}, NumberCase{"0x10", false, false},
                                           NumberCase{"99999999999", false, true}));

TEST(Form, StandardButtonsCloseWithTheirIds) {
  FakeUi ui;
  SampleForm ok(ui);
  ok.Load();
  ok.Click(kIdOk);
  EXPECT_TRUE(ok.Closed());
  EXPECT_EQ(ok.Result(), kIdOk);

  SampleForm returned(ui);
  // The Return button reports its own id, while Cancel() and the close command of the system menu
  // both report kResultCancel.
  returned.Click(kIdCancel);
  EXPECT_EQ(returned.Result(), kIdCancel);

  SampleForm escaped(ui);
  escaped.Cancel();
  EXPECT_EQ(escaped.Result(), kResultCancel);

  SampleForm closedBySystemMenu(ui);
  closedBySystemMenu.SysCommand(kSysCommandClose);
  EXPECT_EQ(closedBySystemMenu.Result(), kResultCancel);
}

TEST(Form, OkStaysOpenWhenAFieldIsRefused) {
  FakeUi ui;
  SampleForm form(ui);
  form.Load();
  form.SetText(11, "many");
  // OK reads the fields before it closes, and "many" in the integer field makes that reading fail.
  form.Click(kIdOk);
  EXPECT_FALSE(form.Closed());
}

TEST(Form, HiddenControlsAreNotReachable) {
  FakeUi ui;
  SampleForm form(ui);
  EXPECT_FALSE(form.Reachable(40));
  EXPECT_TRUE(form.Reachable(41));
  // No control has this id; the query answers false just as it does for a hidden one.
  EXPECT_FALSE(form.Reachable(999));
  form.Click(41);
  EXPECT_EQ(form.actions, 1);
}

}  // namespace
}  // namespace karvel
