// The layer-structure view's window (template 321): the four stack lists with
// the header strip, a picture of a six-layer board, "GBﾚﾍﾞﾙ表示", and the
// buttons that run the level table and level environment editors on the
// view's context and rebuild the lists afterwards.
#pragma once
#include <QListWidget>

#include "dialogs/tables/layer_struct_model.h"
#include "dialogs/template_dialog.h"

namespace zev {

extern const DlgTemplate kLayerStructTemplate;

enum : int {
  kLstTop = 1740, kLstCopper = 1741, kLstBottom = 1754, kLstOuter = 1756, kLstGbLevels = 1753, kLstLevelTable = 1757,
  kLstLevelEnv = 1758, kLstImage = 1759,
};

class LayerStructDialog : public TemplateDialog {
 public:
  LayerStructDialog(LayerStructModel& model, QWidget* parent = nullptr);

  QListWidget* List(int id) const;
  // Rebuilds the lists from the model and places them.
  void Refill();
  // The buttons: the editors run on the view's context.
  void RunLevelTable();
  void RunLevelEnv();

 private:
  void Place();

  LayerStructModel& model_;
};

}  // namespace zev
