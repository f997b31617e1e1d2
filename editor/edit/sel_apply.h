// Acting on the marked set of the selection engine (editor/edit/sel_mark.h):
// the work-area check, copies, moves with their level step and undo, delete
// and restore. Only the kinds switched on in the filter take part.
#pragma once
#include <cstdint>

#include "editor/edit/sel_mark.h"

// 1 when every marked element shifted by n * (dx, dy), n = 1..count, stays in
// the work area; 0 at the first that leaves it.
int SelAreaCheck(DDMContext* ctx, int32_t dx, int32_t dy, const SelKindFilter& filter, int32_t count);
// count copies of every marked element, copy n at n * (dx, dy), on 'level'
// when the level-edit switch is on (else each on its source's level); the
// copies carry the new-data mark and are released. The number of source
// figure lines copied.
int32_t SelCopyMarked(DDMContext* ctx, plat::Hwnd view, int32_t dx, int32_t dy, int32_t count,
                      const SelKindFilter& filter, int16_t level);
// Moves every marked element by (dx, dy); with the level-edit switch the
// lines and texts then go onto 'level'.
void SelMoveMarked(DDMContext* ctx, plat::Hwnd view, int32_t dx, int32_t dy, const SelKindFilter& filter,
                   int16_t level);
// Takes back the last SelMoveMarked of (dx, dy).
void SelMoveUndo(DDMContext* ctx, plat::Hwnd view, int32_t dx, int32_t dy, const SelKindFilter& filter,
                 int16_t level);
// del 1 deletes, 0 restores, every element carrying the selection mark
// (which 1) or the new-data mark (which 2).
void SelDeleteMarked(DDMContext* ctx, plat::Hwnd view, int which, int del);
// The level step of a move or copy: marked lines and texts on other levels
// are re-inserted on 'level' (the old records deleted). Only edit types 3-6.
void SelLevelMove(int16_t level, const SelKindFilter& filter);
