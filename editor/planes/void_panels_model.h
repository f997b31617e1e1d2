// The procedures of the automatic and manual void panels: clearances, the
// non-target net, the figure-count and perimeter limits, the clearance sets,
// and (manual void) the selection mode, additional selection and target.
// Qt-free; their windows are auto_void_panel_window and
// manual_void_panel_window.
#pragma once
#include <memory>

class PanelProc;

std::unique_ptr<PanelProc> VoidPanelProc(bool manual);
