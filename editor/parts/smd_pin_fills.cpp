// Fills of the SMD pin pattern.
//
// NOTES ON THE DESIGN
// (1) Fills are named by page serial: appending the copies may move pages.
// (2) A contour's points are stored relative to its head's base point. The
//     copy moves the base and turns it about the centre; each point keeps
//     its place relative to the moved (not yet turned) base, is turned
//     about the centre with it and is stored relative to the new base, so
//     the whole fill turns as one. Arc radii do not change.
#include "editor/parts/smd_pin_fills.h"

#include <cstring>

#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/shape_expand.h"
#include "editor/parts/smd_pin_pattern.h"

namespace {

PzbRec* Records(DataPH* page) { return static_cast<PzbRec*>(DAM_GetPageData(page)); }

}  // namespace

int SmdPinCopyPlane(int16_t serial, FmtXY d, FmtXY centre, int32_t degrees, int16_t pinNo) {
  const DataPH* src = dam_GetDataInPage(kKindPlanes, serial);
  if (!src) return 0;
  int16_t newSerial = 0;
  DataPH* p = dam_AppendPage(kKindPlanes, int32_t(src->pageSize), int16_t(dam_Get_key_of_DataPH(src, 1)),
                             int16_t(dam_Get_key_of_DataPH(src, 2)), dam_Get_key_of_DataPH(src, 3),
                             dam_Get_key_of_DataPH(src, 4), &newSerial);
  if (!p) return 0;
  src = dam_GetDataInPage(kKindPlanes, serial);  // note 1
  dam_Set_DataCode_of_DataPH(p, dam_Get_DataCode_of_DataPH(src));
  dam_Set_status_of_DataPH(p, (dam_Get_status_of_DataPH(src) & ~kPlanePageHeld) | kPzbPinFill);
  dam_Set_max_of_DataPH(p, dam_Get_max_of_DataPH(src));
  const int32_t n = dam_Get_cnt_of_DataPH(src);
  dam_Set_cnt_of_DataPH(p, n);
  std::memcpy(Records(p), DAM_GetPageData(src), sizeof(PzbRec) * size_t(n));
  PzbRec* r = Records(p);
  FmtXY base{}, moved{};
  for (int32_t i = 0; i < n; ++i) {  // note 2
    if (PzbIsHead(r[i].head.kind)) {
      moved = {r[i].head.ox + d.x, r[i].head.oy + d.y};
      base = SmdPinPlace(moved, {0, 0}, centre, degrees);
      r[i].head.ox = base.x, r[i].head.oy = base.y;
      r[i].head.pinNo = pinNo;
      r[i].head.phNet = -1;
    } else if (PzbIsPoint(r[i].pt.kind) || PzbIsCentre(r[i].pt.kind)) {
      const FmtXY at = SmdPinPlace({moved.x + r[i].pt.x, moved.y + r[i].pt.y}, {0, 0}, centre, degrees);
      r[i].pt.x = at.x - base.x, r[i].pt.y = at.y - base.y;
    }
  }
  MinMaxRect area{};
  PZB_ReCalcArea(&area, p);
  dam_Set_area_of_DataPH(p, area.minx, area.miny, area.maxx, area.maxy, nullptr);
  return ShapePlaneRegister(EditSink_Members(), p, 0, PlaneTold::kNumbered) ? 1 : 0;
}
