// The catch of the multi-part move: its order of steps and the small tests
// the steps share (see the header).
#include "core/editops/move_multi_catch.h"

#include <algorithm>

#include "core/base/geometry/coordinates.h"
#include "core/db/parts/part_records.h"
#include "core/editops/move_common.h"
#include "core/editops/move_multi_catch_internal.h"
#include "core/editops/move_multi_entries_internal.h"
#include "core/editops/sig_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {
// The cap works on each side separately: an aperture of 40000 by 2000 gives a box of 30000 by
// 2000.
constexpr int32_t kFlashSideMax = 30000;
}

bool MoveCatchRun::Inside(int32_t x, int32_t y) const {
  return DDM_MoveSymMultiCommon_CheckInPnts({x, y}, count, points) != 0;
}

// Rectangles run left, top, right, bottom with top as the larger y, so callers pass max y second
// and min y last. The result goes into a separate rectangle, and the stored one is replaced only
// once it is complete.
void MoveCatchRun::Grow(const LtrbRect& r) {
  const LtrbRect own{obj->rect[0], obj->rect[1], obj->rect[2], obj->rect[3]};
  LtrbRect grown{};
  DDM_MoveSymMultiCommon_NewRect(&grown, own, r);
  obj->rect[0] = grown.left, obj->rect[1] = grown.top, obj->rect[2] = grown.right, obj->rect[3] = grown.bottom;
}

// The list head is replaced only on success, so a failed call leaves the list as it was. Rats,
// string points and figure lines are added with merge because several pads and the area can reach
// the same element. Parts, vias, planes and texts are visited once per catch and go in without it.
bool MoveCatchRun::Add(SelectObj** list, int32_t kind, DAMPageNo page, int32_t index, int32_t point, DAMPageNo owner,
                       bool merge) {
  auto* add = merge ? DDM_MoveSymMultiCommon_FindSetObj : DDM_MoveSymMultiCommon_SetObj;
  SelectObj* grown = add(ctx, *list, kind, page, index, point, 0, 0, owner, 0, 0, 0, 0);
  if (!grown) {
    *errorFlag = 1;
    return false;
  }
  *list = grown;
  return true;
}

// On false, w and h are left untouched, so callers must test the result before using them.
bool MoveFlashBox(DDMContext* ctx, int32_t viaNo, int16_t level, int32_t* w, int32_t* h) {
  void* vias = TVT_Of(ctx);
  DataPH* sizes = TSZ_Of(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  if (!row || !sizes) return false;
  const int32_t apt = TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias), row, level);
  if (apt <= 0) return false;
  const FmtXY size = TSZ_Get_OutWidthXY(TSZ_Get_TszTblRec(sizes, apt));
  *w = std::min(size.x, kFlashSideMax);
  *h = std::min(size.y, kFlashSideMax);
  return true;
}

// The point test runs only when the via row has an aperture on this level, so the zero box set
// here is never tested.
bool MoveFlashHolds(DDMContext* ctx, int32_t viaNo, int16_t level, int32_t cx, int32_t cy, int32_t px, int32_t py) {
  int32_t w = 0, h = 0;
  return MoveFlashBox(ctx, viaNo, level, &w, &h) && PointInRectCheck(cx, cy, w, h, px, py);
}

// Without a level table every level counts as unlocked.
bool MoveLevelLocked(DDMContext* ctx, int16_t level) {
  DataPH* levels = TLV_Of(ctx);
  return levels && TLV_CheckLevelLock(levels, level) != 0;
}

bool MoveLevelShown(DDMContext* ctx, int16_t level) { return !SigLevelHidden(ctx, level); }

int DDM_MoveSymMulti_ViaDispCheck(DDMContext* ctx, int32_t viaNo) {
  void* vias = TVT_Of(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  if (!row) return 0;
  // A slot without a level hides the slots after it: with slot levels 3, 0 and 5, a pad found only
  // on level 5 still gives 0.
  for (int32_t slot = 0; slot < 3; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (level <= 0) return 0;
    if (TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias), row, level) > 0) return 1;
  }
  return 0;
}

namespace {

// A via with kSigStsHidden set does not count here. The test picks vias that have neither status
// bit and no pad on a display level.
bool HiddenVia(DDMContext* ctx, const SigVia& v) {
  return !(v.status & (kSigStsDeleted | kSigStsHidden)) && !DDM_MoveSymMulti_ViaDispCheck(ctx, v.viaNo);
}
// Both halves pass through uint32_t so that a negative y cannot spread its sign bits over x: (1,
// -1) becomes 0x00000001FFFFFFFF. The order of the keys has no geometric meaning, but sorting and
// searching share it.
int64_t PointKey(int32_t x, int32_t y) { return int64_t(uint64_t(uint32_t(x)) << 32 | uint32_t(y)); }

}  // namespace

// The flag, not an empty list, records that the vias were read, so a design without hidden vias is
// not walked again for each point. The sort must precede the binary search below.
int MoveCatchRun::HiddenViaCheck(int32_t x, int32_t y) {
  if (!hiddenViasRead) {
    ForEachViaRecord(ctx, [&](NetGrpData*, SigVia* v) {
      if (HiddenVia(ctx, *v)) hiddenVias.push_back(PointKey(v->x, v->y));
      return false;
    });
    std::sort(hiddenVias.begin(), hiddenVias.end());
    hiddenViasRead = true;
  }
  return std::binary_search(hiddenVias.begin(), hiddenVias.end(), PointKey(x, y)) ? 0 : 1;
}

int DDM_MoveSymMulti_HiddenViaCheck(DDMContext* ctx, int32_t x, int32_t y) {
  bool hidden = false;
  ForEachViaRecord(ctx, [&](NetGrpData*, SigVia* v) {
    // Returning true at the first match ends the walk, so a later via cannot overwrite the result.
    hidden = v->x == x && v->y == y && HiddenVia(ctx, *v);
    return hidden;
  });
  return hidden ? 0 : 1;
}

void DDM_MoveSymMulti_QnSymWorkFlgClear(DDMContext* ctx) {
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i)
    if (SymbolRec* part = MovePartRecord(ctx, SymPartAt(ctx, i))) part->moveWork = 0;
  ForEachSigRecord<Rats>(ctx, kPageCodeRats, kRatsBytes, kSigKindRats, 0, [](NetGrpData*, Rats* r) {
    if (!(r->status & kSigStsDeleted)) {
      r->endFlags = 0;
      r->status &= ~kRatsStsEnd1Fixed;
    }
    return false;
  });
}

// The order matters: parts and both kinds of via come first because the signal and figure-line
// steps read those lists to find what lies under the caught pads. No list is released on a
// negative return, so whatever was gathered stays in obj. The error flag must come in as 0, since
// nothing here clears it.
int DDM_MoveSymMulti_Catch(DDMContext* ctx, int32_t count, const FmtXY* points, int16_t catchFigures,
                           int32_t catchPlanes, MoveSymMultiObj* obj, int32_t* errorFlag, int16_t wholeMode,
                           int32_t catchTexts, int32_t* lockFlag, int32_t* fillLimitFlag) {
  if (!ctx || !obj || !points || count < 1 || !errorFlag || !lockFlag || !fillLimitFlag) return -1;
  // The rectangle starts inverted, left and bottom at the largest value and right and top at the
  // smallest, so that the first real rectangle replaces all four. The left value also serves as
  // the mark that nothing has been caught yet.
  obj->rect[0] = 0x7FFFFFFF;
  obj->rect[1] = int32_t(0x80000000u);
  obj->rect[2] = int32_t(0x80000000u);
  obj->rect[3] = 0x7FFFFFFF;
  MoveCatchRun run{ctx, obj, count, points, errorFlag, lockFlag};
  if (!DDM_MoveSymMulti_SymCatch(run, wholeMode)) return -1;
  if (catchFigures && !DDM_MoveSymMulti_QnViaCatch(run)) return -1;
  if (!DDM_MoveSymMulti_SigViaCatch(run)) return -1;
  if (catchPlanes && !DDM_MoveSymMulti_PlaneCatch(run, fillLimitFlag)) return -1;
  if (!DDM_MoveSymMulti_SigCatch(run)) return -1;
  if (catchFigures) {
    if (!DDM_MoveSymMulti_QnLineCatch(run)) return -1;
    if (obj->qnLineList) {
      if (!DDM_MoveSymMulti_QnArcCheck(ctx, obj->qnLineList)) return -2;
      obj->arcSave = DDM_MoveSymMulti_QnArcSave(ctx, obj->qnLineList, &obj->arcSaveCount, errorFlag);
      // The flag decides, not the pointer, because a null result also means that there was nothing
      // to copy.
      if (*errorFlag) return -1;
    }
  }
  if (catchTexts && !DDM_MoveSymMulti_TextCatch(run)) return -1;
  // A left edge still at its starting value means that no step grew the rectangle, which counts as
  // nothing caught.
  return obj->rect[0] == 0x7FFFFFFF ? -1 : 0;
}
