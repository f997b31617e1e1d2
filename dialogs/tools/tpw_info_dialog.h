// The design management information's window (template 392): the choice of
// the design (another file through "...", or the open one), "表　示" (which
// never closes it), the information list and the path shown.
#pragma once
#include "dialogs/template_dialog.h"
#include "dialogs/tools/tpw_info_model.h"

namespace zev {

class TpwInfoDialog : public TemplateDialog {
 public:
  TpwInfoDialog(TpwInfoModel& model, QWidget* parent);
  // "表　示": shows the chosen design's information; the dialog stays open.
  void accept() override;

 private:
  TpwInfoModel& model_;
};

}  // namespace zev
