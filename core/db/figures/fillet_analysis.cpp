/*
 * Finds the straight figure lines that a cut line crosses, and moves the near ends of a pair of
 * lines to a candidate point or back. DDM_Anl_Fillet_Catch builds a selection and a crossing list
 * with matching indexes, and the sort keeps them matching. The pair's records are then named in a
 * FilletJoinRec, from which the crossing step can read the lines and save their near ends. The
 * checks and the final move work from that join record, with candidate points the caller has
 * filled in. Records are looked up by page and index on each use, through LineOf or EntryOf.
 */
#include "core/db/figures/fillet_analysis.h"

#include <algorithm>
#include <utility>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/line_list_internal.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"

namespace {

constexpr uint32_t kFigRecordsTaken = kFigDeleted | kFigInUse | kFigHeld;

// The page is fetched afresh on each call, so a join does not depend on a record staying at one
// address. An index below 0 or at the record count gives null: with 10 records on the page, 9 is
// the last index accepted.
QNFigRec* LineOf(DDMContext* ctx, const FilletJoinLine& l) {
  void* data = ctx ? DAM_GetPage(ctx->dam, l.page) : nullptr;
  if (!data || l.index < 0 || l.index >= FigPageRecordCount(DAM_GetPageHeader(data), sizeof(QNFigRec)))
    return nullptr;
  return static_cast<QNFigRec*>(data) + l.index;
}

const SelectGrpData* EntryOf(const SelectObj* sel, int32_t i) {
  if (!sel || sel->grpNum < 1 || !sel->grp[0] || i < 0 || i >= sel->grp[0]->count) return nullptr;
  return &sel->grp[0]->data[i];
}

FmtXY NearEnd(const QNFigRec& r, bool first) {
  return first ? FmtXY{r.u.ends.x1, r.u.ends.y1} : FmtXY{r.u.ends.x2, r.u.ends.y2};
}

void SetNearEnd(QNFigRec& r, bool first, const int32_t p[2]) {
  if (first) r.u.ends.x1 = p[0], r.u.ends.y1 = p[1];
  else r.u.ends.x2 = p[0], r.u.ends.y2 = p[1];
}

// Has to follow a move of an end, because p.d and length are stored values derived from the ends:
// (0,0) to (30,40) gives dx 30, dy 40, length 50. Arcs are left alone, since for them p holds the
// centre and length the radius.
void Reshape(QNFigRec& r) {
  if (r.kind != kFigKindLine) return;
  r.p.d.dx = r.u.ends.x2 - r.u.ends.x1;
  r.p.d.dy = r.u.ends.y2 - r.u.ends.y1;
  r.length = Distance_Pnt_to_Pnt(r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2);
}

// A taperPage equal to the default DAMPageNo means that no taper is attached.
bool Eligible(const QNFigRec& r) {
  return !(r.status & kFigRecordsTaken) && r.kind == kFigKindLine && r.taperPage == DAMPageNo{};
}

}  // namespace

SelectObj* DDM_Anl_Fillet_Catch(plat::Hwnd owner, DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                FilletCrossList** list) {
  if (list) *list = nullptr;
  PCBInfData* root = ctx ? DDM_Open_PCBInfData(ctx) : nullptr;
  DataPH* levels = TLV_Of(ctx);
  if (!root || !levels || !list) return nullptr;
  const int16_t active = TLV_GetActiveLevel(levels);
  SelectObj* sel = nullptr;
  FilletCrossList* crosses = nullptr;
  int32_t count = 0;
  // Releases whatever has been built so far; when nothing was found both pointers are still null
  // and it just returns null.
  auto fail = [&]() -> SelectObj* {
    if (sel) DDM_SelectObjFree(ctx, sel);
    if (crosses) MemFree(owner, crosses, kFilletCaption);
    return nullptr;
  };
  for (int32_t li = 0; li < root->lists[2].count; ++li) {
    const DAMPageNo lpNo = DDM_PCBInf_GetEntry(root, 2, li);
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, lpNo));
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage) continue;
    for (int32_t pi = 0; pi < FigLevelPageEntryCount(lp); ++pi) {
      DataPH* h = dAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, pi));
      if (!h || DAM_GetPageCode(DAM_GetPageData(h)) != kPageCodeFigLinePage) continue;
      const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(h, 1));
      // Key 1 of a figure page is its level, so one test settles the whole page.
      if (level != active || TLV_CheckLevelLock(levels, level)) continue;
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(h));
      for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i) {
        const QNFigRec& r = recs[i];
        FmtXY at{};
        if (!Eligible(r) ||
            LineLineCross(x1, y1, x2, y2, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2, &at) != 1)
          continue;
        // Room for the count and count + 1 entries, as the new one is not counted yet: with 2
        // stored, 16 + 24 = 40 bytes, which is 4 + 3 * 12.
        const size_t bytes = 16 + 12 * size_t(count);
        void* grown = crosses ? MemReAlloc(owner, crosses, bytes, kFilletCaption) : MemAlloc(owner, bytes, kFilletCaption);
        // crosses is replaced only after this test, so fail still has the earlier block to free.
        if (!grown) return fail();
        crosses = static_cast<FilletCrossList*>(grown);
        crosses->entries[count] = {at.x, at.y, Distance_Pnt_to_Pnt(x1, y1, at.x, at.y)};
        ++count;
        // Added straight after its crossing, so that entry k of group 0 and crosses->entries[k]
        // describe the same line.
        SelectObj* added = DDM_SelectObj_AddData(ctx, sel, 0, int32_t(h->pageNo), i, 0, 0, 0, int32_t(lpNo), 0, 0,
                                                 0, 0);
        if (!added) return fail();
        sel = added;
      }
    }
  }
  if (count == 0) return fail();
  // The count and *list are set only once the walk is complete, so a caller is not handed a partly
  // built list.
  crosses->count = count;
  *list = crosses;
  return sel;
}

SelectObj* DDM_Anl_Fillet_CatchDataSort(FilletCrossList* list, SelectObj* sel) {
  if (!list || !sel || sel->grpNum < 1 || !sel->grp[0]) return sel;
  // The smaller count bounds both arrays, so neither is read past its end if they differ.
  const int32_t n = std::min(list->count, sel->grp[0]->count);
  for (int32_t i = 0; i + 1 < n; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      if (list->entries[j].distance < list->entries[i].distance) {
        // Both arrays must be exchanged together or the indexes stop matching. Distances 50, 20,
        // 30 become 20, 50, 30 in the first pass and 20, 30, 50 in the second.
        std::swap(list->entries[i], list->entries[j]);
        std::swap(sel->grp[0]->data[i], sel->grp[0]->data[j]);
      }
  return sel;
}

void DDM_Anl_Fillet_MakeJoinDataFromSelObj(DDMContext*, const SelectObj* sel1, const SelectObj* sel2, int32_t index,
                                           FilletJoinRec* joins) {
  if (!joins || index < 0) return;
  FilletJoinRec& j = joins[index];
  const SelectGrpData* sels[2] = {EntryOf(sel1, index), EntryOf(sel2, index)};
  // A selection without this entry leaves that line's page and index in the join as they were.
  for (int k = 0; k < 2; ++k)
    if (sels[k]) j.line[k].page = sels[k]->pageNo, j.line[k].index = sels[k]->index;
}

// Needs the page and index of both lines in the join already. The near ends copied here are what
// DDM_PdlJoinLine_ChangePoint writes back for point -1, so this has to run before the lines are
// moved.
void DDM_Anl_Fillet_MakeJoinDataFromKouten(DDMContext* ctx, int32_t x, int32_t y, int32_t index,
                                           FilletJoinRec* joins) {
  if (!joins || index < 0) return;
  FilletJoinRec& j = joins[index];
  int32_t* nearEnds[2] = {j.near1, j.near2};
  for (int k = 0; k < 2; ++k) {
    const QNFigRec* r = LineOf(ctx, j.line[k]);
    if (!r) continue;
    const int32_t d1 = Distance_Pnt_to_Pnt(x, y, r->u.ends.x1, r->u.ends.y1);
    const int32_t d2 = Distance_Pnt_to_Pnt(x, y, r->u.ends.x2, r->u.ends.y2);
    j.line[k].nearFirst = d1 < d2 ? 1 : 0;
    const FmtXY e = NearEnd(*r, d1 < d2);
    nearEnds[k][0] = e.x, nearEnds[k][1] = e.y;
  }
}

int DDM_Anl_Fillet_GetAdr(DDMContext* ctx, const SelectObj* sel, int32_t index, DataPH** page, QNFigRec** rec,
                          int16_t* level) {
  const SelectGrpData* e = EntryOf(sel, index);
  DataPH* h = e && ctx ? dAM_GetPage(ctx->dam, e->pageNo) : nullptr;
  // The outputs are written only after this check, so on a return of 0 they keep their old values.
  if (!h || e->index < 0 || e->index >= FigPageRecordCount(h, sizeof(QNFigRec))) return 0;
  if (page) *page = h;
  if (rec) *rec = static_cast<QNFigRec*>(DAM_GetPageData(h)) + e->index;
  if (level) *level = static_cast<int16_t>(dam_Get_key_of_DataPH(h, 1));
  return 1;
}

int DDM_PdlJoinLine_CheckLength(DDMContext* ctx, const FilletJoinRec* join, int point, int line) {
  if (!join || point < 0 || point > 1 || line < 0 || line > 1) return 0;
  const QNFigRec* r = LineOf(ctx, join->line[line]);
  if (!r) return 0;
  const FmtXY c{join->point[point][0], join->point[point][1]};
  const bool nearFirst = join->line[line].nearFirst != 0;
  // Only the near end is replaced, and a stays the first point and b the second, because an arc's
  // length depends on the direction it is run in.
  const FmtXY a = nearFirst ? c : FmtXY{r->u.ends.x1, r->u.ends.y1};
  const FmtXY b = nearFirst ? FmtXY{r->u.ends.x2, r->u.ends.y2} : c;
  const int32_t minLength = DdmlMinLineLength(ctx);
  if (r->kind == kFigKindLine) return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y) >= minLength ? 1 : 0;
  const int flag = r->kind == kFigKindArcCw ? 1 : 0;
  return GetArcDistance2(a.x, a.y, b.x, b.y, flag, r->p.centre.x, r->p.centre.y, r->length) >= minLength ? 1 : 0;
}

int DDM_PdlJoinLine_CheckSamePnt(DDMContext* ctx, const FilletJoinRec* join, int point, int line) {
  if (!join || point < 0 || point > 1 || line < 0 || line > 1) return 0;
  const QNFigRec* r = LineOf(ctx, join->line[line]);
  if (!r) return 0;
  // The comparison is exact, without tolerance: an end one unit away counts as a different point.
  const FmtXY e = NearEnd(*r, join->line[line].nearFirst != 0);
  return e.x == join->point[point][0] && e.y == join->point[point][1] ? 1 : 0;
}

int DDM_PdlJoinLine_ChangePoint(DDMContext* ctx, FilletJoinRec* join, int point, int move1, int move2) {
  if (!join || point < -1 || point > 1) return 0;
  const int32_t* back[2] = {join->near1, join->near2};
  // Point -1 overrides both move flags, so a restore always covers both lines.
  const bool move[2] = {point == -1 || move1 != 0, point == -1 || move2 != 0};
  for (int k = 0; k < 2; ++k) {
    QNFigRec* r = LineOf(ctx, join->line[k]);
    if (!r) continue;
    if (move[k]) SetNearEnd(*r, join->line[k].nearFirst != 0, point == -1 ? back[k] : join->point[point]);
    Reshape(*r);
  }
  return 1;
}
