// The real-time check's missing-clearance notice (template 105): modal, its
// top-left corner at the pointer, closed only by "OK".
#pragma once
#include <string>

#include "dialogs/template_dialog.h"

namespace zev {

class RtNoticeDialog : public TemplateDialog {
 public:
  RtNoticeDialog(QWidget* parent, const std::string& caption, const std::string& text);

 protected:
  void reject() override {}  // Escape and the close box do not close it
};

}  // namespace zev
