// The plane edit panel's window: its template, registered with the shell.
#pragma once

void PlaneEditPanelWindow_Register();
