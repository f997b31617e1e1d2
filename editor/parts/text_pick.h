// Picks and marks of board texts built on the three searches (text_search.h):
// pick lists of the texts under a point or touched by a box, box marks, and
// the walks over all texts that clear marks, reserve marked texts and draw
// them. The picks take the drawing view's mapping for the call.
#pragma once
#include <cstdint>

#include "editor/parts/elem_pick_list.h"

// A list of one text under the point (a new series each call, so repeated
// clicks cycle through overlapping texts), or null. Any: any text shown, on
// locked levels too.
ElemPickList* PdtPick(int32_t x, int32_t y);
ElemPickList* PdtPickAny(int32_t x, int32_t y);
// Every editable text the box touches, once; null when none. Regist: each
// text cut into its part-library pieces (one entry per piece, with the same
// page; the pieces are heap blocks the caller frees with the list).
ElemPickList* PdtBoxPickList(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
ElemPickList* PdtBoxPickListRegist(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// ORs the bits into every text the box (two opposite corners) touches, found
// by the editable search, by the any search, or on every level (level 0:
// any); clear takes the bits off every text first. Their number.
int32_t PdtBoxMark(int clear, int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t bits);
int32_t PdtBoxMarkAny(int clear, int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t bits);
int32_t PdtBoxMarkLevel(int clear, int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t bits);
// The same on every silk level checked by the rule check that shares the
// given level's layer.
int32_t PdtBoxMarkByLayer(int clear, int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t bits);

// Clears the bits on every text record, deleted ones included; the second
// also zeroes every link word.
void PdtClearFlagsAll(uint32_t bits);
void PdtClearFlagsAndLink(uint32_t bits);

// In-use and held bits of every text with any bit of the mask, each reported
// (a lock when held, else an unlock), then the members' redraw request,
// through a batch that ends the walk as a run over the design.
void PdtSetEditFlagsMarked(uint32_t mask, int inUse, int held);
// Draws every text with any bit of the mask: in mode 0 when it is deleted or
// in use, else in the given mode. Their number.
int32_t PdtDrawMarked(uint32_t mask, int mode);
