// The combination names editor's window (template 306): per combination a
// check box (set: no name) and a name edit that opens the keyboard box when
// it gets the focus. OK writes the names into the level table copy.
#pragma once
#include "dialogs/tables/level_names_model.h"
#include "dialogs/template_dialog.h"

namespace zev {

extern const DlgTemplate kLevelNamesTemplate;

class LevelNamesDialog : public TemplateDialog {
 public:
  LevelNamesDialog(LevelNamesModel& model, QWidget* parent);
  void ShowName(int n);

 private:
  LevelNamesModel& model_;
};

// The names editor on the copy: true when it ended with OK (the names written).
bool RunLevelNamesEditor(LevelCopyHead* copy, QWidget* parent);

}  // namespace zev
