// The ratsnest commands' helpers: the rubber band of a rats end on the move,
// the part pick of the rats display and the part's rats-display mark. The
// handlers (generate, display, move) are in routing_commands.h.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "editor/parts/elem_pick_list.h"
#include "platform/msgbox.h"

struct DDMContext;

// The rats-display mark of a part record's status word.
inline constexpr uint32_t kPartRatsShown = 0x10000000;

// A band from the end that stays (the second end when secondMoves is 0, else
// the first) to the cursor: a move to that end, then a line to the cursor.
// Null when memory is short.
RubberList* RatsMoveRubber(FmtXY first, FmtXY second, int secondMoves);

// The parts under the point as the part pick collects them, without its lock
// report (a chooser takes one of several); null when none or cancelled. The
// caller frees it with MemFree.
ElemPickList* RatsPartPick(plat::Hwnd view, FmtXY at);
// Sets (on) or clears the rats-display mark of the entry's part and repaints
// the part's rectangle with its pads.
void RatsPartMark(DDMContext* ctx, plat::Hwnd view, const ElemPickEntry& entry, int on);
