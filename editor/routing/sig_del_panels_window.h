// The signal delete, ratsnest display and layer swap panels' windows,
// registered with the shell.
#pragma once

// Registers templates 212, 213, 230 and 398 with their procedures.
void SigDelPanelWindows_Register();
