/*
 * Fills a form with one page's caption and text, and runs it modally from the stack.
 */
#include "ui/forms/help_dlg.h"

#include "ui/forms/help_texts.h"

namespace karvel {

CHelpDlg::CHelpDlg(Ui& ui, HelpPage page) : Form(ui, kClassName, HelpCaption(page)), page_(page) {
  AddStatic(HelpText(page));
  AddButton(kIdOk, "OK").isDefault = true;
}

int OpenHelp(Ui& ui, HelpPage page) {
  CHelpDlg help(ui, page);
  return ui.RunModal(help);
}

}  // namespace karvel
