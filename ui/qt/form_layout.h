// Where the controls of each form stand in its window: a grid of rows and
// columns declared per form class. The form models keep all logic and know
// nothing of this; the one generic FormView reads it.
//
// A place names what it holds: a control by its ID, the label of an edit or
// list by the control's ID, a note (a static without ID) by its ordinal, or a
// group box by its caption (the group's radios and notes stand inside it).
// A button row holds push buttons side by side across the whole width.
#pragma once

#include <string>
#include <vector>

#include "ui/forms/form.h"

namespace karvel {

struct LayoutPlace {
  enum class What { kControl, kLabel, kNote, kGroup, kButtonRow, kStep };

  What what = What::kControl;
  int id = -1;                 // kControl, kLabel: the control's ID; kNote: the ordinal
  std::string text;            // kGroup: the caption; kStep: the text shown
  std::vector<int> buttons;    // kButtonRow: IDs from left to right
  int row = 0;
  int column = 0;
  int rowSpan = 1;
  int columnSpan = 1;
  bool readOnly = false;       // edits the program fills and never reads back
  bool paths = false;          // lists and edits of paths: elided in the middle, whole path as tooltip
  bool columnHeads = false;    // kNote: its words stand over the columns it spans, one each
  bool vertical = false;       // kGroup: radios one under another

  LayoutPlace& ReadOnly() { readOnly = true; return *this; }
  LayoutPlace& Paths() { paths = true; return *this; }
  LayoutPlace& ColumnHeads() { columnHeads = true; return *this; }
  LayoutPlace& Vertical() { vertical = true; return *this; }
};

struct FormLayout {
  std::vector<LayoutPlace> places;
  // The main window: a menu bar over the grid.
  bool menuWindow = false;
};

// The declared layout of a form class, or null when it has none.
const FormLayout* FindFormLayout(const std::string& className);

// The layout of a form without a declared one: each control on a line of
// its own (labels to the left of their fields), the buttons that end the
// list of controls in one row at the foot.
FormLayout StackedLayout(const std::vector<Control>& controls);

}  // namespace karvel
