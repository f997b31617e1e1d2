// The windows of the measurement and offset panels (207, 208, 209, 405).
#pragma once

void MeasurePanelWindows_Register();
