// Option-panel windows over Qt: a registered panel's template built as a
// child of the main window's client area, its events handed to its procedure.
#pragma once
#include "editor/shell/panel_proc.h"

class QWidget;

namespace tolva {

// The panel of 'number' on its record, hidden, 'width' pixels wide.
plat::Hwnd PANEL_CreateWidget(const PanelWindowDef& def, QWidget* parent, int number, PanelRecord* record,
                              int width);
// A control of a panel made here enabled or disabled; its procedure's state
// shown again. Other windows are left alone.
void PANEL_EnableWidgetControl(plat::Hwnd panel, int id, bool on);
void PANEL_RefreshWidget(plat::Hwnd panel);

}  // namespace tolva
