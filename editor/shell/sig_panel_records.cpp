// The panel part's small lock (see sig_panel_records.h).
#include "editor/shell/sig_panel_records.h"

#include <atomic>
#include <thread>

// Spins until the exchange finds 0, yielding between tries; not recursive, and its acquire pairs
// with the destructor's release.
PanelPartLock::PanelPartLock(int32_t& word) : word_(word) {
  std::atomic_ref<int32_t> w(word_);
  while (w.exchange(1, std::memory_order_acquire) != 0) std::this_thread::yield();
}

PanelPartLock::~PanelPartLock() { std::atomic_ref<int32_t>(word_).store(0, std::memory_order_release); }
