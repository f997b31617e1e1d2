// The window side of the option dialogs' frame: a template dialog owned by the
// application's active window (so the main window is disabled while it runs),
// whose button 2, Escape and close box end it with Cancel.
#pragma once
#include "dialogs/template_dialog.h"

namespace zev {

class OptionDialog : public TemplateDialog {
 public:
  explicit OptionDialog(const DlgTemplate& tmpl, const TextOf& text = {});
  // Runs the dialog modally: kModalOk when it was accepted, else kModalCancel.
  int RunModal();
};

}  // namespace zev
