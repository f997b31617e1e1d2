// Running work on the UI thread (Qt's main thread).
//
// PostToUiThread never blocks: the work is queued and runs later on the UI
// thread, in the order posted. CallOnUiThread runs the work there and waits for
// it; called on the UI thread it runs at once. While a thread waits in
// CallOnUiThread, the locks it holds count as held by the work it asked for
// (see docs/threads.md). Without an application object (command-line use)
// CallOnUiThread runs the work on the calling thread and PostToUiThread drops it.
#pragma once
#include <functional>

namespace plat {

// True on the thread that runs the application's event loop.
bool IsUiThread();
// Queues the work for the UI thread and returns at once; dropped when there is
// no application object.
void PostToUiThread(std::function<void()> work);
// Runs the work on the UI thread and returns when it has finished.
void CallOnUiThread(const std::function<void()>& work);

// Runs the application's event loop until QuitMainLoop; its code.
int RunMainLoop();
// Ends the loop RunMainLoop runs with the code. Without a running loop it
// does nothing: asking the application to exit then would make every later
// modal loop (a dialog's) return at once.
void QuitMainLoop(int code);

}  // namespace plat
