// The single part move's services: the question or refusal of a pin or via
// overlap at the destination, and the release of the string selection at
// the picked part's pins.
#pragma once
#include "core/db/store/design_context.h"
#include "editor/parts/elem_pick_list.h"
#include "platform/msgbox.h"

// 1 to go on (no overlap, an accepted question, a code without a box), 0 to
// stop (a refusal or a declined question).
int PartMoveOverlapConfirm(plat::Hwnd view, int code);
// Clears the selection mark of the strings at each pin of the first entry's
// pin page; 1, or 0 without a list or pin page.
int PdpPickPinsClearSelect(DDMContext* ctx, const ElemPickList* list);
