#include "core/db/store/db_lock.h"

#include "platform/sync.h"

namespace {

// Constructed on first use and never destroyed: threads may still use it while
// the process exits.
plat::CriticalSection& Lock() {
  static auto* cs = new plat::CriticalSection;
  return *cs;
}

}  // namespace

void DDM_InitCriticalSection() { (void)Lock(); }
void DDM_EnterCriticalSection() { Lock().Enter(); }
bool DDM_TryEnterCriticalSection() { return Lock().TryEnter(); }
int DDM_LeaveCriticalSection() {
  Lock().Leave();
  return 0;
}
