#include "editor/common/plane_redraw.h"

#include "core/db/planes/plane_record.h"
#include "core/tables/plane_line_table.h"
#include "editor/shell/view_area.h"

void PzbRedraw(const DataPH* plane, int erase, int now) {
  if (!plane) return;
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(const_cast<DataPH*>(plane)));
  void* lines = TPL_Get_TplClass();
  const int32_t g = (lines && plane->cnt > 0 ? TPL_GetLineWidth(lines, r[0].head.lineNo) : 0) / 2 + 1;
  const int32_t a[4] = {plane->area[0] - g, plane->area[1] - g, plane->area[2] + g, plane->area[3] + g};
  VIEW_Invalidate(a, erase, now);
}
