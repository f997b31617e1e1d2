// The board file's import mode (template 366): "上書き" (1843) or "追加"
// (1844), "OK" and "ｷｬﾝｾﾙ".
#pragma once
#include "dialogs/template_dialog.h"
#include "dialogs/tools/bbs_model.h"

namespace zev {

class BbsFileDialog : public TemplateDialog {
 public:
  // mode: set on OK to kBbsOverwrite or kBbsAppend.
  BbsFileDialog(int* mode, QWidget* parent);

  void accept() override;

 private:
  int* mode_;
};

// Runs the dialog modally over parent: 1 with *mode set, 0 after Cancel.
int RunBbsFileDialog(QWidget* parent, int* mode);

}  // namespace zev
