// The steps of the main window's creation and end that start and stop the
// editor's machinery: the work file, the stroke font, the request layer, the
// info file and the command thread.
#pragma once
#include "editor/shell/main_state.h"

// First steps: the work file held for the run into the state, the font,
// the request layer. 0 when the request layer cannot be set up.
int MAIN_BeginCreate(MainWndState* st);
// Last steps, once the window exists: the info file, the command thread. 1
// when the thread was started.
int MAIN_EndCreate();
// Stops and joins the command thread and empties the engine and the
// request layer. The thread may be waiting for work it asked of the UI
// thread, so pump (the UI thread's pending work) runs while it stops, for up
// to wait_ms. False when it did not stop: the engine and the request layer
// are then left to it as they are.
inline constexpr int kCommandThreadStopMs = 5000;
bool MAIN_StopCommandThread(void (*pump)(), int wait_ms = kCommandThreadStopMs);
