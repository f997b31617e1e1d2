// The wait cursor shown while a long design-wide operation runs.
//
// A WaitCursor sets the application's override cursor to the wait cursor
// for its lifetime and restores the previous one when it goes, on every
// path out of the scope. The cursor belongs to the UI thread: from another
// thread both steps are posted there, in order. While a hook is set it is
// told instead (tests record the set and the restore).
#pragma once
#include <functional>

namespace plat {

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Called with true when a wait cursor is set and false when it is restored;
// an empty hook gives the application's own cursor back.
void SetWaitCursorHook(std::function<void(bool shown)> hook);

}  // namespace plat
