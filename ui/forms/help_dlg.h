// The help forms: static text and an "OK" button, one per help number.
#pragma once

#include "ui/forms/form.h"
#include "ui/forms/help_texts.h"

namespace karvel {

class CHelpDlg : public Form {
 public:
  static constexpr const char* kClassName = "CHelpDlg";
  CHelpDlg(Ui& ui, HelpPage page);
  HelpPage Page() const { return page_; }
  // The page's help number.
  int HelpId() const { return static_cast<int>(page_); }

 private:
  HelpPage page_;
};

// Opens help form `page` modally.
int OpenHelp(Ui& ui, HelpPage page);

}  // namespace karvel
