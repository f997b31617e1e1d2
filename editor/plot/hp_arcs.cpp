// The arc steps of the plot arc pass (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Shape records are only read: every part of one shape draws them again.
#include "editor/plot/hp_arcs.h"

#include <utility>

#include "core/base/heap/heap.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "editor/plot/hp_lines.h"
#include "editor/plot/hp_pass.h"
#include "editor/shell/engine_env.h"

namespace {

// What the arc steps share for one call. set refers to the caller's PlotParam, so a Writer must
// not outlive it. ctx is needed by Page and Broken; Arc and List do without it.
struct Writer {
  OutHandle file;
  plat::Hwnd owner;
  const PlotSet& set;
  DDMContext* ctx;
  PlotCountTbl* counts;

  int Arc(HpRunState& run, const QNFigRec& r, const GbPart* part) const {
    return HpArcElem(run, file, owner, set, HpArcOf(r, part));
  }
  // HpBrokenArc: the pieces run from the arc's start to its end
  // counterclockwise.
  int Broken(HpRunState& run, const QNFigRec& r, const GbPart* part) const {
    FmtXY from{r.u.ends.x1, r.u.ends.y1}, to{r.u.ends.x2, r.u.ends.y2};
    // A clockwise arc from A to B covers the same curve as a counterclockwise one from B to A, so
    // exchanging the ends gives the splitter the direction it needs.
    if (r.kind == kFigKindArcCw) std::swap(from, to);
    DDMLHead* pieces = HpSplit(ctx, r, from.x, from.y, to.x, to.y);
    int ok = 1;
    for (int32_t k = 0, n = DDM_GetDDMLDataNum(pieces); k < n && ok; ++k)
      ok = Arc(run, DDML_Records(pieces)[k].fig, part);
    // Reached after a failed piece too, since the loop ends through ok and does not return.
    MemFree(nullptr, pieces, nullptr);
    return ok;
  }
  // The arcs of a page of the selected pen.
  int Page(HpRunState& run, const PlotParam* p, DataPH* h, int kind, const GbPart* part) const {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i) {
      const QNFigRec& r = recs[i];
      const int32_t w = HpPassPenOf(run, kind, h, i);
      // Straight lines share these pages with the arcs and are left out here, as are records of
      // other pens.
      if (FigIsDeleted(r) || r.kind == kFigKindLine || !HpIsCurrentPen(run, w)) continue;
      const int32_t s = HpLineSize(r.tableNo);
      // Called for each record ahead of the drawing, because pen and line size can change from one
      // record to the next.
      HpThinOrWide(run, p, w, s);
      if (!(HpBrokenType(ctx, r.tableNo) ? Broken(run, r, part) : Arc(run, r, part))) return 0;
      // A broken arc counts once here, however many pieces it was drawn in; List counts each entry
      // instead.
      HpCountAdd(run, counts, s, 2);
    }
    return 1;
  }
  // Every entry of a list (arcs only when asked, entries with a negative
  // flags word left out) as an arc; frees the list.
  int List(HpRunState& run, DDMLHead* list, int32_t s, bool arcsOnly) const {
    int ok = 1;
    for (int32_t k = 0, n = DDM_GetDDMLDataNum(list); k < n && ok; ++k) {
      const QNFigRec& q = DDML_Records(list)[k].fig;
      if (arcsOnly && (q.kind == kFigKindLine || FigIsDeleted(q))) continue;
      // List entries are already in design coordinates, so no part is passed.
      ok = Arc(run, q, nullptr);
      HpCountAdd(run, counts, s, 2);
    }
    // List owns what it is given: the entries are gone when it returns, whether or not the drawing
    // succeeded.
    MemFree(nullptr, list, nullptr);
    return ok;
  }
};

}  // namespace

HpArc HpArcOf(const QNFigRec& r, const GbPart* part) {
  HpArc a{r.status, r.kind, r.tableNo, r.length, r.p.centre.x, r.p.centre.y,
          r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2};
  if (!part) return a;
  // Mirroring turns the direction round while the kind stays as it is. A counterclockwise arc
  // about the origin from (10,0) to (0,10), mirrored in x, would run clockwise from (-10,0) to
  // (0,10); with its ends exchanged it runs counterclockwise from (0,10) to (-10,0) and the kind
  // still holds.
  if (part->Mirrored()) std::swap(a.x1, a.x2), std::swap(a.y1, a.y2);
  const FmtXY c = part->Place(a.cx, a.cy), s = part->Place(a.x1, a.y1), e = part->Place(a.x2, a.y2);
  a.cx = c.x, a.cy = c.y, a.x1 = s.x, a.y1 = s.y, a.x2 = e.x, a.y2 = e.y;
  return a;
}

int HpArcTapersFig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  GbDesign d;
  // Without a design context there are no tapers to look up; the step counts as done, not as
  // failed.
  if (!d.ctx()) return 1;
  const Writer w{file, owner, p->cur, d.ctx(), counts};
  for (const int16_t level : HpOutputLevels(run, p))
    for (DataPH* h : GbPagesByKey(kKindFigLines, 1, level)) {
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
      for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i) {
        const int32_t pen = HpPassPenOf(run, kKindFigLines, h, i);
        // The pen is that of the arc record which carries the tapers, so its taper outlines are
        // drawn in the same pen round.
        if (FigIsDeleted(recs[i]) || recs[i].kind == kFigKindLine || !HpIsCurrentPen(run, pen)) continue;
        const int32_t s = HpLineSize(recs[i].tableNo);
        HpThinOrWide(run, p, pen, s);
        int32_t count = 0;
        void* page = drcLineTaperData(d.ctx(), recs[i], &count);
        // A record without taper data gives a null page and the loop is not entered; a taper that
        // yields no list is skipped. The false makes List draw each entry without looking at its
        // kind.
        for (int32_t t = 0; page && t < count; ++t)
          if (DDMLHead* list = DDM_FigTaper2ddml(d.ctx(), FigTaperPageRecord(page, t), nullptr))
            if (!w.List(run, list, s, false)) return 0;
      }
    }
  return 1;
}

int HpArcsFig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  GbDesign d;
  const Writer w{file, owner, p->cur, d.ctx(), counts};
  for (const int16_t level : HpOutputLevels(run, p))
    for (DataPH* h : GbPagesByKey(kKindFigLines, 1, level))
      if (!w.Page(run, p, h, kKindFigLines, nullptr)) return 0;
  return 1;
}

int HpArcsPart(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  GbDesign d;
  const Writer w{file, owner, p->cur, d.ctx(), counts};
  // The pages are those of the shape, so the same records are drawn once for each placed part,
  // each time through that part's placement.
  return HpPartPages(run, p, kKindShapeLine,
                     [&](const GbPart& part, DataPH* h) { return w.Page(run, p, h, kKindShapeLine, &part); });
}

int HpArcTapersSig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  GbDesign d;
  if (!d.ctx()) return 1;
  const Writer w{file, owner, p->cur, d.ctx(), counts};
  int ok = 1;
  // The callback cannot return a failure, so it leaves one in ok; the strings that follow then
  // return at once.
  for (const int16_t level : HpOutputLevels(run, p))
    HpSignalStrings(run, p, level, [&](const void* string) {
      const auto* s = static_cast<const SigStringData*>(string);
      const int32_t size = HpLineSize(s->lineNo);
      // Line size and net belong to the whole string, so one pen test decides for all its points.
      const int32_t pen = HpSignalPen(run, p, size, s->physNet);
      if (!ok || !HpIsCurrentPen(run, pen)) return;
      HpThinOrWide(run, p, pen, size);
      // A line point k stands for the segment from point k-1 to k, which can have a taper at
      // either end. For k = 3 the taper at the first end is looked up at point 2 and the one at
      // the second end at point 3. The k > 0 test keeps the lookup from reaching before the
      // string.
      for (int32_t k = 0; k < s->used && ok; ++k) {
        if (SigStringPoint(s, k)->kind != kSigPointLine) continue;
        DDMLHead* list = nullptr;
        if (k > 0)
          if (SigTaper* t = DDM_SigTaper_GetTaperData(d.ctx(), SigStringPoint(s, k - 1), kTaperStsAtFirst))
            list = DDM_SigTaper2ddml(d.ctx(), t, list);
        // The list from the first end is passed on and replaced by the result, so both tapers end
        // up in one list that is drawn and freed once.
        if (SigTaper* t = DDM_SigTaper_GetTaperData(d.ctx(), SigStringPoint(s, k), kTaperStsAtSecond))
          list = DDM_SigTaper2ddml(d.ctx(), t, list);
        // Only the arcs of the taper outlines belong to this step, hence the true.
        if (list) ok = w.List(run, list, size, true);
      }
    });
  return ok;
}

int HpArcsSig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  // No context is needed because only Arc is called: these entries are drawn whole, without a test
  // for a broken line type.
  const Writer w{file, owner, p->cur, nullptr, counts};
  for (const HpSignalLevel& l : HpSignalLists(run, p))
    for (int32_t i = 0, n = DDM_GetDDMLDataNum(l.list); i < n; ++i) {
      const QNFigRec& r = DDML_Records(l.list)[i].fig;
      if (FigIsDeleted(r) || r.kind == kFigKindLine) continue;
      const int32_t s = HpLineSize(r.tableNo);
      const int32_t pen = HpSignalPen(run, p, s, r.phNet);
      if (!HpIsCurrentPen(run, pen)) continue;
      HpThinOrWide(run, p, pen, s);
      if (!w.Arc(run, r, nullptr)) return 0;
      HpCountAdd(run, counts, s, 2);
    }
  return 1;
}
