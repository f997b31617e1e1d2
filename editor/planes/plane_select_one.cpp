/*
 * Rewrites one plane's selected and highlighted bits, repaints it on request, then reports a lock
 * or unlock for its element number followed by the update that closes the batch. A null plane
 * returns 1 with nothing reported.
 */
#include "editor/planes/plane_select_one.h"

#include "core/concurrent/member_client.h"
#include "core/db/planes/plane_record.h"
#include "editor/planes/plane_box_list.h"
#include "editor/planes/plane_marked.h"

int PzbSetSelect(DataPH* plane, int select, int highlight, int redraw) {
  if (!plane) return 1;
  // Both bits come off first, so a zero argument releases its bit while the other status bits
  // stay.
  uint32_t s = plane->status & ~(kPzbSelected | kPzbHighlighted);
  s |= (select ? kPzbSelected : 0) | (highlight ? kPzbHighlighted : 0);
  plane->status = s;
  if (redraw) PzbRedraw(plane, 1, 1);
  // The report follows highlight alone: select 1 with highlight 0 still sends an unlock.
  TZMC_UpdateData(TZMC_GetClient(), highlight ? kTzmcLock : kTzmcUnlock, kPageCodePlanePage, 0, 0,
                  PzbElementNo(plane), 0, 0, 0, 0, nullptr);
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
  return 1;
}
