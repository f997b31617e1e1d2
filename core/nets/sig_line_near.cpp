// Line-end tests over a net's signal strings, read by the via-number
// maintenance (which levels a via connects) and the routing checks.
//
// NOTES ON THE DESIGN
//
// (1) Strings come from design files: the points tested are bounded by the
//     string's used count, its capacity and its record length.
// (2) A deleted string still counts when another member holds it (0x4001):
//     its owner has not given it up, so a via there stays connected.
#include "core/nets/sig_line_near.h"

#include <algorithm>

#include "core/base/geometry/distance.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_string_walk.h"
#include "core/nets/sig_strings.h"
#include "core/tables/level_table.h"

namespace {

bool Near(FmtXY p, int32_t x, int32_t y) { return SigPointsNear(p.x, p.y, x, y); }

int32_t PointsHeld(const SigStringData* s) {
  int32_t byLength = (int32_t(int16_t(s->length)) - kSigStringHeadBytes) / kSigPointBytes;
  return std::max(0, std::min({s->used, s->capacity, byLength}));
}

struct LineSearch {
  DDMContext* ctx;
  int32_t x, y;
  bool anyLevel;
  int32_t viaLayer;
  DataPH* levels;
  int skipMarked;
  bool hit;
};

void TestString(void* string, void* user) {
  auto* q = static_cast<LineSearch*>(user);
  auto* s = static_cast<SigStringData*>(string);
  if (q->hit) return;
  if ((s->status & kSigStsDeleted) && !(s->status & kSigStsHeld)) return;
  if (!q->anyLevel && TLV_GetViaLayerIdx(q->levels, s->level) != q->viaLayer) return;
  q->hit = DDM_SigStringPntNearCheck(q->ctx, s, q->x, q->y, q->skipMarked) != 0;
}

}  // namespace

int DDM_SigStringPntNearCheck(DDMContext* ctx, const void* string, int32_t x, int32_t y, int skipMarked) {
  if (!string) return 0;
  auto* s = static_cast<const SigStringData*>(string);
  int32_t n = PointsHeld(s);
  for (int32_t i = 0; i + 1 < n; ++i) {
    const SigPoint* p = SigStringPoint(s, i);
    if (skipMarked && (p->marks & kSigPtMarkInUse)) continue;
    if (p->kind == kSigPointFirst || p->kind == kSigPointLine) {
      if (Near(FmtXY{p->x, p->y}, x, y) || Near(SIG_GetNextPoint(ctx, s, i), x, y)) return 1;
    } else if (p->kind == kSigPointFillet) {
      if (Near(SIG_GetPrevPoint(ctx, s, i), x, y) || Near(SIG_GetNextPoint(ctx, s, i), x, y)) return 1;
    }
  }
  return 0;
}

int DDM_SigDataExistCheck_SigLine(DDMContext* ctx, int32_t netNo, int32_t x, int32_t y, int16_t level,
                                  int skipMarked) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  if (!levels && level != 0) return 0;
  LineSearch q{ctx, x, y, level == 0, level == 0 ? 0 : TLV_GetViaLayerIdx(levels, level), levels, skipMarked, false};
  // The net's groups from the net-number index, not a walk of every net.
  ForEachGroupOfNet(ctx, netNo, [&](NetGrpData* grp) {
    const int32_t pages = std::min(grp->count, NetGrpListRoom(grp));
    for (int32_t j = 0; j < pages && !q.hit; ++j)
      SIG_ForEachStringRecord(ctx, NetGrpDataPage(ctx, grp, j, kPageCodeSigString), &TestString, &q);
    return q.hit;
  });
  return q.hit ? 1 : 0;
}

int DDM_SigLineExistCheck(DDMContext* ctx, int32_t netNo, int32_t x, int32_t y, int16_t level, int skipMarked) {
  return DDM_SigDataExistCheck_SigLine(ctx, netNo, x, y, level, skipMarked);
}
