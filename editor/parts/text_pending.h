// The pending texts of a running text command: private copies the user has
// placed but that are not in the design yet. The command owns the list and
// passes it to every call; each call answers the list that replaces it and
// makes that the current pending list the view repaints (text_draw.h).
#pragma once
#include <cstdint>

#include "editor/parts/elem_pick_list.h"

struct DDMContext;

// Bytes of the private page head in front of a pending record.
inline constexpr size_t kPdtTempHeadBytes = 312;

// Appends a text (string in Shift-JIS, at most 61 bytes) on the level with the
// given initial status; drawn at once unless that status is deleted or in
// use. The (possibly moved) list; the old one when the heap fails.
ElemPickList* PdtTempAppend(DDMContext* ctx, ElemPickList* list, uint32_t status, int16_t level, int32_t textLineNo,
                            const char* text, int32_t x, int32_t y, uint32_t flags, int32_t height);
// Inserts every pending text into the design as it is (status included),
// each registered; then one flush report. Frees the list: null.
ElemPickList* PdtTempCommit(ElemPickList* list);
// Takes the last pending text back (erasing it from the view); null when
// the list became empty.
ElemPickList* PdtTempUndoLast(ElemPickList* list);
