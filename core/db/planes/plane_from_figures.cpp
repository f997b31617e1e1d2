// Planes from chains of figure lines and arcs (see the header).
#include "core/db/planes/plane_from_figures.h"

#include <algorithm>
#include <vector>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/planes/plane_internal.h"
#include "core/db/planes/plane_page.h"
#include "core/tables/plane_line_table.h"

namespace {


}  // namespace

// Turns chains of line and arc figures into the records of a plane page. A first pass counts each
// chain's records so that one page can be allocated for the whole set; a second writes the
// contours one after another, moving a shared index along and widening one rectangle. The two
// passes must agree, since the page is sized by the first and filled by the second.
int32_t PZB_PDLChainRecords(const PdlChain* chain) {
  int32_t n = 1 + chain->count;
  for (int32_t i = 0; i < chain->count; ++i)
    if (FigIsArc(*chain->figures[i])) ++n;
  return n;
}

int32_t PZB_SetPDLOnePolygonToPZB(PzbRec* records, int32_t* index, uint16_t headKind, int32_t lineNo,
                                  int32_t hatchAngle, int32_t n, const PdlChain* chain, MinMaxRect* rect) {
  const int32_t i0 = *index;
  PzbHead& head = records[i0].head;
  head = MakePzbHead(headKind, lineNo, n, hatchAngle);
  // Points start at i0 + 2 because i0 + 1 is kept for the closing record, whose place is known
  // only after the last figure. Four lines from i0 = 0 fill 2 to 5 and leave k at 6, which is 1 +
  // n.
  int32_t k = i0 + 2;
  FmtXY end{0, 0};
  for (int32_t i = 0; i < chain->count; ++i) {
    const QNFigRec& f = *chain->figures[i];
    if (f.kind != kFigKindLine && !FigIsArc(f)) {
      ++k;
      continue;
    }
    FmtXY s{f.u.ends.x1, f.u.ends.y1}, e{f.u.ends.x2, f.u.ends.y2};
    bool forwards = i == 0 || IsNearlyPoint(s.x, s.y, end.x, end.y);
    FmtXY at = forwards ? s : e;
    end = forwards ? e : s;
    records[k++].pt = planes::MakePoint(i == 0 ? kPzbStartPoint : kPzbPoint, lineNo, at, f.length);
    if (!FigIsArc(f)) {
      AreaMinMaxPointMarge(rect, at.x, at.y, at.x, at.y);
      continue;
    }
    bool backwards = IsNearlyPoint(end.x, end.y, s.x, s.y);
    // Walking an arc from its end to its start reverses its turn: a kFigKindArcCw taken backwards
    // becomes kPzbArcCcw.
    bool clockwise = (f.kind == kFigKindArcCw) != backwards;
    FmtXY c{f.p.centre.x, f.p.centre.y};
    records[k++].pt = planes::MakePoint(clockwise ? kPzbArcCw : kPzbArcCcw, lineNo, c, f.length);
    // The extent is taken counterclockwise, so a clockwise arc hands over its ends exchanged.
    FmtXY from = clockwise ? end : at, to = clockwise ? at : end, min, max;
    Arc_MinMaxPointGet(from.x, from.y, to.x, to.y, c.x, c.y, f.length, &min, &max);
    AreaMinMaxPointMarge(rect, min.x, min.y, max.x, max.y);
  }
  records[i0 + 1].pt = planes::MakePoint(kPzbPoint, lineNo, end, 0);
  *index = k;
  return k;
}

// *rect is only widened here, never reset, so the caller must set it up before the call.
DataPH* APL_PZB_PDLtoPZB(const PdlPolygonSet* set, int32_t hatchAngle, MinMaxRect* rect) {
  if (!set || set->chainCount < 1) return nullptr;
  int32_t lineNo = TPL_GetActiveLTblNo(TPL_Get_TplClass());
  std::vector<int32_t> n(size_t(set->chainCount));
  for (int32_t c = 0; c < set->chainCount; ++c) n[c] = PZB_PDLChainRecords(set->chains[c]);
  DataPH* h = PZB_AllocNewDataArea(set->level, -1, n[0], set->chainCount - 1, n.data() + 1);
  if (!h) return nullptr;
  PzbRec* r = planes::Records(h);
  int32_t index = 0;
  for (int32_t c = 0; c < set->chainCount; ++c)
    PZB_SetPDLOnePolygonToPZB(r, &index, c == 0 ? kPzbOutlineHead : kPzbIslandHead, lineNo, hatchAngle, n[c],
                              set->chains[c], rect);
  h->cnt = index;
  h->area[0] = rect->minx;
  h->area[1] = rect->miny;
  h->area[2] = rect->maxx;
  h->area[3] = rect->maxy;
  r[0].head.elementNo = set->elementNo;
  return h;
}
