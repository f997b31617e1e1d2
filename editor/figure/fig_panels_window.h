// The windows of the figure commands' option panels: their templates (one
// column of controls each) and their procedures, registered by template.
#pragma once

void FigPanelWindows_Register();
