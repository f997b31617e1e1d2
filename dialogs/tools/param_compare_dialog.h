// The parameter comparison's window (template 102): the master path (1755,
// browse 1727), the current path (1874), the table check boxes and "All",
// the result list (1535), "比較開始" (1), "EXCEL" (5), "エラー保存" (4),
// "エラー表示" (6) and "閉じる" (2).
#pragma once
#include "dialogs/template_dialog.h"
#include "dialogs/tools/param_compare_model.h"

namespace zev {

inline constexpr int kPcMasterEditId = 1755;
inline constexpr int kPcBrowseId = 1727;
inline constexpr int kPcCurrentId = 1874;
inline constexpr int kPcAllId = 1764;
inline constexpr int kPcListId = 1535;
inline constexpr int kPcCompareId = 1;
inline constexpr int kPcExcelId = 5;
inline constexpr int kPcSaveId = 4;
inline constexpr int kPcShowId = 6;
inline constexpr int kPcCloseId = 2;
inline constexpr int kPcUnusedEditId = 1725;
// The check boxes in the order of CompareSwitch.
inline constexpr int kPcBoxIds[kCmpSwitches] = {1726, 1756, 1060, 1063, 1062, 1061};
extern const DlgTemplate kParamCompareTemplate;

class ParamCompareDialog : public TemplateDialog {
 public:
  ParamCompareDialog(ParamCompareModel& model, QWidget* parent);

  ParamCompareModel& Model() { return model_; }

 private:
  void TakeBoxes();
  void ShowState();
  void Browse();
  void Save();

  ParamCompareModel& model_;
};

}  // namespace zev
