// The palette dialog's window (template 365): 96 owner-drawn swatches and
// "閉じる". A click on a swatch chooses its colour; "閉じる" ends with OK,
// Escape with Cancel (no question: nothing is pending).
#pragma once
#include "dialogs/tables/palette_model.h"
#include "dialogs/tables/table_editor_dialog.h"

namespace zev {

class PaletteDialog : public TableEditorDialog {
 public:
  explicit PaletteDialog(PaletteModel& model);

 private:
  PaletteModel& model_;
};

}  // namespace zev
