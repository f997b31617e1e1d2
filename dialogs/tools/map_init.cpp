// The window map's work file.
#include "dialogs/tools/map_init.h"

#include <atomic>

namespace {
// The atomic makes each store and load of the handle whole; relaxed order publishes nothing else
// along with it.
std::atomic<WPSHandle> g_workFile{nullptr};
}  // namespace

int MAP_DlgInitialize(void*, WPSHandle workFile) {
  g_workFile.store(workFile, std::memory_order_relaxed);
  return 1;
}

WPSHandle MAP_GetWorkFile() { return g_workFile.load(std::memory_order_relaxed); }
