// The editor's main window and its start-up (the least of it for now: the
// program folder, the window titled "ZU-Vorev" and its empty drawing view).
#pragma once

namespace tolva {

// Runs the editor once the application object exists: makes the program
// folder, shows the main window and runs the message loop until the window is
// closed. Returns the loop's exit code (0), or 1 after a message when the
// program folder cannot be made.
int RunMainWindow();

}  // namespace tolva
