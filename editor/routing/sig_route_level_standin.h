// The next routing level: the other of the designated levels becomes the
// active one. The routing settings take this over once they are built.
#pragma once
#include <cstdint>

struct DDMContext;

// Of the designated routing levels (data type 2 or 15, listed in the level
// designation with a non-zero mark), the last one other than the given level
// becomes active; without one the given level is made active again. The
// result of setting the active level (0 without a level table).
int SigSetRouteLevel(DDMContext* ctx, int16_t level);

struct MainWndState;

// While the command's angle-lock setting is in force (the state's lock
// context 1), the automatic lock turns round: reverse automatic (3) after
// forward automatic (2), else forward automatic; the settings bar is
// refreshed. The new lock mode, or 0 outside the command's setting.
int SigToggleAutoLock(MainWndState* st);
