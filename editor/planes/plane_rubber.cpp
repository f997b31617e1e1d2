// Rubber bands and corner placements of the plane commands (see
// plane_rubber.h). Absolute steps (273, 274) stand where the plane is;
// relative ones (401, 402, 433, 434) move with the cursor, (0, 0) being the
// cursor itself.
#include "editor/planes/plane_rubber.h"

#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/rubber/rubber_steps.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_session.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "editor/figure/fig_corner_geom.h"
#include "editor/planes/plane_edit_draw.h"
#include "editor/planes/plane_edit_work.h"

namespace {

constexpr const char* kCaption = "PzbMakeRubber";

// One band step before it goes into a RubberList. For relative kinds x and y are offsets from the
// cursor, for absolute ones design coordinates; radius is 0 except on arcs.
struct Step {
  uint16_t kind;
  int32_t radius, x, y;
};

// The list is sized from the step count before any step is written, so callers collect all their
// steps first. A failed allocation gives null, which every maker passes on.
RubberList* Make(const std::vector<Step>& steps) {
  RubberList* list = RubberListNew(static_cast<int32_t>(steps.size()), kCaption);
  if (!list) return nullptr;
  RubberStepWriter out{list};
  for (const Step& s : steps) out.Put(s.kind, s.radius, s.x, s.y);
  return list;
}

// Guards the corner functions before they follow links from w.vertex. Index 0 is refused as a
// vertex although it is accepted as a figure.
bool HasVertex(const PzbEditWork& w, int32_t figure) {
  return PzbEditRecsOf(w) && w.links && figure >= 0 && figure < kPzbEditRecords && w.vertex > 0 &&
         w.vertex < kPzbEditRecords;
}

// The corner's neighbours: its predecessor (the last vertex before the
// first one) and its successor (the closing record after the last one).
FmtXY Before(const PzbEditWork& w, int32_t figure) { return PzbEditAbs(figure, PzbEditRingPrev(figure, w.vertex)); }
FmtXY After(const PzbEditWork& w, int32_t figure) { return PzbEditAbs(figure, PzbEditRingNext(figure, w.vertex)); }

// The side runs from v to the next ring record. Casting a.x to double makes the whole sum double:
// two ends at 2000000000 would overflow an int32 sum.
FmtXY MiddleOfSide(int32_t figure, int32_t v) {
  const FmtXY a = PzbEditAbs(figure, v), b = PzbEditAbs(figure, PzbEditRingNext(figure, v));
  return {dtol((double(a.x) + b.x) / 2), dtol((double(a.y) + b.y) / 2)};
}

// PdlCornerMoveGeom between the two neighbours; it may exchange its ends,
// so it works on copies.
int CornerBetween(FmtXY a, FmtXY b, int32_t x, int32_t y, FmtXY* out) {
  FmtXY corner{x, y};
  // out is written only on success, so a caller's point stays as it was when no corner is found.
  if (!PdlCornerMoveGeom(SYS_GetGridBlock(DDM_SessionContext()), &a, &corner, &b)) return 0;
  *out = corner;
  return 1;
}

}  // namespace

RubberList* PzbMakeRubber(int16_t flag, int32_t x, int32_t y) {
  if (flag) return nullptr;
  return Make({{RUBBER_MOVE, 0, x, y}, {RUBBER_REL_LINE, 0, 0, 0}});
}

// Both neighbours stay fixed while the shared end follows the cursor. PzbCornerMovePoint takes the
// same two neighbours, so band and placement must change together.
RubberList* PzbMakeCornerRubber(const PzbEditWork& w, int32_t figure) {
  if (!HasVertex(w, figure)) return nullptr;
  const FmtXY a = Before(w, figure), b = After(w, figure);
  return Make({{RUBBER_MOVE, 0, a.x, a.y}, {RUBBER_REL_LINE, 0, 0, 0}, {RUBBER_LINE, 0, b.x, b.y}});
}

// Unlike the corner band, this starts at the current vertex itself, because the new point falls
// between it and its successor.
RubberList* PzbMakeInsertRubber(const PzbEditWork& w, int32_t figure) {
  if (!HasVertex(w, figure)) return nullptr;
  const FmtXY a = PzbEditAbs(figure, w.vertex), b = After(w, figure);
  return Make({{RUBBER_MOVE, 0, a.x, a.y}, {RUBBER_REL_LINE, 0, 0, 0}, {RUBBER_LINE, 0, b.x, b.y}});
}

// figure and first must name an existing side; only the second pair may be absent, shown by a
// negative value.
RubberList* PzbMakeRunRubber(int32_t figure, int32_t first, int32_t figure2, int32_t second) {
  if (!PzbEditRecs()) return nullptr;
  const FmtXY a = MiddleOfSide(figure, first);
  std::vector<Step> steps{{RUBBER_MOVE, 0, a.x, a.y}, {RUBBER_REL_LINE, 0, 0, 0}};
  if (figure2 >= 0 && second >= 0) {
    const FmtXY b = MiddleOfSide(figure2, second);
    steps.push_back({RUBBER_LINE, 0, b.x, b.y});
  }
  return Make(steps);
}

RubberList* PzbMakeVoidRubber(const PzbEditWork& w, FmtXY* base) {
  const PzbRec* r = PzbEditRecsOf(w);
  if (!r || !w.links || !base || w.figure < 0 || w.figure >= kPzbEditRecords) return nullptr;
  const PzbHead& head = r[w.figure].head;
  // The ring after the closing record, each point relative to the base.
  std::vector<Step> pts;
  int32_t i = PzbEditFirst(w.figure);
  // Visits n2 - 1 records, so n2 = 5 gives four points. A link outside the record range ends the
  // walk early.
  for (int32_t k = 1; k < head.n2 && i >= 0 && i < kPzbEditRecords; ++k, i = w.links[i].next) {
    const PzbPoint& p = r[i].pt;
    uint16_t kind = RUBBER_REL_LINE;
    if (k == 1)
      kind = p.kind;
    else if (p.kind == kPzbArcCw)
      kind = RUBBER_REL_ARC_CW;
    else if (p.kind == kPzbArcCcw)
      kind = RUBBER_REL_ARC_CCW;
    // Record points are relative to the figure's origin, so the origin is added before the base is
    // taken off. Only centre records hand their length on as a radius.
    pts.push_back({kind, PzbIsCentre(p.kind) ? p.length : 0, head.ox + p.x - base->x, head.oy + p.y - base->y});
  }
  if (pts.empty()) return nullptr;
  const auto isArc = [](const Step& s) { return s.kind == RUBBER_REL_ARC_CW || s.kind == RUBBER_REL_ARC_CCW; };
  // Two points, the second an arc centre, mean a start point and a centre with no separate end.
  // With base (100, 100) and centre (150, 120), pts[1] is (50, 20); base becomes (150, 120) and
  // the arc is drawn at offset (0, 0).
  if (pts.size() == 2 && isArc(pts[1])) {
    // A full circle: carried by its centre.
    *base = FmtXY{base->x + pts[1].x, base->y + pts[1].y};
    return Make({{RUBBER_REL_MOVE, 0, 0, 0}, {pts[1].kind, pts[1].radius, 0, 0}});
  }
  std::vector<Step> steps{{RUBBER_REL_MOVE, 0, pts[0].x, pts[0].y}};
  for (size_t k = 1; k < pts.size(); ++k) {
    if (!isArc(pts[k])) {
      steps.push_back({RUBBER_REL_LINE, 0, pts[k].x, pts[k].y});
      continue;
    }
    // From the arc's start round the centre to its end (the first point
    // when the arc closes the figure), which it takes along.
    const Step& from = pts[k - 1];
    const Step& to = k + 1 < pts.size() ? pts[k + 1] : pts[0];
    // An arc takes three steps: move to its start, the arc about its centre, then a line step to
    // its end. For P0, P1, C2, P3 the arc at k = 2 uses P1 and P3.
    steps.push_back({RUBBER_REL_MOVE, 0, from.x, from.y});
    steps.push_back({pts[k].kind, pts[k].radius, pts[k].x, pts[k].y});
    steps.push_back({RUBBER_REL_LINE, 0, to.x, to.y});
    // The arc's end point is already drawn, so it is skipped; a following arc still finds it as
    // pts[k - 1].
    ++k;
  }
  // Closes the outline; after a closing arc this line has no length.
  steps.push_back({RUBBER_REL_LINE, 0, pts[0].x, pts[0].y});
  return Make(steps);
}

int PzbCornerMovePoint(const PzbEditWork& w, int32_t figure, int32_t, int32_t x, int32_t y, FmtXY* out) {
  if (!HasVertex(w, figure) || !out) return 0;
  return CornerBetween(Before(w, figure), After(w, figure), x, y, out);
}

// Differs from PzbCornerMovePoint in its first end: the current vertex stays put and serves as the
// near neighbour of the new one.
int PzbInsertPoint(const PzbEditWork& w, int32_t figure, int32_t, int32_t x, int32_t y, FmtXY* out) {
  if (!HasVertex(w, figure) || !out) return 0;
  return CornerBetween(PzbEditAbs(figure, w.vertex), After(w, figure), x, y, out);
}

DspRect* PzbGetDrawRect(DDMContext* ctx, DspRect* rect, const DataPH* page) {
  if (!rect || !page) return rect;
  const auto* r = static_cast<const PzbRec*>(DAM_GetPageData(page));
  void* lines = TPL_Of(ctx);
  // Integer division, then one unit more: width 5 gives 3. An empty page or a missing line table
  // counts as width 0 and still gives 1.
  const int32_t g = (lines && page->cnt > 0 ? TPL_GetLineWidth(ctx, lines, r[0].head.lineNo) : 0) / 2 + 1;
  *rect = DspRect{page->area[0] - g, page->area[3] + g, page->area[2] + g, page->area[1] - g};
  return rect;
}
