// The fills inside a box and the repaint of one fill's area (see the header).
#include "editor/planes/plane_box_list.h"

#include <algorithm>

#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_payload.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/plane_line_table.h"
#include "editor/figure/view_update.h"

namespace {

constexpr uint32_t kPzbSelectedOrInUse = 0x4000u;

}  // namespace

std::vector<int16_t> PzbGetListInBox(DDMContext*, FmtXY a, FmtXY b) {
  const MinMaxRect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  std::vector<int16_t> out;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) {
    if (dam_Get_status_of_DataPH(p) & (kPlanePageDeleted | kPlanePageHeld | kPzbSelectedOrInUse | kPlanePageHeldByOther))
      continue;
    if (dam_Get_cnt_of_DataPH(p) < 1) continue;
    int32_t r[4];
    dam_Get_area_of_DataPH(p, r);
    if (r[0] < box.minx || r[1] < box.miny || r[2] > box.maxx || r[3] > box.maxy) continue;
    out.push_back(dam_GetPageNo(p));
  }
  return out;
}

void PzbRedraw(plat::Hwnd view, const DataPH* page) {
  if (!page) return;
  int32_t r[4];
  dam_Get_area_of_DataPH(page, r);
  const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(page));
  const int32_t lineNo = dam_Get_cnt_of_DataPH(page) > 0 ? recs[0].head.lineNo : 0;
  void* lines = TPL_Get_TplClass();
  const int32_t g = (lines ? TPL_GetLineWidth(lines, lineNo) : 0) / 2;
  FigInvalidateRect(view, MinMaxRect{r[0] - g, r[1] - g, r[2] + g, r[3] + g});
}
