// Placing parts from the part table: the assign-name check and the list of
// the parts placed since the part was chosen, which the placement command
// and the reading of parts lists share.
#pragma once
#include <cstdint>

#include "editor/parts/elem_pick_list.h"
#include "platform/msgbox.h"

// Cuts the name's trailing blanks in place; 1 when no live part carries it
// (letter case and the parts' trailing blanks ignored), else 0.
int PdpSymAssignNameFree(char* name);
// The list re-sized (made when null, zeroed) to the count word and count + 1
// entries; the caller sets the count. Null when the heap refuses (the old
// list then stays valid).
ElemPickList* PartPlaceListResize(plat::Hwnd owner, ElemPickList* list, int32_t count, const char* caption);
// Frees the list; null.
ElemPickList* PartPlaceListFree(plat::Hwnd owner, ElemPickList* list, const char* caption);
