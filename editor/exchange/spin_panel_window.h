// The import panel's window (template 226) over its model.
#pragma once

// Registers the window of panel 28.
void SpinPanelWindow_Register();
