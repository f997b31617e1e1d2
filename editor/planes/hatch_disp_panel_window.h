// The hatching display panel's window: its template, registered with the shell.
#pragma once

void HatchDispPanelWindow_Register();
