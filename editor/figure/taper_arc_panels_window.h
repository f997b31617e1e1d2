// The windows of the arc-taper and surface-mount taper panels: their
// templates and procedures, registered by template.
#pragma once

void TaperArcPanelWindows_Register();
