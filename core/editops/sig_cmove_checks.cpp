/*
 * Tests a planned corner move before any record is changed. One walk measures each moved string
 * point against its neighbours; a second builds a temporary line or via at each new place and
 * hands it to the object checks. Both shift a record's own position by (to - from) rather than
 * placing it at the target. DDM_SigCMoveDataMove runs the length test first and stops there if it
 * fails.
 */
#include "core/editops/sig_cmove_checks.h"

#include <algorithm>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/pnt_obj_check.h"
#include "core/editops/sig_place_buffer.h"
#include "core/editops/sig_place_via.h"
#include "core/editops/via_obj_check.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/select/net_sel_netno.h"
#include "core/select/sel_records_internal.h"
#include "core/editops/sig_sel_entry_internal.h"
#include "core/select/select_obj.h"

namespace {

// The bounds in r can only grow, so the caller must seed them before the first call.
void Widen(int32_t* r, FmtXY a, FmtXY b) {
  r[0] = std::min({r[0], a.x, b.x});
  r[1] = std::min({r[1], a.y, b.y});
  r[2] = std::max({r[2], a.x, b.x});
  r[3] = std::max({r[3], a.y, b.y});
}

// Exact: the squares of 32-bit differences fit in 64 bits.
bool ShorterThan(FmtXY a, FmtXY b, int64_t min) {
  const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
  // Strict, so a segment of exactly the minimum passes: with min 100, a difference of (60, 80)
  // gives 10000 and passes, while (60, 79) gives 9841 and is too short.
  return dx * dx + dy * dy < min * min;
}

}  // namespace

int DDM_SigCMove_LengthCheck(DDMContext* ctx, const SelectObj* sel, int32_t fromX, int32_t fromY, int32_t toX,
                             int32_t toY, int32_t rects[2][4]) {
  if (SelGroup0Count(ctx, sel) < 1) return 0;
  // Clamped because the minimum gets squared: -50 would otherwise act as 50. With 0 no segment
  // counts as too short.
  const int64_t min = std::max<int32_t>(0, ENV_GetLineLenMin(DDM_Open_EnvironTable(ctx)));
  const int32_t dx = toX - fromX, dy = toY - fromY;
  for (int32_t i = 0; i < sel->grp[0]->count; ++i) {
    const SelectGrpData& e = sel->grp[0]->data[i];
    uint32_t code = 0;
    const void* rec = SelEntryRecord(ctx, &e, &code);
    if (!rec) return 0;
    if (code != kPageCodeSigString) continue;
    const SigPoint* p = StringPointAt(rec, e.pointIndex);
    if (!p) continue;
    const FmtXY old{p->x, p->y}, moved{p->x + dx, p->y + dy};
    // The neighbours stay where they are. An end point has only one, so the null test below skips
    // the other side.
    for (const int32_t q : {e.pointIndex - 1, e.pointIndex + 1}) {
      const SigPoint* n = StringPointAt(rec, q);
      if (!n) continue;
      if (ShorterThan(moved, {n->x, n->y}, min)) return 0;
      if (rects) {
        Widen(rects[0], old, {n->x, n->y});
        Widen(rects[1], moved, {n->x, n->y});
      }
    }
  }
  return 1;
}

int DDM_SigCMove_ConnectCheck(plat::Hwnd, DDMContext* ctx, const SelectObj* sel, int32_t fromX, int32_t fromY,
                              int32_t toX, int32_t toY, int32_t) {
  if (SelGroup0Count(ctx, sel) < 1) return 0;
  const int32_t dx = toX - fromX, dy = toY - fromY;
  int code = 0;
  for (int32_t i = 0; i < sel->grp[0]->count; ++i) {
    const SelectGrpData& e = sel->grp[0]->data[i];
    uint32_t pageCode = 0;
    const void* rec = SelEntryRecord(ctx, &e, &pageCode);
    // The 0 does not stop DDM_SigCMoveDataMove; its own later walk over the entries meets the
    // missing record and returns -71.
    if (!rec) return 0;
    int32_t net = -1, netWord = -1;
    char name[32], name2[32];
    DDM_NetSelDataNetno(ctx, sel, 0, i, &net, &netWord, name, name2);
    SigPlaceTmpItem item{};
    if (pageCode == kPageCodeSigString) {
      const auto* s = static_cast<const SigStringData*>(rec);
      const SigPoint* p = StringPointAt(rec, e.pointIndex);
      if (!p) continue;
      DDM_SigPlace_MakeTmpLine(&item, ctx, 0, p->x + dx, p->y + dy, 0, 0, net, -1, s->level, s->lineNo);
      FmtXY at{};
      code = DDM_SigPlace_PntObjCheck(ctx, &item, kPntObjStart, 0, 0, &at);
    } else if (pageCode == kPageCodeSigVia) {
      const auto* v = static_cast<const SigVia*>(rec);
      int made = 0;
      DDM_SigPlace_MakeTmpVia(&item, ctx, 0, v->x + dx, v->y + dy, net, 0, v->viaNo, 0, &made);
      code = DDM_SigPlace_ViaObjCheck2(ctx, &item);
    } else {
      continue;
    }
    // Only a negative code ends the walk; a code of 0 or more is overwritten by the next checked
    // entry.
    if (code < 0) return code;
  }
  return code;
}
