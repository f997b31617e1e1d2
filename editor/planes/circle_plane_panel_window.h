// The true-circle panel's window: its template, registered with the shell.
#pragma once

void CirclePlanePanelWindow_Register();
