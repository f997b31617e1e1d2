// The IDF output dialog's window (template 369): the output name and "...",
// the design's levels, the three level boxes with "==>" and "クリア", the
// board thickness and the drilled-holes switch; "出力" ends with OK once the
// board outline and part outline 1 are chosen, "閉じる" with Cancel.
#pragma once
#include "dialogs/options/idf_model.h"
#include "dialogs/options/option_frame_dialog.h"

namespace zev {

class ZevColumnList;

class IdfDialog : public OptionDialog {
 public:
  explicit IdfDialog(IdfModel& model);

  void accept() override;

 private:
  void ShowAll();

  IdfModel& model_;
  ZevColumnList* list_ = nullptr;
};

}  // namespace zev
