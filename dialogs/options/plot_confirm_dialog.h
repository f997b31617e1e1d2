// The confirmation of a plot run (164): the output files of the settings to
// write with their VIA and output levels; "処理開始" starts the run.
#pragma once
#include "dialogs/grid_widget.h"
#include "dialogs/options/option_frame_dialog.h"
#include "dialogs/options/plot_param.h"

namespace zev {

class PlotConfirmDialog : public OptionDialog {
 public:
  explicit PlotConfirmDialog(const PlotParam& p);
  ZevGrid* Grid() const { return grid_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  ZevGrid* grid_ = nullptr;
};

// Runs the confirmation: 1 for "処理開始", else 2.
int RunPlotConfirm(const PlotParam& p);

}  // namespace zev
