// The via-in-plane test (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The primitives are sized from what the conversion gives (its count and
//     two spare entries), so a plane of any size is tested whole; a fixed
//     work area would be overrun by a plane of more edges than it holds.
// (2) A plane whose line has no width needs no drawing in: the plane itself
//     is converted. The offset gives no copy for that width, and a plane of
//     width 0 is no error.
#include "core/editops/via_plane_check.h"

#include <algorithm>
#include <vector>

#include "core/base/check/check_strings.h"
#include "core/base/check/fill_geometry.h"
#include "core/base/heap/heap.h"
#include "core/base/res/string_table.h"
#include "core/db/planes/plane_check_fill.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/editops/route_strings.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "core/void/plane_offset.h"
#include "platform/msgbox.h"

namespace {

constexpr int kPlaneNetKey = 3;
constexpr int kPlaneLevelChain = 1;
constexpr int32_t kSparePrims = 2;
constexpr plat::Hwnd kActiveWindow = nullptr;

void StopBox(int text, int caption) {
  plat::MessageBox(kActiveWindow, QNT_LoadString(text), QNT_LoadString(caption), plat::MB_OK | plat::MB_ICONSTOP);
}

int32_t OutlineLineNo(const DataPH* plane) {
  if (plane->cnt < 1) return 0;
  return static_cast<const PzbRec*>(DAM_GetPageData(plane))[0].head.lineNo;
}

enum class Outcome { kOutside, kInside, kStop, kNoMemory };

// One plane: drawn in, converted and tested (notes 1 and 2).
Outcome TestPlane(DDMContext* ctx, DataPH* plane, int16_t level, int32_t x, int32_t y) {
  DataPH* copy = nullptr;
  if (TPL_GetLineWidth(DDM_Open_PlaneLineTable(ctx), OutlineLineNo(plane)) > 0) {
    copy = OFFSET(ctx, kActiveWindow, plane, 1);
    if (!copy) {
      StopBox(kIdsRoutePlaneOffsetFailed, kIdsRouteSignalCaption);
      return Outcome::kStop;
    }
  }
  const DataPH* source = copy ? copy : plane;
  std::vector<DrcPolyEdge> edges(size_t(std::max(source->cnt, 1)));
  DrcPolyHead head{};
  int32_t outerLast = -1;
  const bool polygon = drcPlnConvertPZBtoQN(kActiveWindow, source, 0, level, &head, edges.data(), int32_t(edges.size()),
                                            &outerLast, 0, OutlineLineNo(source)) != 0 &&
                       head.last >= 0;
  Outcome out = Outcome::kOutside;
  DRCLA* prims = nullptr;
  if (!polygon) {
    StopBox(kIdsDrcFillGarbled, kIdsDrcCaption);
    out = Outcome::kStop;
  } else if (!(prims = static_cast<DRCLA*>(
                   MemAlloc(kActiveWindow, sizeof(DRCLA) * size_t(head.last + 1 + kSparePrims), nullptr)))) {
    out = Outcome::kNoMemory;
  } else if (!drcPlnConvertPZBtodrcTantai(ctx, kActiveWindow, &head, edges.data(), 0, head.last, level, 0, 0, 0, 0, 0,
                                          prims)) {
    StopBox(kIdsDrcFillGarbled, kIdsDrcCaption);
    out = Outcome::kStop;
  } else if (DDM_PlnPointInsideCheck(ctx, source, head.last + 1, prims, level, x, y)) {
    out = Outcome::kInside;
  }
  if (prims) MemFree(kActiveWindow, prims, nullptr);
  if (copy) MemFree(kActiveWindow, copy, nullptr);
  return out;
}

}  // namespace

int DDM_PlnPointInsideCheck(DDMContext*, const DataPH*, int32_t count, const DRCLA* prims, int16_t, int32_t x,
                            int32_t y) {
  if (!prims || count < 1) return 0;
  return Plane_inside_check(x, y, count - 1, prims) ? 1 : 0;
}

int DDM_SigVia_PlnCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level, int32_t) {
  DataPH* levels = ctx ? DDM_Open_LevelTable(ctx) : nullptr;
  if (!levels || TLV_GetPosiNega(levels, level) == 0) return 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, kPlaneLevelChain, level); p;
       p = dam_NextPage(p, kKindPlanes, kPlaneLevelChain, level)) {
    if ((dam_Get_status_of_DataPH(p) & kPlanePageDeleted) || dam_Get_key_of_DataPH(p, kPlaneNetKey) != net) continue;
    switch (TestPlane(ctx, p, level, x, y)) {
      case Outcome::kInside:
        return 1;
      case Outcome::kStop:
        return 0;
      case Outcome::kNoMemory:
        return -1;
      case Outcome::kOutside:
        break;
    }
  }
  return 0;
}
