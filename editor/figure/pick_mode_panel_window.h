// The pick-mode panel's window, registered with the shell.
#pragma once

// Registers the template of panel 93 with its procedure.
void PickModePanelWindow_Register();
