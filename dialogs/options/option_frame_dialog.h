// The window side of the option dialogs' frame: a template dialog owned by the
// application's active window (so the main window is disabled while it runs),
// whose button 2, Escape and close box end it with Cancel.
#pragma once
#include <string>

#include "dialogs/template_dialog.h"

class QAbstractButton;

namespace zev {

class OptionDialog : public TemplateDialog {
 public:
  explicit OptionDialog(const DlgTemplate& tmpl, const TextOf& text = {});
  // Runs the dialog modally: kModalOk when it was accepted, else kModalCancel.
  int RunModal();

 protected:
  // Every edit box only shows its text: a click hands it to this dialog's
  // event filter, which opens the keyboard box.
  void EditsOpenKeyboardBoxes();
  // The open-file dialog for a name box: one filter "description (pattern)",
  // starting in the folder of the box's stored name (with the pattern as its
  // name when asked). The chosen stored path, or "" when cancelled.
  std::string BrowseFile(const char* description, const char* pattern, const std::string& current,
                         bool patternAsName = false);
};

// The button of that id directly inside parent, or null.
QAbstractButton* ButtonIn(QWidget* parent, int id);
// Checks or clears a button even when its group would keep one on.
void SetChecked(QWidget* parent, int id, bool on);
// The text of an edit box, label or button (UTF-8).
void SetText(QWidget* w, const std::string& utf8);
void SetEnabled(QWidget* w, bool on);

}  // namespace zev
