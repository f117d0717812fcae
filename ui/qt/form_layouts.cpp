// The declared grid of every form. Column 0 holds labels and the buttons
// that start a line of work; fields stand to their right; the closing
// buttons share one row at the foot.
#include <algorithm>
#include <map>

#include "ui/forms/align_profiles_dlg.h"
#include "ui/forms/build_grid_dlg.h"
#include "ui/forms/import_dlg.h"
#include "ui/forms/input_parameters_dlg.h"
#include "ui/forms/interpolation_dlg.h"
#include "ui/forms/make_medt_dlg.h"
#include "ui/forms/make_mrk_dlg.h"
#include "ui/forms/make_xyz_dlg.h"
#include "ui/forms/nav_files_menu_dlg.h"
#include "ui/forms/processing_dlg.h"
#include "ui/forms/rename_convert_dlg.h"
#include "ui/forms/shell_forms.h"
#include "ui/forms/slice_dlg.h"
#include "ui/forms/survey_method_dlg.h"
#include "ui/forms/survey_wheel_dlg.h"
#include "ui/qt/form_layout.h"

namespace karvel {
namespace {

using What = LayoutPlace::What;

// Rows and columns count from 0. The designated initialisers in these helpers must follow the
// member order of LayoutPlace, as C++ requires; members left out keep their defaults.
LayoutPlace Place(int id, int row, int column, int rowSpan = 1, int columnSpan = 1) {
  return {.what = What::kControl, .id = id, .row = row, .column = column, .rowSpan = rowSpan,
          .columnSpan = columnSpan};
}

LayoutPlace Label(int id, int row, int column, int columnSpan = 1) {
  return {.what = What::kLabel, .id = id, .row = row, .column = column, .columnSpan = columnSpan};
}

// The form's notes (statics without an ID) are counted from 0 in the order
// the form adds them, hidden ones included.
LayoutPlace Note(int ordinal, int row, int column, int rowSpan = 1, int columnSpan = 1) {
  return {.what = What::kNote, .id = ordinal, .row = row, .column = column, .rowSpan = rowSpan,
          .columnSpan = columnSpan};
}

// The caption is what identifies the group, so it must be spelled as the form spells it: the
// survey wheel form uses "Profiling Direction" with a capital D.
LayoutPlace Group(std::string caption, int row, int column, int rowSpan = 1, int columnSpan = 1) {
  return {.what = What::kGroup, .text = std::move(caption), .row = row, .column = column, .rowSpan = rowSpan,
          .columnSpan = columnSpan};
}

LayoutPlace Buttons(std::vector<int> ids, int row) {
  return {.what = What::kButtonRow, .buttons = std::move(ids), .row = row};
}

// A step number shown before a button of a menu.
LayoutPlace Step(std::string text, int row) { return {.what = What::kStep, .text = std::move(text), .row = row}; }

// An edit or list with its label to its left.
void Field(std::vector<LayoutPlace>& places, int id, int row, int labelColumn = 0) {
  // Takes two neighbouring columns of one row. It returns nothing to modify, so a field that needs
  // Paths, ReadOnly or a wider span is written out as a Label and a Place instead.
  places.push_back(Label(id, row, labelColumn));
  places.push_back(Place(id, row, labelColumn + 1));
}

FormLayout MainMenu() {
  FormLayout layout{.menuWindow = true};
  auto& p = layout.places;
  p.push_back(Place(1147, 0, 0));
  p.push_back(Note(0, 0, 1, 4));
  p.push_back(Place(1000, 1, 0));
  p.push_back(Place(1022, 2, 0));
  p.push_back(Place(1122, 3, 0));
  p.push_back(Place(2, 4, 0));
  return layout;
}

FormLayout Credits() {
  FormLayout layout;
  auto& p = layout.places;
  // Notes 0 to 3 take rows 0 to 3, which leaves row 4 for the buttons.
  for (int note = 0; note < 4; ++note) p.push_back(Note(note, note, 0));
  p.push_back(Buttons({1, 1121}, 4));
  return layout;
}

FormLayout About() {
  FormLayout layout;
  layout.places = {Note(0, 0, 0), Note(1, 1, 0), Buttons({1}, 2)};
  return layout;
}

FormLayout Slice() {
  FormLayout layout;
  auto& p = layout.places;
  // The heading's three words, X, Y and Z, stand over columns 1 to 3, one each.
  p.push_back(Note(0, 0, 1, 1, 3).ColumnHeads());
  // Each row holds the X, Y and Z control IDs of CSliceDlg. For r = 1, the label "Last" of 1033
  // goes to row 2, column 0, the edits 1033, 1034 and 1035 to columns 1 to 3, and note 2, "Bottom
  // of sliced window (ns)", to column 4.
  const int table[4][3] = {{1026, 1027, 1032}, {1033, 1034, 1035}, {1036, 1037, 1038}, {1039, 1040, 1041}};
  for (int r = 0; r < 4; ++r) {
    // Only the X field of a row has label text; the form gives Y and Z empty labels.
    p.push_back(Label(table[r][0], r + 1, 0));
    for (int c = 0; c < 3; ++c) p.push_back(Place(table[r][c], r + 1, c + 1));
    p.push_back(Note(r + 1, r + 1, 4));  // the meaning of the row's Z field
  }
  Field(p, 1046, 5);
  // Covers rows 5 and 6 in columns 3 and 4, which is why the file name in row 6 may span only
  // columns 1 and 2.
  p.push_back(Group("Slice Direction", 5, 3, 2, 2));
  p.push_back(Label(1056, 6, 0));
  p.push_back(Place(1056, 6, 1, 1, 2).Paths());
  // Note 5 gets no place because it is the hidden "Method of" heading; it still uses up its
  // number.
  p.push_back(Note(6, 7, 0));
  Field(p, 1057, 8);
  Field(p, 1058, 9);
  // In order: Submit Input, Run, Processing, Interpolation, Return and the help button.
  p.push_back(Buttons({1055, 1008, CSliceDlg::kProcessing, CSliceDlg::kInterpolation, 2, 1022}, 10));
  return layout;
}

FormLayout Processing() {
  using D = CProcessingDlg;
  FormLayout layout;
  auto& p = layout.places;
  Field(p, D::kSteps, 0);
  Field(p, D::kStepNumber, 1);
  p.push_back(Label(D::kStepText, 2, 0));
  p.push_back(Place(D::kStepText, 2, 1).Paths());  // as wide as a path: a step with its parameters
  p.push_back(Buttons({D::kAdd, D::kEdit, D::kReplace, D::kRemove, D::kUp, D::kDown}, 3));
  p.push_back(Note(0, 4, 0, 1, 2));
  p.push_back(Buttons({D::kPreview}, 5));
  Field(p, D::kPicture, 6);
  p.push_back(Buttons({kIdOk, kIdCancel}, 7));
  return layout;
}

FormLayout Interpolation() {
  using D = CInterpolationDlg;
  FormLayout layout;
  auto& p = layout.places;
  p.push_back(Label(D::kMethod, 0, 0));
  p.push_back(Place(D::kMethod, 0, 1).Paths());  // as wide as a path: a method with its parameters
  Field(p, D::kBlankBeyond, 1);
  p.push_back(Note(0, 2, 0, 1, 2));
  p.push_back(Buttons({kIdOk, kIdCancel}, 3));
  return layout;
}

FormLayout InputParameters() {
  FormLayout layout;
  auto& p = layout.places;
  p.push_back(Label(1003, 0, 0));
  p.push_back(Place(1003, 0, 1, 1, 2).Paths());
  p.push_back(Note(0, 1, 0));
  Field(p, 1027, 2);
  Field(p, 1061, 3);
  p.push_back(Place(1063, 3, 2));
  // The four fields take rows 4 to 7, the group row 8 and the buttons row 9, so another ID in the
  // list moves the rest down by itself.
  int row = 4;
  for (int id : {1015, 1026, 1019, 1020}) Field(p, id, row++);
  p.push_back(Group("Profiling direction", row++, 0, 1, 3));
  p.push_back(Buttons({1008, 2, 1123}, row));
  return layout;
}

FormLayout AlignProfiles() {
  FormLayout layout;
  auto& p = layout.places;
  p.push_back(Note(0, 0, 0));
  p.push_back(Place(1124, 0, 1));
  p.push_back(Label(1003, 1, 0));
  p.push_back(Place(1003, 1, 1, 1, 3).Paths());
  p.push_back(Group("Reverse", 2, 0, 1, 4));
  p.push_back(Place(1007, 3, 0));
  // Spans rows 3 to 6 and columns 1 to 3, beside the three controls stacked in column 0. The next
  // free row is therefore 7.
  p.push_back(Place(1006, 3, 1, 4, 3).Paths());
  p.push_back(Place(1029, 4, 0));
  p.push_back(Place(1028, 5, 0));
  Field(p, 1026, 7);
  // Shares row 7 with the field before it: that one uses columns 0 and 1, this one columns 2 and
  // 3.
  Field(p, 1027, 7, 2);
  p.push_back(Buttons({1008, 1009, 1022, 1}, 8));
  return layout;
}

FormLayout RenameConvert() {
  FormLayout layout;
  auto& p = layout.places;
  p.push_back(Place(1007, 0, 0));
  p.push_back(Place(1006, 0, 1).Paths());
  p.push_back(Place(1148, 1, 0));
  p.push_back(Place(1010, 1, 1).Paths());
  p.push_back(Place(1124, 2, 0));
  p.push_back(Place(1003, 2, 1).Paths());
  p.push_back(Note(0, 3, 0, 1, 2));
  p.push_back(Buttons({1150, 1011, 1149, 1}, 4));
  return layout;
}

// Make XYZ Files and the Survey Wheel method share one shape: three steps,
// the file range the program shows, and the closing buttons.
// Its notes are the three steps and the file range, in that order.
struct RegionFormIds {
  const char* directionGroup;
  // IDs from top to bottom. At least one is needed, because the submit button goes on the row of
  // the last field; the same holds for regionFields.
  std::vector<int> layoutFields;
  int submitLayout;
  std::vector<int> regionFields;
  int submitRegion;
  int firstFile;
  int lastFile;
  const char* writeGroup;  // null: none
  std::vector<int> closing;
};

// Fills the grid from the top with a running row number. For the survey wheel form, the direction
// takes row 0, the two layout fields rows 1 and 2, the four region fields rows 3 to 6, the range
// note row 7, the file numbers rows 8 and 9, and the buttons row 10. Make XYZ has one more layout
// field and a write group, so its buttons land on row 12.
FormLayout RegionForm(const RegionFormIds& ids) {
  FormLayout layout;
  auto& p = layout.places;
  int row = 0;
  p.push_back(Note(0, row, 0));
  p.push_back(Group(ids.directionGroup, row++, 1, 1, 3));
  p.push_back(Note(1, row, 0));
  // The first field shares the row of its step note, since row has not moved on after the note.
  for (int id : ids.layoutFields) Field(p, id, row++, 1);
  // By now row is one past the last field, so row - 1 puts the button beside that field.
  p.push_back(Place(ids.submitLayout, row - 1, 3));
  p.push_back(Note(2, row, 0));
  for (int id : ids.regionFields) Field(p, id, row++, 1);
  p.push_back(Place(ids.submitRegion, row - 1, 3));
  p.push_back(Note(3, row++, 0, 1, 2));
  for (int id : {ids.firstFile, ids.lastFile}) {
    p.push_back(Label(id, row, 1));
    // Written out instead of using Field, because the edit needs ReadOnly.
    p.push_back(Place(id, row++, 2).ReadOnly());
  }
  if (ids.writeGroup) p.push_back(Group(ids.writeGroup, row++, 0, 1, 4));
  p.push_back(Buttons(ids.closing, row));
  return layout;
}

FormLayout MakeXyz() {
  return RegionForm({"Profiling direction", {1014, 1015, 1026}, 1016, {1018, 1019, 1020, 1021}, 1017, 1027, 1059,
                     "Write to Input.txt", {1010, 2, 1022}});
}

// The help button here is 1009. On this form 1022 is the hidden page help, so it must not be
// listed as on the other forms.
FormLayout SurveyWheel() {
  return RegionForm({"Profiling Direction", {1093, 1094}, 1090, {1084, 1085, 1086, 1087}, 1091, 1089, 1092, nullptr,
                     {1010, 2, 1009}});
}

FormLayout BuildGrid() {
  FormLayout layout;
  auto& p = layout.places;
  for (int note = 0; note < 3; ++note) p.push_back(Note(note, note, 0, 1, 3));
  Field(p, 1004, 3);
  p.push_back(Place(1007, 3, 2));
  Field(p, 1151, 4);
  p.push_back(Place(1008, 4, 2));
  Field(p, 1010, 5);
  Field(p, 1009, 6);
  p.push_back(Place(1152, 7, 1));
  p.push_back(Note(3, 8, 0));
  p.push_back(Place(1153, 8, 1));
  p.push_back(Place(1005, 9, 1));
  p.push_back(Place(1006, 9, 2));
  p.push_back(Buttons({1, 2}, 10));
  return layout;
}

FormLayout SurveyMethod() {
  FormLayout layout;
  layout.places = {Place(1079, 0, 0), Place(1080, 1, 0), Place(1081, 2, 0), Buttons({1, 2, 1022}, 3)};
  return layout;
}

// The navigation menu: its steps numbered in the order they are meant to be
// used, the help at the foot.
FormLayout NavFilesMenu() {
  FormLayout layout;
  auto& p = layout.places;
  int row = 0;
  for (int id : {1140, 3, 1139}) {
    // The number comes from the row, so the order of the IDs sets both: 1140 gets "1." in row 0, 3
    // gets "2." and 1139 gets "3.".
    p.push_back(Step(std::to_string(row + 1) + ".", row));
    p.push_back(Place(id, row++, 1));
  }
  p.push_back(Place(1022, row, 1));
  return layout;
}

FormLayout Import() {
  using D = CImportDlg;
  FormLayout layout;
  auto& p = layout.places;
  int row = 0;
  // Naming std::pair in the first entry gives the list its element type; with bare braces in both
  // there would be nothing to deduce it from.
  for (const auto& [folder, browse] : {std::pair{D::kFieldFolder, D::kBrowseField}, {D::kWorkFolder, D::kBrowseWork}}) {
    p.push_back(Label(folder, row, 0));
    p.push_back(Place(folder, row, 1).Paths());
    p.push_back(Place(browse, row++, 2));
  }
  p.push_back(Place(D::kReplace, row++, 1));
  p.push_back(Group("Positions", row++, 0, 1, 3));
  // Leaves row as it is, so that the next control lands beside this one; that one moves the row
  // on.
  p.push_back(Place(D::kLinesAlongY, row, 1));
  p.push_back(Place(D::kZigzag, row++, 2));
  for (int id : {D::kSpacing, D::kLength, D::kOffsetAlong, D::kOffsetAcross, D::kCell, D::kSlices}) Field(p, id, row++);
  p.push_back(Place(D::kSliceAtOnce, row++, 1));
  p.push_back(Label(D::kReport, row, 0));
  p.push_back(Place(D::kReport, row++, 1, 1, 2));
  p.push_back(Buttons({D::kPropose, D::kImport, kIdCancel}, row));
  return layout;
}

// Shared by the MEDT and MRK forms: a note, the read-only field 1025 and the closing buttons. Both
// pass the same two IDs at present.
FormLayout ReportForm(int run, int help) {
  FormLayout layout;
  auto& p = layout.places;
  p.push_back(Note(0, 0, 0, 1, 2));
  p.push_back(Label(1025, 1, 0));
  p.push_back(Place(1025, 1, 1).ReadOnly());
  p.push_back(Buttons({run, 2, help}, 2));
  return layout;
}

// The table is built on the first call and kept until the program ends, so references and pointers
// into it stay valid. The keys are the class names of the forms; a form class not entered here has
// no declared layout.
const std::map<std::string, FormLayout>& Layouts() {
  static const std::map<std::string, FormLayout> layouts = {
      {CAboutDlg::kClassName, About()},
      {CAlignProfilesDlg::kClassName, AlignProfiles()},
      {CBuildGridDlg::kClassName, BuildGrid()},
      {CCreditsDlg::kClassName, Credits()},
      {CImportDlg::kClassName, Import()},
      {CInputParametersDlg::kClassName, InputParameters()},
      {CMainMenuDlg::kClassName, MainMenu()},
      {CMakeMedtDlg::kClassName, ReportForm(1010, 1022)},
      {CMakeMrkDlg::kClassName, ReportForm(1010, 1022)},
      {CMakeXyzDlg::kClassName, MakeXyz()},
      {CNavFilesMenuDlg::kClassName, NavFilesMenu()},
      {CRenameConvertDlg::kClassName, RenameConvert()},
      {CSliceDlg::kClassName, Slice()},
      {CProcessingDlg::kClassName, Processing()},
      {CInterpolationDlg::kClassName, Interpolation()},
      {CSurveyMethodDlg::kClassName, SurveyMethod()},
      {CSurveyWheelDlg::kClassName, SurveyWheel()},
  };
  return layouts;
}

}  // namespace

FormLayout StackedLayout(const std::vector<Control>& controls) {
  FormLayout layout;
  // Moves back over the buttons at the end of the list and stops at the first of them. With
  // static, edit, button, edit, button, button it ends at 4: the last two share the foot row,
  // while the button at index 2 keeps a line of its own. If the last control is no button, it
  // stays at the list's size.
  size_t closing = controls.size();
  while (closing > 0 && controls[closing - 1].kind == ControlKind::kButton) --closing;
  int row = 0;
  int note = 0;
  std::vector<std::string> groups;
  for (size_t index = 0; index < controls.size(); ++index) {
    const Control& control = controls[index];
    // A group gets one place, where its first member stands; the members themselves get none, as
    // they are drawn inside the group box.
    if (!control.groupCaption.empty()) {
      if (std::find(groups.begin(), groups.end(), control.groupCaption) == groups.end()) {
        groups.push_back(control.groupCaption);
        layout.places.push_back(Group(control.groupCaption, row++, 0, 1, 2));
      }
      // A note inside a group still uses up an ordinal. Without this step, the notes after it
      // would be looked up one number too low.
      if (control.kind == ControlKind::kStatic && control.id == kStaticId) ++note;
      continue;
    }
    if (index >= closing) break;
    if (control.kind == ControlKind::kStatic && control.id == kStaticId) {
      layout.places.push_back(Note(note++, row++, 0, 1, 2));
    } else if ((control.kind == ControlKind::kEdit || control.kind == ControlKind::kList) && !control.label.empty()) {
      Field(layout.places, control.id, row++);
    } else {
      // Check boxes, lone buttons, statics with an ID, and edits or lists without a label span
      // both columns, as there is no label to set beside them.
      layout.places.push_back(Place(control.id, row++, 0, 1, 2));
    }
  }
  std::vector<int> buttons;
  for (size_t index = closing; index < controls.size(); ++index) buttons.push_back(controls[index].id);
  // With no buttons at the end of the list, no empty row is added.
  if (!buttons.empty()) layout.places.push_back(Buttons(buttons, row));
  return layout;
}

// The pointer leads into the table kept by Layouts, so the caller must not delete it.
const FormLayout* FindFormLayout(const std::string& className) {
  const auto& layouts = Layouts();
  auto found = layouts.find(className);
  return found == layouts.end() ? nullptr : &found->second;
}

}  // namespace karvel
