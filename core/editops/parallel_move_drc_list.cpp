// The line records of moved segments and the list the multi-line move
// collects for the command's clearance check afterwards (one list in the
// library, command thread only: one multi-line move at a time).
#include <cstring>

#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/editops/parallel_move.h"
#include "core/editops/parallel_move_catch.h"
#include "core/editops/parallel_move_entry_internal.h"
#include "core/editops/parallel_move_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_strings.h"

namespace {

// Builds line records for moved segments and gathers copies of them in one shared list for the
// later clearance check. PmvCollectLine appends to the list, DDM_ParallelMoveLineDrcDataGet hands
// out the list itself rather than a copy, and DDM_ParallelMoveLineDrcDataClear empties the shared
// state, so the list has to be fetched before it is cleared.
struct Collected {
  DDMLHead* list = nullptr;
  int32_t count = 0;
};
Collected g_collected;

}  // namespace

DDMLHead* DDM_ParallelMoveLine_MakeLineRec(DDMContext* ctx, FmtXY a, FmtXY b, int16_t level, int32_t lineNo,
                                           int32_t net) {
  DDMLHead* list = nullptr;
  DDMLRec* r = DDML_Append(ctx, &list);
  if (!r) return nullptr;
  r->level = level;
  QNFigRec& f = r->fig;
  f.kind = kFigKindLine;
  f.tableNo = lineNo;
  f.length = Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y);
  // The direction is stored as the vector from a to b: a (10, 20) and b (13, 24) give (3, 4).
  f.p.d = {b.x - a.x, b.y - a.y};
  f.u.ends = {a.x, a.y, b.x, b.y};
  f.phNet = -1;
  f.lgNet = net;
  f.pinNo = -1;
  return list;
}

DDMLHead* PmvSegmentLineRec(DDMContext* ctx, const SigStringData* s, int32_t k, int32_t lineNo, int32_t net) {
  const SigPoint* p = SigStringPoint(s, k);
  FmtXY a = PmvXY(p), b = PmvXY(SigStringPoint(s, k + 1));
  // Only a fillet at point k changes the ends; a fillet at k + 1 still gives that point's stored
  // position. When calc_Fillet fails, the record runs from point k to point k + 1. The caller must
  // make sure that k + 1 exists.
  if (p->kind == kSigPointFillet) {
    const FmtXY prev = SIG_GetPrevPoint(ctx, s, k), next = SIG_GetNextPoint(ctx, s, k);
    FmtXY centre, t1, t2;
    int side = 0, status = 0;
    if (calc_Fillet(p->x, p->y, prev.x, prev.y, next.x, next.y, p->value, &centre, &t1, &t2, &side, &status))
      a = t1, b = t2;
  }
  return DDM_ParallelMoveLine_MakeLineRec(ctx, a, b, s->level, lineNo, net);
}

void PmvCollectLine(DDMContext* ctx, const DDMLRec& rec) {
  if (DDMLRec* r = DDML_Append(ctx, &g_collected.list)) {
    *r = rec;
    g_collected.count = g_collected.list->count;
  }
}

DDMLHead* DDM_ParallelMoveLineDrcDataGet(int32_t* count) {
  if (count) *count = g_collected.count;
  return g_collected.list;
}

void DDM_ParallelMoveLineDrcDataClear() { g_collected = Collected{}; }

int32_t DDM_ParallelMoveLine_DrcWorkClear(DDMContext* ctx, plat::Hwnd, int32_t, SelectObj* lines) {
  const int32_t n = PmvCount(lines);
  for (int32_t c = 0; ctx && c < n; ++c) {
    const SelectGrpData& e = PmvEntry(lines, c);
    // Strings already replaced keep their convSwitch. They still count in the result, which is the
    // number of entries and not of strings reset.
    if (e.flags & kPmvReplaced) continue;
    if (SigStringData* s = PmvStringAt(ctx, e.pageNo, e.index)) s->convSwitch = 0;
  }
  return n;
}
