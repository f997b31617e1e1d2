// The map's display settings (template 169): for each of the eight map
// levels a level list with the level's number word beside it and a colour
// list of palette swatches; "常に表示" and "ボタンのみ表示". OK writes the
// page through the model; Cancel changes nothing.
#pragma once
#include "dialogs/template_dialog.h"
#include "dialogs/tools/map_model.h"

class QComboBox;

namespace zev {

extern const DlgTemplate kMapSettingsTemplate;

// Row n's controls.
int MapSettingsNumberId(int n);
int MapSettingsLevelId(int n);
int MapSettingsColourId(int n);
inline constexpr int kMapKeepOpenId = 1627, kMapButtonsOnlyId = 1628;

class MapSettingsDialog : public TemplateDialog {
 public:
  MapSettingsDialog(MapSettingsModel& model, QWidget* parent);
  void accept() override;

 private:
  MapSettingsModel& model_;
};

}  // namespace zev
