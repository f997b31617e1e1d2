// The editor's main window.
#pragma once

namespace tolva {

// Shows the main window and runs the message loop until it is closed; returns
// the loop's exit code.
int RunMainWindow();

}  // namespace tolva
