// The start hint's window (template 308): three group boxes with their
// explanations and "閉じる" (1, the default button). "閉じる", Enter, Escape
// and the close box all close it.
#pragma once
#include "dialogs/template_dialog.h"

namespace zev {

class HintPcbDialog : public TemplateDialog {
 public:
  explicit HintPcbDialog(QWidget* parent);
};

}  // namespace zev
