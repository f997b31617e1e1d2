// Figure lines, arcs and figure vias by their status marks: the walks the
// generic edit commands and the bundle commands run on a marked set.
// 'mask' selects the records whose status holds any of its bits (delete,
// restore, move and copy: all of them, so a mask of 0 takes every record). With 'tapers' set a line's figure tapers follow its
// shown bits, moves, copies, deletes, restores and repaints.
#pragma once
#include <cstdint>

#include "core/display/display_context.h"
#include "platform/msgbox.h"

struct DDMContext;
class EditBatch;

// Selected and highlighted bits on every line holding the mask, each change
// reported (lock, unlock; a line left selected without highlight goes out as
// an update with its record).
void PdlSetSelectByFlag(DDMContext* ctx, uint32_t mask, int select, int highlight, int tapers);
// Lets a selection group of lines go (by_flag::LetGoGroup): each loses the
// bits and the group, is told unlocked, and its tapers are out of use.
void PdlLetGoGroup(DDMContext* ctx, int32_t group, uint32_t bits);
// Repaints every line holding the mask: deleted and selected ones in mode 0,
// the others in the given mode. Their number.
int32_t PdlPaintByFlag(DDMContext* ctx, plat::Hwnd view, uint32_t mask, int mode, int tapers);
// Lines holding the mask shifted by (dx, dy) (back when subtract is set);
// their tapers go onto 'level' (0: stay) moving forward, onto their line's
// level moving back.
void PdlMoveByFlag(DDMContext* ctx, uint32_t mask, int32_t dx, int32_t dy, int subtract, int tapers, int16_t level);
// count copies of every line holding the mask, copy n at n * (dx, dy), on
// level (0: the source's); the sources lose the new-data mark 1, the copies
// the mask bits, and take new element numbers and the mark. The number of
// source lines copied.
int32_t PdlCopyByFlag(DDMContext* ctx, uint32_t mask, int16_t level, int32_t dx, int32_t dy, int32_t count,
                      int tapers);
// del 1 deletes, 0 restores, every line holding all bits of the mask.
void PdlDeleteByFlag(DDMContext* ctx, uint32_t mask, int del, int tapers);
// Clears the bits on every line.
void PdlClearStatus(uint32_t bits);
// Zeroes the work word of every line holding the mask, or of every line
// when all is set.
void PdlClearWorkByFlag(uint32_t mask, int all);

// The same for figure vias (always on level 0 pages). Delete, move and copy
// take the vias holding all bits of the mask (a mask of 0: every via); the
// others any bit (a mask of 0: none). PdvSetSelectByFlag ends with the
// request that the other members redraw, through a batch of its own; the
// batch form leaves it to the caller's batch, whose commit sends it; the
// NoFlush form leaves it to its caller.
void PdvSetSelectByFlag(uint32_t mask, int select, int highlight);
void PdvSetSelectByFlag(EditBatch& batch, uint32_t mask, int select, int highlight);
void PdvSetSelectByFlagNoFlush(uint32_t mask, int select, int highlight);
// Repaints every via holding any bit of the mask (mode 0 for deleted and
// selected ones, else the given mode); their number.
int32_t PdvPaintByFlag(uint32_t mask, int mode);
void PdvMoveByFlag(uint32_t mask, int32_t dx, int32_t dy, int subtract);
// count copies of each via (copy j at j * (dx, dy)); the sources lose their
// copy mark, the copies the mask bits and the lock. The number of sources.
int32_t PdvCopyByFlag(uint32_t mask, int32_t dx, int32_t dy, int32_t count);
void PdvDeleteByFlag(uint32_t mask, int del);
void PdvClearStatus(uint32_t bits);
// Zeroes the work word of every via and clears the mask bits.
void PdvClearWork(uint32_t mask);
