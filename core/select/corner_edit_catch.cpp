// The catches of the corner-move and corner-delete commands: the corner, then
// what of its net hangs on it.
#include <algorithm>

#include "core/base/geometry/distance.h"
#include "core/base/res/string_table.h"
#include "core/concurrent/member_client.h"
#include "core/nets/sel_data_net.h"
#include "core/select/corner_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_getters.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/select/select_strings.h"
#include "core/nets/sig_string_join.h"
#include "core/select/via_catch.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

// Finds the corner under a pick, then gathers or counts what of the same net stands at its
// position. Both commands go through TakeCorner, which reduces a temporary selection to a
// position, level and net for the later searches. The move builds one list in the order via, rats
// ends, string points; the delete joins the net's strings first, then returns the points or
// refuses with a status. A returned selection passes to the caller, and those not returned are
// freed here.
constexpr int32_t kNearVia = 100;
constexpr unsigned kMbIconWarning = 0x30;
constexpr uint32_t kNetJoinCode = 5;

struct CaughtCorner {
  FmtXY pos;
  int16_t level;
  int32_t net;
};

// Catches the corner and reads it; false (the list freed) when there is none
// or its level or net is not above 0.
bool TakeCorner(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, const int32_t point[2], int32_t rx, int32_t ry,
                CaughtCorner* out) {
  SelectObj* sel = DDM_SigCornerCatch(ctx, view, cond, point[0], point[1], rx, ry);
  if (DDM_GetSelectGrpDataNum(ctx, sel, 0) < 1) {
    DDM_SelectObjFree(ctx, sel);
    return false;
  }
  *out = CaughtCorner{DDM_GetSelStringPoint(ctx, sel, 0, 0), DDM_GetSelLineLevel(ctx, sel, 0, 0),
                      DDM_Get_SelDataNetNo(ctx, sel, 0, 0)};
  DDM_SelectObjFree(ctx, sel);
  // The output is already written when this test fails, so callers may use it only after true.
  return out->level > 0 && out->net > 0;
}

void PinWarning(plat::Hwnd view) {
  plat::MessageBox(view, QNT_LoadString(kIdsCornerHasPin), QNT_LoadString(kIdsSelWarningCaption), kMbIconWarning);
}

// A via catch with a condition of its own on the corner's level and net.
template <typename Catch>
SelectObj* ViaAt(DDMContext* ctx, const CaughtCorner& c, Catch viaCatch) {
  // The search needs its own condition because the user's filters could hide a via standing on
  // this corner. It lives only for the call; the selection returned outlives it.
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, c.level, 0, c.net, nullptr, nullptr, 0);
  if (!cond) return nullptr;
  SelectObj* vias = viaCatch(ctx, cond, c.pos.x, c.pos.y);
  DDM_DelSelCondition(ctx, cond);
  return vias;
}

}  // namespace

SelectObj* DDM_SigCMoveCornerCatch(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, const int32_t point[2],
                                   int32_t rx, int32_t ry, int32_t, int32_t corner[2], int32_t* pinElement) {
  CaughtCorner c{};
  if (!ctx || !cond || !TakeCorner(ctx, view, cond, point, rx, ry, &c)) return nullptr;
  *pinElement = 0;
  int32_t element = 0;
  // A pin warns but does not stop the move, unlike in the delete, where it refuses.
  if (DDM_SigPinElementAtPoint(ctx, c.net, c.pos, &element)) {
    PinWarning(view);
    *pinElement = element;
  }
  int32_t apertures[kAptNoTblEntries] = {};
  SelectObj* list = ViaAt(ctx, c, DDM_SigViaCatch);
  const FmtXY via = DDM_GetSelViaPoint(ctx, list, 0, 0);
  // At a distance of 99 the corner snaps to the via centre and the via stays first in the list; at
  // 100 the via is dropped.
  if (list && Distance_Pnt_to_Pnt(via.x, via.y, c.pos.x, c.pos.y) < kNearVia) {
    c.pos = via;
    DDM_Get_AptNoTbl(ctx, 0, DDM_GetSelViaViano(ctx, list, 0, 0), apertures);
  } else {
    DDM_SelectObjFree(ctx, list);
    list = nullptr;
    // Without a via only the corner's own level is searched: for level 3, entry 3 becomes -1 and
    // the others stay 0, which the loop skips.
    if (c.level < kAptNoTblEntries) apertures[c.level] = -1;
  }
  corner[0] = c.pos.x;
  corner[1] = c.pos.y;
  list = DDM_SamePointRatsEndCatch(ctx, c.pos.x, c.pos.y, c.net, 0, 0, list);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  // The level count is capped at the table's last index, so the loop cannot read past apertures.
  const int32_t last = std::min(levels ? TLV_Get_Level_UseNum(levels) : 0, kAptNoTblEntries - 1);
  for (int16_t n = 1; list && n <= last; ++n) {
    if (apertures[n] != -1 && apertures[n] <= 0) continue;
    int32_t status = 0;
    list = DDM_SamePadStringPointCatch(ctx, c.pos.x, c.pos.y, c.net, n, apertures[n], 0, 0, list, &status);
  }
  if (DDM_GetSelectGrpDataNum(ctx, list, 0) > 0) return list;
  DDM_SelectObjFree(ctx, list);
  return nullptr;
}

SelectObj* DDM_SigCDelConrnerCatch(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, const int32_t point[2],
                                   int32_t rx, int32_t ry, int32_t* status) {
  if (!ctx || !cond) return nullptr;
  SelectObj* first = DDM_SigCornerCatch(ctx, view, cond, point[0], point[1], rx, ry);
  if (!first) return nullptr;
  int32_t net = -1, netWord = -1;
  DDM_NetSelDataNetno(ctx, first, 0, 0, &net, &netWord, nullptr, nullptr);
  DDM_SelectObjFree(ctx, first);
  // Joining can change the strings an earlier selection refers to, so the first catch is freed
  // before it and the corner is caught afresh afterwards.
  if (DDM_MargeOneSigString(ctx, net))
    TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kNetJoinCode, 1, 0, net, 0, 0, 0, 0, nullptr);

  CaughtCorner c{};
  if (!TakeCorner(ctx, view, cond, point, rx, ry, &c)) return nullptr;
  if (SelectObj* via = ViaAt(ctx, c, DDM_SigViaCentreCatch)) {
    DDM_SelectObjFree(ctx, via);
    *status = -3;
    return nullptr;
  }
  if (DDM_SigPinCatch_Point(ctx, c.pos.x, c.pos.y, c.net, c.level)) {
    PinWarning(view);
    *status = -4;
    return nullptr;
  }
  int32_t ignored = 0;
  SelectObj* points = DDM_SamePadStringPointCatch(ctx, c.pos.x, c.pos.y, c.net, c.level, -1, 0, 0, nullptr, &ignored);
  const int32_t count = DDM_GetSelectGrpDataNum(ctx, points, 0);
  int32_t ends = 0;
  for (int32_t i = 0; i < count; ++i) {
    const SelectGrpData& e = points->grp[0]->data[i];
    const void* s = SelEntryRecord(ctx, &e, nullptr);
    // A point inside a string joins two segments and counts 2; a string's first or last point
    // counts 1, as does one whose record is not found.
    ends += 1 + (s && e.pointIndex != 0 && e.pointIndex != StringUsed(s) - 1 ? 1 : 0);
  }
  // One inner point (1 point, 2 ends) or two string ends (2 points, 2 ends) pass. A lone string
  // end gives -1, an inner point plus a string end makes 3 ends and gives -3, and three points
  // give -2 whatever their ends.
  const int32_t refusal = count == 0 ? -1 : count >= 3 ? -2 : ends > 2 ? -3 : ends < 2 ? -1 : 0;
  // Success leaves *status as it was, so the result is told by the returned pointer.
  if (refusal == 0) return points;
  DDM_SelectObjFree(ctx, points);
  *status = refusal;
  return nullptr;
}
