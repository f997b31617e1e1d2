// The DXF output dialog's window (327): the design's level list, the ten rows
// A-J with their file-name boxes, "..." buttons, level lists and radio
// buttons, and the parameter-file boxes. Edit boxes open the keyboard box
// instead of taking typed text.
#pragma once
#include <QEvent>

#include "dialogs/options/dxfout_model.h"
#include "dialogs/options/option_frame_dialog.h"

namespace zev {

class ZevColumnList;

class DxfOutDialog : public OptionDialog {
 public:
  explicit DxfOutDialog(DxfOutModel& model);

  ZevColumnList* LevelList() const { return levelList_; }
  // Shows the model again (after every change).
  void Refresh();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Enter(int id);
  void Browse(int row);

  DxfOutModel& model_;
  ZevColumnList* levelList_ = nullptr;
};

}  // namespace zev
