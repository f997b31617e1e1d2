// The command engine's screen port over the editor's windows: installed by
// the main window; every call from the command thread reaches the windows
// on the UI thread (posted, or as a blocking call where an answer is needed).
#pragma once

class ShellPort;

// The port (one per program).
ShellPort* SCREEN_Port();
// The rate of the zoom steps and scrolls, per cent (the button bar's list).
int VIEW_EnvRate();
