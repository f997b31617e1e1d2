// The confirmation of a Gerber run (133): the file count and the grid of the
// files to be written; "処理開始" ends it with 1, "戻る" with 2.
#pragma once
#include "dialogs/grid_widget.h"
#include "dialogs/options/gb_out_param.h"
#include "dialogs/options/gbout_confirm.h"
#include "dialogs/options/option_frame_dialog.h"

namespace zev {

class GbConfirmDialog : public OptionDialog {
 public:
  explicit GbConfirmDialog(const GbOutParam& p);
  ZevGrid* Grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  ZevGrid* grid_ = nullptr;
};

// Runs the confirmation modally: 1 for "処理開始", else 2.
int RunGbConfirm(const GbOutParam& p);

}  // namespace zev
