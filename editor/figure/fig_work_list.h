// The figure placement work list: one per process. A figure command collects
// its new lines, arcs and vias here, draws them as they come, takes back the
// last step on request and registers the whole list when confirmed.
//
// Only the command thread changes the list, inside a handler's call and under
// the work-list lock, which it never holds while it waits for the UI. The
// view's work-data repaint on the UI thread only tries the lock; when it is
// busy the view draws the list at its next repaint.
#pragma once
#include <cstdint>

#include "core/db/figures/fig_element_list.h"
#include "platform/msgbox.h"
#include "platform/sync.h"

// The process's work list and its lock.
PdlWorkList& PdlWorkGet();
plat::CriticalSection& PdlWorkLock();

// Both blocks, zeroed: 1, or 0 when either cannot be had (the first freed).
int PdlWorkAlloc(plat::Hwnd owner);
// Frees both blocks; active mode -1. 1; 0 when a block cannot be freed.
int PdlWorkFree(plat::Hwnd owner);
// An empty list: header initialised with key 0, next index and last position
// 0, active mode -1.
void PdlWorkReset();
// Status 0, key 1 = level, maximum 134, count 0, empty area.
void PdlWorkInitHeader(DataPH* page, int32_t level);
