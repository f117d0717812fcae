#include "ui/forms/help_dlg.h"

#include "ui/forms/help_texts.h"

namespace karvel {

CHelpDlg::CHelpDlg(Ui& ui, int helpId) : Form(ui, "CHelpDlg", HelpCaption(helpId)), helpId_(helpId) {
  AddStatic(HelpText(helpId));
  AddButton(kIdOk, "OK").isDefault = true;
}

int OpenHelp(Ui& ui, int helpId) {
  CHelpDlg help(ui, helpId);
  return ui.RunModal(help);
}

}  // namespace karvel
