#include "editor/planes/plane_select_one.h"

#include "core/concurrent/member_client.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/view_update.h"
#include "editor/planes/plane_marked.h"

void PzbSetSelect(plat::Hwnd view, DataPH* plane, int select, int highlight, int redraw) {
  if (!plane) return;
  uint32_t s = dam_Get_status_of_DataPH(plane) & ~(kPzbSelected | kPzbHighlighted);
  s |= (select ? kPzbSelected : 0) | (highlight ? kPzbHighlighted : 0);
  dam_Set_status_of_DataPH(plane, s);
  TZMC_UpdateData(TZMC_GetClient(), highlight ? kTzmcLock : kTzmcUnlock, kPageCodePlanePage, 0, 0,
                  PzbElementNo(plane), 0, 0, 0, 0, nullptr);
  if (!redraw) return;
  int32_t a[4];
  dam_Get_area_of_DataPH(plane, a);
  FigInvalidateRect(view, MinMaxRect{a[0], a[1], a[2], a[3]});
}
