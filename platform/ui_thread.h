// Running work on the UI thread (Qt's main thread).
//
// Post never blocks: the work is queued and runs later on the UI thread.
// CallOnUiThread runs the work there and waits for it; called on the UI thread
// it runs at once. While a thread waits in CallOnUiThread, the locks it holds
// count as held by the work it asked for (see docs/threads.md).
#pragma once
#include <functional>

namespace plat {

bool IsUiThread();
void PostToUiThread(std::function<void()> work);
void CallOnUiThread(const std::function<void()>& work);

}  // namespace plat
