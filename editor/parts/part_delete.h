// Whole-part changes of the part commands on their pick list: delete and
// restore, the removal of a new copy, and the assign-name check.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"
#include "editor/parts/elem_pick_list.h"
#include "platform/msgbox.h"

struct DDMContext;

// Operation states of a pick-list entry.
inline constexpr int32_t kPdpOpMoved = 2, kPdpOpDeleted = 3, kPdpOpNewCopy = 4;

// Deletes (mode 1) or restores (0) a part with its pins and nets, reported
// as a delete with the mode as first value. 1.
int PdpSymDeleteOne(DDMContext* ctx, DataPH* part, int mode);
// The same for the entry's part: its state becomes deleted and the view
// repaints it. 1 (nothing done for an entry without a part).
int PdpSymDelete(DDMContext* ctx, plat::Hwnd view, int mode, ElemPickEntry* entry);
// Deletes a new copy for good, without repaint or state change. 1.
int PdpSymDeleteCopy(DDMContext* ctx, ElemPickEntry* entry);
// 1 when another live part (not 'self') has the assign name, blanks cut and
// letter case ignored. An empty name is free; one beginning with a blank is
// emptied in place and free.
int PdpSymAssignNameUsed(DataPH* self, char* assign);
