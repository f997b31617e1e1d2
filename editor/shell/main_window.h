// The editor's main window and its start-up.
#pragma once
#include "platform/msgbox.h"

struct WindowPlacement;

namespace tolva {

// Makes the main window: its record, the bars, the side menu list, the
// drawing view and the option panels laid out in it, the title, the
// shortcut panel's kept layout, then starts the design by choice (see
// MAIN_StartByChoice). Null when the creation fails.
plat::Hwnd MAIN_CreateWindow(int start_choice);
// Destroys the main window and frees its record.
void MAIN_DestroyWindow(plat::Hwnd window);

// Runs the editor once the application object exists: makes the program
// folder, shows the main window and runs the message loop until the window is
// closed. Returns the loop's exit code (0), or 1 after a message when the
// program folder cannot be made.
int RunMainWindow();

// The message loop until the main window is closed; its exit code.
int MAIN_RunLoop();
// Shows the window at the kept placement, maximised when there is none.
void MAIN_ShowPlaced(plat::Hwnd window, const WindowPlacement* placement);

}  // namespace tolva
