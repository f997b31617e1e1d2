// The plane net-name panel's window: its template, registered with the shell.
#pragma once

void PlaneNetNamePanelWindow_Register();
