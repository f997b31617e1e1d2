// The DXF input dialog's window (template 328): rows A to O of a file, its
// line number and its input level, the design's levels, "<==", "クリア",
// "処理開始" (OK once a row has a file and a level) and "閉じる".
#pragma once
#include "dialogs/options/dxfin_model.h"
#include "dialogs/options/option_frame_dialog.h"

namespace zev {

class ZevColumnList;

class DxfInDialog : public OptionDialog {
 public:
  explicit DxfInDialog(DxfInModel& model);

  void accept() override;

 private:
  void ShowRow(int row);
  void ShowCurrent();

  DxfInModel& model_;
  ZevColumnList* list_ = nullptr;
};

}  // namespace zev
