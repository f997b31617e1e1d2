// The footprint generators' dialog windows (QFP 391, SOP 340, chip 343,
// BGA/PGA 361) over their model, and the exports DLG_CHIQFP, DLG_CHISOP,
// DLG_CHIPCHI and DLG_CHIBGA. Value fields open the keyboard box when they
// take the focus; the folder field is typed into.
#pragma once
#include <QEvent>

#include "dialogs/footprint/chi_gen_model.h"
#include "dialogs/options/option_frame_dialog.h"

namespace zev {

// The template of a generator's dialog.
const DlgTemplate& ChiGenTemplate(ChiGenKind kind);

class ChiGenDialog : public OptionDialog {
 public:
  explicit ChiGenDialog(ChiGenModel& model);

  // Shows the model again (after every change).
  void Refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Enter(int id);
  void BrowseParam();

  ChiGenModel& model_;
  bool refreshing_ = false;
};

}  // namespace zev
