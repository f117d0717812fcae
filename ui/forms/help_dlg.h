// The help forms: static text and an "OK" button, one per help number.
#pragma once

#include "ui/forms/form.h"

namespace karvel {

class CHelpDlg : public Form {
 public:
  // `helpId` is one of the help numbers (104, 148 to 156).
  CHelpDlg(Ui& ui, int helpId);
  int HelpId() const { return helpId_; }

 private:
  int helpId_;
};

// Opens help form `helpId` modally.
int OpenHelp(Ui& ui, int helpId);

}  // namespace karvel
