// The templates of the dimension-text, pin-creation and net-check panels,
// registered with the shell.
#pragma once

void DimPinNetPanelWindows_Register();
