// Display marks and edit display lists of the plane under edit (see
// plane_edit_display.h).
//
// NOTES ON THE DESIGN
// (1) A figure's ring is walked from its closing record along the next links
//     for its point count; the successor of the last vertex is the closing
//     record and the predecessor of the closing record the last vertex, so
//     no walk follows a link out of the figure.
// (2) The lists belong to the caller once returned; the work keeps none.
#include "editor/planes/plane_edit_display.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/display/display_list.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/view_area.h"

namespace {

constexpr const char* kListCaption = "PDL_DispData_Area_Create";
constexpr uint16_t kMarks = kPzbMarkRunStart | kPzbMarkRun;
constexpr int32_t kListFlags = 0x2;
constexpr uint32_t kHighlightColour = 2;

bool InCopy(int32_t i) { return i >= 0 && i < kPzbEditRecords; }

// The closing record and the vertices of a figure in ring order.
struct Ring {
  int32_t closing = -1;
  std::vector<int32_t> vertices;
};

Ring RingOf(const PzbEditWork& w, int32_t figure) {
  Ring ring;
  const PzbRec* r = PzbEditRecsOf(w);
  if (!r || !w.links || !InCopy(figure) || r[figure].head.n2 <= 0) return ring;
  ring.closing = w.links[figure].next;
  int32_t i = ring.closing;
  for (int32_t k = 1; k < r[figure].head.n2; ++k) {
    if (!InCopy(i)) break;
    i = w.links[i].next;
    if (!InCopy(i)) break;
    ring.vertices.push_back(i);
  }
  return ring;
}

// The figure starts along the chain, in chain order.
std::vector<int32_t> Figures(const PzbEditWork& w) {
  std::vector<int32_t> out;
  const PzbRec* r = PzbEditRecsOf(w);
  if (!r || !w.links) return out;
  int32_t i = 0;
  for (int32_t seen = 0; seen < w.copy->cnt && InCopy(i);) {
    if (!PzbIsHead(r[i].head.kind) || r[i].head.n2 <= 0) {
      i = w.links[i].next, ++seen;
      continue;
    }
    out.push_back(i);
    int32_t last = 0;
    PzbEditLastVertex(i, &last);
    if (!InCopy(last) || last == 0) break;
    seen += r[i].head.n2 + 1;
    i = w.links[last].next;
  }
  return out;
}

void ClearMarks(PzbEditWork& w) {
  if (!w.links) return;
  for (int32_t i = 0; i <= std::min(w.highest + 1, kPzbEditLinks - 1); ++i) w.links[i].marks &= ~kMarks;
}

void Mark(PzbEditWork& w, int32_t i, uint16_t m) {
  if (InCopy(i) && w.links) w.links[i].marks |= m;
}

// Ring neighbours of a record of the figure: the closing record follows the
// last vertex and precedes the first.
int32_t RingPrev(const PzbEditWork& w, int32_t figure, int32_t i) {
  if (i == w.links[figure].next) return PzbEditLastVertex(figure, nullptr);
  return w.links[i].prev;
}
int32_t RingNext(int32_t figure, int32_t i) { return PzbEditRingNext(figure, i); }

int32_t FirstVertex(const PzbEditWork& w, int32_t figure) {
  const int32_t closing = w.links[figure].next;
  return InCopy(closing) ? w.links[closing].next : -1;
}

MinMaxRect BoxOf(int32_t figure, std::initializer_list<int32_t> records, int32_t grow) {
  MinMaxRect b{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (int32_t i : records) {
    if (!InCopy(i)) continue;
    const FmtXY p = PzbEditAbs(figure, i);
    b.minx = std::min(b.minx, p.x), b.miny = std::min(b.miny, p.y);
    b.maxx = std::max(b.maxx, p.x), b.maxy = std::max(b.maxy, p.y);
  }
  return {b.minx - grow, b.miny - grow, b.maxx + grow, b.maxy + grow};
}

void Invalidate(const MinMaxRect& b, int erase) {
  const int32_t a[4] = {b.minx, b.miny, b.maxx, b.maxy};
  VIEW_Invalidate(a, erase, 1);
}

void RepaintPlane(const PzbEditWork& w) {
  if (w.copy) PzbEditInvalidate(w.copy->area, 1, 1);
}

int32_t LineWidth(DDMContext* ctx, const PzbEditWork& w) {
  void* t = TPL_Of(ctx);
  return t ? TPL_GetLineWidth(ctx, t, w.lineNo) : 0;
}

bool Ready(const PzbEditWork& w) {
  return w.copy && w.links && InCopy(w.figure) && InCopy(w.vertex);
}

// How a list shows a vertex, given whether the one before it is marked.
using StepKind = uint16_t (*)(const PzbPoint& p, uint16_t marks, bool firstStep, bool prevMarked, bool swapArcs);

uint16_t Swapped(uint16_t kind, bool swap) {
  if (!swap) return kind;
  if (kind == kPzbArcCw) return kPzbArcCcw;
  if (kind == kPzbArcCcw) return kPzbArcCw;
  return kind;
}

uint16_t List1Kind(const PzbPoint& p, uint16_t marks, bool firstStep, bool, bool swapArcs) {
  if ((marks & kPzbMarkRun) || firstStep) return kDspMove;
  return Swapped(p.kind, swapArcs);
}
uint16_t List1Closing(const PzbPoint& p, uint16_t marks) { return marks & kPzbMarkRun ? kDspMove : p.kind; }

uint16_t List2Kind(const PzbPoint& p, uint16_t marks, bool firstStep, bool prevMarked, bool) {
  if (!(marks & kMarks)) return kDspMove;
  return firstStep || !prevMarked ? kDspMove : p.kind;
}
uint16_t List2Closing(const PzbPoint& p, uint16_t marks) { return marks & kPzbMarkRun ? p.kind : kDspMove; }

struct ListHead {
  int32_t endShape, width;
  uint32_t colour;
};

DispList* Build(const PzbEditWork& w, const ListHead& h, StepKind kindOf, uint16_t (*closingKind)(const PzbPoint&, uint16_t),
                bool swapArcs) {
  const PzbRec* r = PzbEditRecsOf(w);
  const std::vector<int32_t> figures = Figures(w);
  int32_t count = 0;
  for (int32_t f : figures) count += r[f].head.n2;
  if (count < 2) return nullptr;
  const size_t bytes = offsetof(DispList, steps) + sizeof(DispListStep) * static_cast<size_t>(count + 1);
  auto* list = static_cast<DispList*>(MemAlloc(nullptr, bytes, kListCaption));
  if (!list) return nullptr;
  list->editorWord1 = kListFlags;
  list->editorWord2 = kListFlags;
  list->squareEnds = h.endShape;
  list->penWidth = h.width;
  list->colour = h.colour;
  int32_t n = 0;
  auto put = [&](uint16_t kind, int32_t radius, FmtXY at) {
    if (n >= count) return;
    list->steps[n++] = DispListStep{kind, 0, radius, at.x, at.y, 0};
  };
  for (int32_t f : figures) {
    const int32_t closing = w.links[f].next;
    const bool closed = InCopy(closing) && r[closing].pt.kind != 0;
    // An open figure is still being drawn: its vertices follow the empty
    // closing slot, one more of them than a closed figure has.
    std::vector<int32_t> vertices;
    if (closed) {
      vertices = RingOf(w, f).vertices;
    } else {
      int32_t i = f + 2;
      for (int32_t k = 0; k < r[f].head.n2 && InCopy(i); ++k, i = w.links[i].next) vertices.push_back(i);
    }
    bool prevMarked = false;
    for (size_t k = 0; k < vertices.size(); ++k) {
      const int32_t v = vertices[k];
      const PzbPoint& p = r[v].pt;
      const uint16_t marks = w.links[v].marks;
      put(kindOf(p, marks, k == 0, prevMarked, swapArcs), PzbIsCentre(p.kind) ? p.length : 0, PzbEditAbs(f, v));
      prevMarked = (marks & kMarks) != 0;
    }
    if (closed) put(closingKind(r[closing].pt, w.links[closing].marks), 0, PzbEditAbs(f, closing));
  }
  list->stepCount = n;
  return list;
}

// A design context for the settings the lists read: the caller's, else one
// opened on the work file for the call.
struct Context {
  explicit Context(DDMContext* given) : ctx(given) {
    if (!ctx && ENGENV_WorkStore()) ctx = owned = DDM_Open(ENGENV_WorkStore());
  }
  ~Context() {
    if (owned) DDM_Close(owned);
  }
  DDMContext* ctx = nullptr;
  DDMContext* owned = nullptr;
};

int16_t CopyLevel(const PzbEditWork& w) { return static_cast<int16_t>(dam_Get_key_of_DataPH(w.copy, 1)); }

uint32_t LevelColour(DDMContext* ctx, const PzbEditWork& w) {
  void* t = TPL_Of(ctx);
  return t ? static_cast<uint32_t>(TPL_Get_PlnTblDsts_color(ctx, t, w.lineNo, CopyLevel(w))) : 0;
}

int32_t EndShape(DDMContext* ctx, const PzbEditWork& w) {
  void* t = TPL_Of(ctx);
  return t ? TPL_GetTantenKeijyou(ctx, t, w.lineNo) : 0;
}

}  // namespace

void PzbEditMarkVertex(PzbEditWork& w) {
  if (!Ready(w)) return;
  ClearMarks(w);
  Mark(w, w.links[w.vertex].prev, kPzbMarkRunStart);
  Mark(w, w.vertex, kPzbMarkRun);
  Mark(w, RingNext(w.figure, w.vertex), kPzbMarkRun);
  RepaintPlane(w);
}

MinMaxRect PzbEditMarkCorner(DDMContext* ctx, PzbEditWork& w) {
  if (!Ready(w)) return {};
  ClearMarks(w);
  const int32_t v = w.vertex, next = RingNext(w.figure, v);
  int32_t a = w.links[v].prev, b = v, c = next;
  if (v == FirstVertex(w, w.figure)) a = v, b = next, c = w.links[w.figure].next;
  Mark(w, a, kPzbMarkRunStart);
  Mark(w, b, kPzbMarkRun);
  Mark(w, c, kPzbMarkRun);
  const MinMaxRect box = BoxOf(w.figure, {a, b, c}, LineWidth(ctx, w) / 2 + 1);
  Invalidate(box, 1);
  return box;
}

MinMaxRect PzbEditMarkSide(DDMContext* ctx, PzbEditWork& w) {
  if (!Ready(w)) return {};
  ClearMarks(w);
  const int32_t next = RingNext(w.figure, w.vertex);
  Mark(w, w.vertex, kPzbMarkRunStart);
  Mark(w, next, kPzbMarkRun);
  const MinMaxRect box = BoxOf(w.figure, {RingPrev(w, w.figure, w.vertex), w.vertex, next}, LineWidth(ctx, w));
  Invalidate(box, 0);
  return box;
}

void PzbEditMarkRun(PzbEditWork& w, int32_t figure, int32_t first, int32_t last, int32_t* count) {
  int32_t marked = 0;
  if (count) *count = 0;
  const PzbRec* r = PzbEditRecsOf(w);
  if (!r || !w.links || !InCopy(figure) || !InCopy(first) || !InCopy(last)) return;
  ClearMarks(w);
  const Ring ring = RingOf(w, figure);
  auto cont = [&](int32_t i) {
    Mark(w, i, kPzbMarkRun);
    ++marked;
  };
  // From the first vertex to the end of the figure: marking begins at first
  // and ends after last, or at the closing record when the run wraps.
  bool marking = false, done = false;
  for (int32_t v : ring.vertices) {
    if (PzbIsHead(r[v].head.kind)) break;
    if (!marking && v == first) {
      Mark(w, v, kPzbMarkRunStart);
      marking = true;
    } else if (marking) {
      cont(v);
    }
    if (marking && v == last) {
      cont(RingNext(figure, v));
      done = true;
      break;
    }
  }
  if (marking && !done) cont(ring.closing);
  // The run passes the first vertex: it goes on from there up to last.
  if (marking && !done && last < first) {
    for (size_t k = 0; k < ring.vertices.size(); ++k) {
      const int32_t v = ring.vertices[k];
      if (k == 0)
        Mark(w, v, kPzbMarkRunStart);
      else
        cont(v);
      if (v == last) {
        cont(RingNext(figure, v));
        break;
      }
    }
  }
  if (count) *count = marked;
  RepaintPlane(w);
}

void PzbEditMarkFigure(PzbEditWork& w) {
  if (!Ready(w)) return;
  ClearMarks(w);
  const Ring ring = RingOf(w, w.figure);
  for (size_t k = 0; k < ring.vertices.size(); ++k) Mark(w, ring.vertices[k], k == 0 ? kPzbMarkRunStart : kPzbMarkRun);
  Mark(w, ring.closing, kPzbMarkRun);
  RepaintPlane(w);
}

void PzbEditRedrawMarked(DDMContext* ctx, PzbEditWork& w) {
  if (!PzbEditRecsOf(w) || !w.links) return;
  const int32_t grow = LineWidth(ctx, w) / 2 + 1;
  for (int32_t f : Figures(w)) {
    const Ring ring = RingOf(w, f);
    std::vector<int32_t> records{ring.closing};
    records.insert(records.end(), ring.vertices.begin(), ring.vertices.end());
    for (int32_t i : records) {
      if (!InCopy(i) || !(w.links[i].marks & kMarks)) continue;
      const int32_t prev = RingPrev(w, f, i), next = RingNext(f, i);
      Invalidate(BoxOf(f, {prev, i, next}, grow), 1);
      for (int32_t k : {prev, i, next})
        if (InCopy(k)) w.links[k].marks &= ~kMarks;
    }
  }
}

void PzbEditRepaintMarks(const MinMaxRect& box) { Invalidate(box, 1); }

void PzbEditRedrawMarkedRect(DDMContext* ctx, PzbEditWork& w, const MinMaxRect& rect) {
  const int32_t g = LineWidth(ctx, w);
  Invalidate(MinMaxRect{rect.minx - g, rect.miny - g, rect.maxx + g, rect.maxy + g}, 1);
  PzbEditRedrawMarked(ctx, w);
}

void PzbEditClearMarks(PzbEditWork& w, int repaint) {
  if (!w.links || !w.copy) return;
  for (int32_t i = 0; i <= w.highest && i < kPzbEditLinks; ++i) w.links[i].marks &= ~(kPzbMarkRunStart | kPzbMarkRun);
  if (repaint) PzbEditInvalidate(w.copy->area, 1, 1);
}

// The work-data redraw asks for the lists with its design only: the work is
// the one of the plane command running.
DispList* PzbEdit_DispData_Area_Create(DDMContext* ctx) {
  const PzbEditWork& w = PzbEditGet();
  if (w.page == -1 || !w.copy || !w.links) return nullptr;
  DataPH* levels = TLV_Of(ctx);
  if (levels && (TLV_Get_DispSts(levels, CopyLevel(w)) & kLevDispHidden)) return nullptr;
  const Context c(ctx);
  const bool byOffset = c.ctx && SYS_GetFigPlaneMethod_Offset(c.ctx);
  const ListHead head{EndShape(c.ctx, w), byOffset ? 0 : LineWidth(c.ctx, w),
                      w.page > 0 ? kHighlightColour : LevelColour(c.ctx, w)};
  const bool swapArcs = c.ctx && ENV_GetViewMode(c.ctx) != 0;
  return Build(w, head, List1Kind, List1Closing, swapArcs);
}

DispList* PzbEdit_DispData_Area_Create2(DDMContext* ctx) {
  const PzbEditWork& w = PzbEditGet();
  if (w.page <= 0 || !w.copy || !w.links) return nullptr;
  const Context c(ctx);
  return Build(w, ListHead{EndShape(c.ctx, w), 0, LevelColour(c.ctx, w)}, List2Kind, List2Closing, false);
}
