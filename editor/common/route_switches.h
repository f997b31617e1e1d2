// Two switches of routing that the figure commands use too: the next
// routing level, and the automatic angle lock's direction.
#pragma once
#include <cstdint>

struct DDMContext;
struct MainWndState;

// Of the designated routing levels (data type 2 or 15, listed with a non-zero
// position), the last other than the given level becomes active; without one
// the given level is set again. The result of setting the active level (0
// without a level table).
int SigSetRouteLevel(DDMContext* ctx, int16_t level);

// While a command's angle lock is in force (the main window's lock context
// 1): the environment's lock turns from forward automatic (2) to reverse
// (3), otherwise to forward; the settings bar shows it. The new mode, or 0
// outside the command's lock.
int SigToggleAutoLock(MainWndState* st);
