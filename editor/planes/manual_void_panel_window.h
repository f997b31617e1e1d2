// The manual void panel's window: its template, registered with the shell.
#pragma once

void ManualVoidPanelWindow_Register();
