// The windows of the edit area's option panels: the selection panels (248,
// 249, 253, 254, 257, 258, 259, 281, 390) and the bundle-line panels (291),
// with the measurement and offset panels of measure_panel_window.h.
#pragma once

// Registers them all and lets the commands enable their controls.
void EditPanelWindows_Register();
