// The automatic void panel's window: its template, registered with the shell.
#pragma once

void AutoVoidPanelWindow_Register();
