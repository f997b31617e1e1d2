// Changes of board texts for the text commands, on the texts of a pick list
// (text_pick.h). None of them reports: the command's edit does. The marked
// texts' walks are in text_marked.h.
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
