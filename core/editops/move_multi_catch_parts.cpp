// The multi-part move's catch of parts, figure vias, signal vias and texts.
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/intersect.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/editops/move_common.h"
#include "core/editops/move_multi_catch.h"
#include "core/editops/move_multi_catch_internal.h"
#include "core/editops/move_multi_entries_internal.h"
#include "core/editops/sig_walk_internal.h"
#include "core/nets/sym_walk_internal.h"

namespace {

// The placement page's box corners c1..c4.
void PartCorners(const SymPlace* place, FmtXY c[4]) {
  for (int i = 0; i < 4; ++i) c[i] = {place->corners[i][0], place->corners[i][1]};
}

// The four corners alone decide; the edges between them are not tested.
bool DDM_MoveSymMulti_SymAreaInside(const MoveCatchRun& run, const FmtXY c[4]) {
  for (int i = 0; i < 4; ++i)
    if (!run.Inside(c[i].x, c[i].y)) return false;
  return true;
}

// Three cases are tried in turn: a box side crosses an area edge, a corner lies inside the area,
// or the area lies within the box. The last is needed because an area drawn wholly inside a large
// part crosses no side and holds no corner.
bool DDM_MoveSymMulti_SymAreaCross(const MoveCatchRun& run, const FmtXY c[4]) {
  for (int32_t i = 0; i < run.count; ++i) {
    const FmtXY& a = run.points[i];
    // The remainder closes the polygon: with four points, the last edge runs from point 3 back to
    // point 0.
    const FmtXY& b = run.points[(i + 1) % run.count];
    for (int e = 0; e < 4; ++e) {
      const FmtXY& p = c[e];
      const FmtXY& q = c[(e + 1) % 4];
      FmtXY at{};
      if (LineLineCross(a.x, a.y, b.x, b.y, p.x, p.y, q.x, q.y, &at) == 1) return true;
    }
  }
  for (int i = 0; i < 4; ++i)
    if (run.Inside(c[i].x, c[i].y)) return true;
  return FigPointInBox(c[0].x, c[0].y, c[2].x, c[2].y, run.points, run.count) != 0;
}

}  // namespace

bool DDM_MoveSymMulti_SymCatch(MoveCatchRun& run, int wholeMode) {
  DDMContext* ctx = run.ctx;
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* place = SymPartAt(ctx, i);
    SymbolRec* rec = MovePartRecord(ctx, place);
    if (!rec) continue;
    // The mark is cleared before the deleted, locked and display tests, so a part skipped by them
    // does not keep a mark from an earlier catch.
    if (wholeMode) rec->moveWork = 0;
    if (rec->head & (kPdpDeleted | kPdpLocked)) continue;
    if (!DDM_MoveSymMultiCommon_CheckSymDisp(ctx, place)) continue;
    FmtXY c[4];
    PartCorners(place, c);
    if (wholeMode) {
      // Whole mode demands that every corner be inside and marks the part as taken. Otherwise any
      // contact is enough, and the work word is left alone.
      if (!DDM_MoveSymMulti_SymAreaInside(run, c)) continue;
      rec->moveWork = kMoveMultiWholeTaken;
    } else if (!DDM_MoveSymMulti_SymAreaCross(run, c)) {
      continue;
    }
    for (int k : {0, 3, 1, 2}) run.GrowPoint(c[k].x, c[k].y);
    // The placement page number alone identifies the part, so index, point and owner stay 0.
    if (!run.Add(&run.obj->symList, 0, DAM_GetPageNo(ctx->dam, place), 0, 0, 0)) return false;
  }
  return true;
}

// The level of the page is not consulted: whether a via shows depends on its pads on the display
// levels. The position must lie inside the area, while the rectangle grows by the via's full box.
bool DDM_MoveSymMulti_QnViaCatch(MoveCatchRun& run) {
  bool ok = true;
  ForEachMoveLevelPage(run.ctx, kPageCodeFigViaPage, [&](DAMPageNo owner, int16_t, DataPH* h) {
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(h));
    const DAMPageNo pageNo = h->pageNo;
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); ok && i < n; ++i) {
      const QNFigRec& r = recs[i];
      if (r.status & (kFigDeleted | kFigViaNoMove | kFigInUse)) continue;
      if (!DDM_MoveSymMulti_ViaDispCheck(run.ctx, r.tableNo) || !run.Inside(r.p.pos.x, r.p.pos.y)) continue;
      LtrbRect box{};
      run.Grow(*DDM_MoveSymMultiCommon_GetRectFromVia(run.ctx, &box, {r.p.pos.x, r.p.pos.y}, r.tableNo));
      ok = run.Add(&run.obj->qnViaList, 0, pageNo, i, 0, owner);
      // The page is fetched again by number because the calls above may open other pages. The next
      // turn then does not depend on a pointer obtained before them.
      recs = static_cast<QNFigRec*>(DAM_GetPageData(dAM_GetPage(run.ctx->dam, pageNo)));
    }
  });
  return ok;
}

// The owner stored is the page of the net group, which the signal step later uses to search that
// net alone for strings and rats under the via.
bool DDM_MoveSymMulti_SigViaCatch(MoveCatchRun& run) {
  DDMContext* ctx = run.ctx;
  bool ok = true;
  ForEachNetPage(ctx, kPageCodeSigVia, [&](NetGrpData* grp, int32_t, void* page) {
    const DAMPageNo pageNo = DAM_GetPageNo(ctx->dam, page);
    const DAMPageNo owner = DAM_GetPageNo(ctx->dam, grp);
    for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
      auto* v = static_cast<SigVia*>(SigFixedSlot(DAM_GetPage(ctx->dam, pageNo), kSigViaBytes, i));
      // A slot of another kind ends the reading of this page, while a deleted or hidden via is
      // only skipped.
      if (!v || v->kind != kSigKindVia) break;
      if (v->status & (kSigStsDeleted | kSigStsHidden)) continue;
      if (!DDM_MoveSymMulti_ViaDispCheck(ctx, v->viaNo) || !run.Inside(v->x, v->y)) continue;
      LtrbRect box{};
      run.Grow(*DDM_MoveSymMultiCommon_GetRectFromVia(ctx, &box, {v->x, v->y}, v->viaNo));
      // In this walk true stops and false goes on, so ok carries the actual outcome out of the
      // callback.
      if (!(ok = run.Add(&run.obj->sigViaList, 0, pageNo, i, 0, owner))) return true;
    }
    return false;
  });
  return ok;
}

bool DDM_MoveSymMulti_TextCatch(MoveCatchRun& run) {
  bool ok = true;
  ForEachMoveLevelPage(run.ctx, kPageCodeTextPage, [&](DAMPageNo owner, int16_t level, DataPH* h) {
    if (!ok || MoveLevelLocked(run.ctx, level) || !MoveLevelShown(run.ctx, level)) return;
    const DAMPageNo pageNo = h->pageNo;
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(TextRec)); ok && i < n; ++i) {
      // The record is copied rather than referenced, so it stays valid while the rectangle and
      // list calls run. Only the text's origin is tested against the area, although its whole box
      // then joins the rectangle.
      const TextRec text = static_cast<TextRec*>(DAM_GetPageData(dAM_GetPage(run.ctx->dam, pageNo)))[i];
      if ((text.status & kTextDeleted) || !run.Inside(text.x, text.y)) continue;
      LtrbRect box{};
      run.Grow(*DDM_MoveSymMultiCommon_GetRectFromText(run.ctx, &box, text, text.textLineNo));
      ok = run.Add(&run.obj->textList, 0, pageNo, i, 0, owner);
    }
  });
  return ok;
}
