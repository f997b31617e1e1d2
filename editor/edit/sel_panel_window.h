// The windows of the edit area's option panels: the selection panels (248,
// 249, 253, 254, 257, 258, 259, 281, 390), the bundle-line panels (291) and
// the measurement and offset panels (207, 208, 209, 405).
#pragma once

// Registers them and lets the commands enable their controls.
void EditPanelWindows_Register();
// The measurement and offset panels alone.
void MeasurePanelWindows_Register();
