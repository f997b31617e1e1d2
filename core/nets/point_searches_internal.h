// Exact-point searches of the rats clean-up: the pin figure records and the
// signal vias lying exactly on a point, one after another.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/nets/sig_via.h"

// The next pin figure record at (x, y) that is not deleted, not in use and,
// with excludeHeld, not held; over the pin figure pages of the root's part
// list in order. The cursor lives in the environment page and is never
// reset: a search starts behind the last hit, wraps to the first page once
// and ends with null at the end a second time. A restart forgets the
// remembered first hit and remembers its own; a later search that comes
// back to the remembered hit ends with null. Not re-entrant: the first-hit
// mark is process-wide.
QNFigRec* RatsPinPointSearch(DDMContext* ctx, int32_t x, int32_t y, bool restart, bool excludeHeld);

// Cursor of the signal-via point search: position in the root's net list,
// in the group's page list and in the page; fresh = {0, 0, -1}.
struct ViaPointCursor {
  int32_t net = 0, page = 0, record = -1;
};
// The next signal via at (x, y) behind the cursor (status bits 0, 1 and 2
// exclude a via), in net-list, page and record order, continuing once from
// the start; the cursor moves onto the hit. Null when none.
SigVia* RatsViaPointSearch(DDMContext* ctx, ViaPointCursor* cur, int32_t x, int32_t y);
