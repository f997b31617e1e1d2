// Changes of board texts for the text commands and the move, copy and delete
// walks: on the texts of a pick list (text_pick.h), or on the marked texts
// (every text whose status holds all bits of the mask, deleted ones
// included). The marked walks report each change record by record; none of
// these sends the flush report (the command does).
//
// A mask of 0 is held by every text; no caller passes 0.
#pragma once
#include <cstdint>

#include "editor/parts/elem_pick_list.h"

struct DDMContext;

// Moves every text of the list by (x2 - x1, y2 - y1); not reported. 1.
int PdtListOffset(ElemPickList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Gives every text of the list the string (Shift-JIS, at most 61 bytes),
// measured again; not reported (the caller's edit reports what changed). An
// empty string leaves each text as it was, with a message per text. 1.
int PdtListChangeString(DDMContext* ctx, ElemPickList* list, const char* text);

// del 1 deletes the marked texts (each reported as deleted), 0 restores them
// (each reported as updated, whatever it was before).
void PdtDeleteMarked(uint32_t mask, int del);
// Moves the marked texts by (dx, dy), or back by it with direction 0.
void PdtMoveMarked(uint32_t mask, int direction, int32_t dx, int32_t dy);
// n copies of every marked text, copy k moved by k * (dx, dy), on the level
// (0: the source's); each copy carries bit 0 and none of the mask, each
// source loses bit 0.
void PdtCopyMarked(uint32_t mask, int16_t level, int32_t dx, int32_t dy, int32_t n);
