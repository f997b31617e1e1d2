// The plane edit panel's window: its template, registered with the shell.
#pragma once

// Not yet listed among the program's panels: the column of fifteen controls
// is taller than the panel slot.
void PlaneEditPanelWindow_Register();
