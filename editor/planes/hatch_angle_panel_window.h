// The hatching angle panel's window: its template, registered with the shell.
#pragma once

void HatchAnglePanelWindow_Register();
