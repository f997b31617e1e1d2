// NOTES ON THE DESIGN
//
// (1) Marks are reported both ways: the other members delete their own
//     marked tapers when the delete arrives, so a mark let go here must be
//     let go there too.
// (2) The point catch first tests the taper's extent (the pad disc, both
//     ends of its line, grown by the tolerance and the line width): a fan
//     of a straight line lies inside it. Arc fans are always tested whole.
#include "core/editops/fig_taper_catch.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/figure_hit.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/figures/line_list.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/editops/sig_walk_internal.h"
#include "core/select/hit_primitives.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"

namespace {

constexpr uint32_t kTaperInUse = 0x2;
constexpr uint32_t kTaperHeld = 0x4;

// The constant holds two bits, 0x4001, and both must be set: a status with 0x4000 alone, or 0x0001
// alone, does not count as held.
bool HeldByOther(const FigTaperRec& t) { return (t.status & kFigTaperHeldByOther) == kFigTaperHeldByOther; }

// Without the payload the record stays behind and the size sent is 0, as in the lock and unlock
// reports.
void Report(int op, const FigTaperRec& t, bool payload) {
  TZMC_UpdateData(TZMC_GetClient(), op, kPageCodeFigTaper, 0, 0, t.elementNo, 0, 0, 0,
                  payload ? kFigTaperBytes : 0, payload ? &t : nullptr);
}

// Calls fn(taper page data) for every figure-taper page listed in the level
// pages; false when a page holding no taper stops the walk, or fn does.
bool ForEachTaperPage(DDMContext* ctx, const std::function<bool(void*)>& fn) {
  // The level walk's callback returns nothing and so cannot end the walk; once ok is false the
  // remaining entries are passed over.
  bool ok = true;
  ForEachLevelEntry(ctx, [&](int16_t, DataPH*, void* data) {
    if (!ok || DAM_GetPageCode(data) != kPageCodeFigTaper) return;
    if (FigTaperPageCount(ctx, data) < 1 || !fn(data)) ok = false;
  });
  return ok;
}

// The width comes from the line table's row, not from the taper's own halfLineWidth, and is 0
// without a line table. The division drops the remainder: a width of 25 gives 12.
int32_t HalfLineWidth(DDMContext* ctx, const FigTaperRec& t) {
  void* lines = TLL_Of(ctx);
  return lines ? TLL_Get_ZLinWidth(lines, t.lineNo) / 2 : 0;
}

// Whether some outline element of the taper passes 'hit'.
bool OutlineHit(DDMContext* ctx, const FigTaperRec& t, const std::function<bool(const QNFigRec&)>& hit) {
  // The outline list is built for this one test and must be freed here on either result; a null
  // list counts as no hit.
  DDMLHead* list = DDM_FigTaper2ddml(ctx, &t, nullptr);
  bool found = false;
  for (int32_t i = 0; list && !found && i < DDM_GetDDMLDataNum(list); ++i) found = hit(DDML_Records(list)[i].fig);
  if (list) MemFree(nullptr, list, "DDML");
  return found;
}

// False only when no outline element of the straight taper can come within
// (tx, ty) of p.
bool MayHit(const FigTaperRec& t, FmtXY p, int64_t tx, int64_t ty) {
  if (t.lineForm != kFigTaperStraight) return true;
  // Computed in 64 bits so that sums near the int32 limits cannot wrap. With halfPadWidth 50,
  // halfLineWidth 10, padX 100, ax 300, bx 100 and tx 5, r is 70 and x may run from 25 to 305.
  const int64_t r = std::max<int64_t>(t.halfPadWidth, 0) + 2 * std::max<int64_t>(t.halfLineWidth, 0);
  const int64_t left = std::min<int64_t>({int64_t{t.padX} - r, t.ax, t.bx}) - tx;
  const int64_t right = std::max<int64_t>({int64_t{t.padX} + r, t.ax, t.bx}) + tx;
  const int64_t bottom = std::min<int64_t>({int64_t{t.padY} - r, t.ay, t.by}) - ty;
  const int64_t top = std::max<int64_t>({int64_t{t.padY} + r, t.ay, t.by}) + ty;
  return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
}

bool Catchable(DDMContext* ctx, const FigTaperRec& t) { return !HeldByOther(t) && !SigLevelHidden(ctx, t.level); }

void Mark(FigTaperRec& t) {
  // The mark is set before the report because the record goes along with it, and the other members
  // must receive it marked.
  t.status |= kFigTaperCaught;
  Report(kTzmcUpdate, t, true);
}

}  // namespace

int DDM_FigTaperFlagClear(DDMContext* ctx, uint32_t pageCode) {
  if (!ctx || pageCode != kPageCodeFigTaper) return 1;
  // Walks the level entries directly, since ForEachTaperPage would stop at a page holding no taper
  // and leave later marks standing.
  ForEachLevelEntry(ctx, [&](int16_t, DataPH*, void* data) {
    if (DAM_GetPageCode(data) != pageCode) return;
    for (int32_t i = 0; i < FigTaperPageCount(ctx, data); ++i) {
      FigTaperRec* t = FigTaperPageRecord(data, i);
      if (!(t->status & kFigTaperCaught) || HeldByOther(*t)) continue;
      t->status &= ~kFigTaperCaught;
      Report(kTzmcUpdate, *t, true);
    }
  });
  return 1;
}

int DDM_FigTaperCatch_Flag(DDMContext* ctx, int32_t rx, int32_t ry, int32_t x, int32_t y) {
  if (!ctx) return 0;
  DDM_FigTaperFlagClear(ctx, kPageCodeFigTaper);
  const FmtXY p{x, y};
  FigTaperRec* caught = nullptr;
  ForEachTaperPage(ctx, [&](void* page) {
    for (int32_t i = 0; !caught && i < FigTaperPageCount(ctx, page); ++i) {
      FigTaperRec* t = FigTaperPageRecord(page, i);
      if (!Catchable(ctx, *t)) continue;
      const int32_t half = HalfLineWidth(ctx, *t), tx = rx + half, ty = ry + half;
      if (!MayHit(*t, p, tx, ty)) continue;
      if (OutlineHit(ctx, *t, [&](const QNFigRec& e) {
            const FmtXY a{e.u.ends.x1, e.u.ends.y1}, b{e.u.ends.x2, e.u.ends.y2};
            if (!DDM_CatchBoxOverlapSegment(rx, ry, p, a, b)) return false;
            return (e.kind == kFigKindLine ? pDL_PointOnLine(0, p, tx, ty, &e) : pDL_PointOnArc(0, p, tx, ty, &e)) > 0;
          }))
        caught = t;
    }
    // Returning false ends the walk after the first catch. The walk's own result is not used, as
    // it is false for a catch as well as for an empty taper page.
    return !caught;
  });
  if (!caught) return 0;
  Mark(*caught);
  return 1;
}

int32_t DDM_FigTaperCatchBox_Flag(DDMContext* ctx, int32_t rx, int32_t ry, int32_t x1, int32_t y1, int32_t x2,
                                  int32_t y2) {
  if (!ctx) return 0;
  DDM_FigTaperFlagClear(ctx, kPageCodeFigTaper);
  const FmtXY box[4] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
  int32_t count = 0;
  const bool whole = ForEachTaperPage(ctx, [&](void* page) {
    for (int32_t i = 0; i < FigTaperPageCount(ctx, page); ++i) {
      FigTaperRec* t = FigTaperPageRecord(page, i);
      if (!Catchable(ctx, *t)) continue;
      const int32_t half = HalfLineWidth(ctx, *t), tx = rx + half, ty = ry + half;
      if (!OutlineHit(ctx, *t, [&](const QNFigRec& e) {
            return (e.kind == kFigKindLine ? pDL_LineInBox(0, 4, box, tx, ty, &e) : pDL_ArcInBox(0, 4, box, tx, ty, &e)) >
                   0;
          }))
        continue;
      Mark(*t);
      ++count;
    }
    return true;
  });
  // An empty taper page turns the count into 0, yet tapers met before it are already marked and
  // reported, so 0 does not prove that no mark is set.
  return whole ? count : 0;
}

int DDM_FigTaperCripDataInuse(DDMContext* ctx, plat::Hwnd view, int highlight, int select, int repaint,
                              int repaintBefore, int markedOnly) {
  if (!ctx) return 0;
  return ForEachTaperPage(ctx, [&](void* page) {
           for (int32_t i = 0; i < FigTaperPageCount(ctx, page); ++i) {
             FigTaperRec* t = FigTaperPageRecord(page, i);
             if (markedOnly && !(t->status & kFigTaperCaught)) continue;
             t->status = highlight ? t->status | kTaperHeld : t->status & ~kTaperHeld;
             // With highlight 1, select 0 and both repaint flags set, the two low bits read 0x6
             // for the first repaint, then 0x4 for the lock report and the second repaint. Without
             // repaint, repaintBefore has no effect.
             if (repaint && repaintBefore) {
               t->status |= kTaperInUse;
               DDM_FigTaperRepaint(ctx, view, t, 0);
             }
             t->status = select ? t->status | kTaperInUse : t->status & ~kTaperInUse;
             Report(highlight ? kTzmcLock : kTzmcUnlock, *t, false);
             if (repaint) DDM_FigTaperRepaint(ctx, view, t, 0);
           }
           return true;
         })
             ? 1
             : 0;
}

int DDM_FigTaperDelete(DDMContext* ctx, int, int markedOnly) {
  if (!ctx) return 0;
  // Pages are deleted while walking: collect them first.
  std::vector<DAMPageNo> pages;
  const bool whole = ForEachTaperPage(ctx, [&](void* page) {
    pages.push_back(DAM_GetPageNo(ctx->dam, page));
    return true;
  });
  for (DAMPageNo no : pages) {
    void* page = DAM_GetPage(ctx->dam, no);
    if (!page) continue;
    int32_t n = FigTaperPageCount(ctx, page);
    // The index stays put after a removal because the next record slides into its place. With A, B
    // and C, of which A and C are marked, A goes, B is passed at 0, C goes at 1, and n ends at 1.
    for (int32_t i = 0; i < n;) {
      FigTaperRec* t = FigTaperPageRecord(page, i);
      if (markedOnly && !(t->status & kFigTaperCaught)) {
        ++i;
        continue;
      }
      if (i + 1 < n) std::memmove(t, FigTaperPageRecord(page, i + 1), sizeof(FigTaperRec) * size_t(n - i - 1));
      DAM_SetCount(ctx->dam, page, --n);
    }
    if (n > 0) continue;
    // The owner's link is emptied before the page goes, so that the line is not left pointing to a
    // deleted page.
    QNFigRec* owner = DDM_GetFigTaperOwnerLine(ctx, no);
    if (owner) owner->taperPage = DAMPageNo{};
    FigTaperPageDelete(ctx, page);
  }
  // 0 tells that the walk stopped early; the pages collected before that point have still been
  // worked through.
  return whole ? 1 : 0;
}
