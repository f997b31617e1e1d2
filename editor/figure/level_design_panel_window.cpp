// The level designation panels' templates: a column of controls each, the
// level list under its group box at the top. The make-up panel has all of
// them; the continuous-line panel only the list, the lock and the clearance.
#include "editor/figure/level_design_panel_window.h"

#include "editor/figure/level_design_panel.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/panel_template.h"

void LevelDesignPanelWindows_Register() {
  using zev::DlgKind;
  static const PanelTemplate makeup(kMakeupLevelTemplate, 56,
                                    {{DlgKind::GroupBox, -1, EDS_LEVEL_PANEL_LEVELS, false, 1},
                                     {DlgKind::ListBox, kLevelDesignList, 0},
                                     {DlgKind::PushButton, kLevelHoldButton, EDS_LEVEL_PANEL_HOLD},
                                     {DlgKind::PushButton, kLevelAsButton, EDS_LEVEL_PANEL_AS},
                                     {DlgKind::CheckBox, kLevelAutoScale, EDS_LEVEL_PANEL_AUTO_SCALE},
                                     {DlgKind::CheckBox, kLevelAutoLock, EDS_LEVEL_PANEL_AUTO_LOCK},
                                     {DlgKind::CheckBox, kLevelClearanceOn, EDS_PANEL_CLEARANCE},
                                     {DlgKind::Edit, kLevelClearanceValue, 0}});
  static const PanelTemplate chain(kChainLevelTemplate, 56,
                                   {{DlgKind::GroupBox, -1, EDS_LEVEL_PANEL_LEVELS, false, 1},
                                    {DlgKind::ListBox, kLevelDesignList, 0},
                                    {DlgKind::CheckBox, kLevelAutoLock, EDS_LEVEL_PANEL_AUTO_LOCK},
                                    {DlgKind::CheckBox, kLevelClearanceOn, EDS_PANEL_CLEARANCE},
                                    {DlgKind::Edit, kLevelClearanceValue, 0}});
  auto make = [](int, PanelRecord* record) { return LevelDesignPanelProc(record); };
  PANEL_RegisterWindow(kMakeupLevelTemplate, {&makeup.Template(), make});
  PANEL_RegisterWindow(kChainLevelTemplate, {&chain.Template(), make});
}
