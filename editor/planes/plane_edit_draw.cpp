// Outline drawing and single-vertex edits of the plane edit work (see
// plane_edit_draw.h).
//
// NOTES ON THE DESIGN
// (1) A figure's closing record sits at its start + 1 and its first vertex at
//     start + 2 for good: drawing puts them there, and every edit that would
//     move or remove the first vertex turns the ring first (contents move,
//     slots stay), so no edit ever unlinks those two slots.
// (2) The tail's next link is never followed or written through: an edit at
//     the tail moves the tail instead of relinking the slot after it, which
//     may be in use by another figure.
// (3) New records go to highest + 1 and are refused when that slot lies past
//     the copy, besides the 8,000-record limit on the count.
// (4) A run is located by ring positions, not by array indices: records
//     inserted earlier sit at high indices anywhere in the ring.
#include "editor/planes/plane_edit_draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/geometry/distance.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/store/page_lists.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/level_table.h"
#include "core/tables/plane_line_table.h"
#include "editor/planes/plane_edit_work.h"

namespace {

PzbEditWork& W() { return PzbEditGet(); }
PzbRec* R() { return PzbEditRecs(); }
PzbEditLink* L() { return PzbEditGet().links; }
PzbHead& Head(int32_t f) { return R()[f].head; }
int32_t Count() { return W().copy->cnt; }

bool InCopy(int32_t i) { return i >= 0 && i < kPzbEditRecords; }
bool Ready() { return W().copy && W().links && InCopy(W().figure); }

void AddCounts(int32_t f, int32_t d) {
  W().copy->cnt += d;
  Head(f).n += d;
  Head(f).n2 += d;
}

bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

// Repaints the side between two points (grown by the plane-line width).
void RepaintSide(FmtXY a, FmtXY b, int erase) {
  const int32_t area[4] = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  PzbEditInvalidate(area, erase, 1);
}

// The figure's vertices (arc centres included) in ring order from the
// first vertex; empty when a link leaves the copy.
std::vector<int32_t> RingSlots(int32_t f) {
  std::vector<int32_t> slots;
  const int32_t n = Head(f).n2 - 1;
  int32_t i = PzbEditFirst(f);
  for (int32_t k = 0; k < n; ++k) {
    if (!InCopy(i)) return {};
    slots.push_back(i);
    i = L()[i].next;
  }
  return slots;
}

int32_t PositionOf(const std::vector<int32_t>& slots, int32_t index) {
  const auto it = std::find(slots.begin(), slots.end(), index);
  return it == slots.end() ? -1 : static_cast<int32_t>(it - slots.begin());
}

// One turn of the ring over its slots; the current vertex becomes the last.
void Rotate(int32_t f, const std::vector<int32_t>& slots) {
  PzbRec* r = R();
  const PzbRec saved = r[slots[0]];
  for (size_t i = 0; i + 1 < slots.size(); ++i) r[slots[i]] = r[slots[i + 1]];
  r[slots.back()] = saved;
  // Arc centres keep their kinds wherever they land.
  if (!PzbIsCentre(r[slots[0]].pt.kind)) r[slots[0]].pt.kind = kPzbStartPoint;
  if (!PzbIsCentre(r[slots.back()].pt.kind)) r[slots.back()].pt.kind = kPzbPoint;
  r[PzbEditClosing(f)] = r[slots[0]];
  r[PzbEditClosing(f)].pt.kind = kPzbPoint;
  W().vertex = slots.back();
}

// Where the content at slot index goes in one turn.
int32_t Follow(const std::vector<int32_t>& slots, int32_t index) {
  const int32_t p = PositionOf(slots, index);
  if (p < 0) return index;
  return slots[static_cast<size_t>((p + static_cast<int32_t>(slots.size()) - 1) % static_cast<int32_t>(slots.size()))];
}

// The current vertex may be edited: a live point record of its figure.
bool EditableVertex(int32_t f, int32_t v) {
  return v > 0 && InCopy(v) && !PzbEditDead(v) && v != f && v != PzbEditClosing(f);
}

void NewUndo(int32_t code) {
  W().undo = PzbEditUndoRec{};
  W().undo.code = code;
  W().undo.figure = W().figure;
}

}  // namespace

int32_t PzbEditRingPrev(int32_t figure, int32_t vertex) {
  if (!W().links || !InCopy(vertex)) return 0;
  if (vertex == PzbEditFirst(figure)) return PzbEditLastVertex(figure, nullptr);
  return L()[vertex].prev;
}

bool PzbEditDead(int32_t index) {
  const PzbEditLink& l = L()[index];
  return (l.marks & kPzbLinkDead) || (l.prev == 0 && l.next == 0);
}

int PzbEditRotateKeeping(int32_t* track) {
  if (!Ready()) return 0;
  const int32_t f = W().figure;
  const std::vector<int32_t> slots = RingSlots(f);
  if (slots.size() < 2) return 0;
  for (int turn = 0; turn < 2; ++turn) {
    if (track) *track = Follow(slots, *track);
    Rotate(f, slots);
    if (!PzbIsCentre(R()[slots[0]].pt.kind)) break;
  }
  if (track) W().vertex = *track;
  return 1;
}

int PzbEditSideLongEnough(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const int32_t min = env ? ENV_GetLineLenMin(env) : 0;
  return Distance_Pnt_to_Pnt(x1, y1, x2, y2) >= min ? 1 : 0;
}

int PzbEditAddPoint(FmtXY point) {
  if (!Ready()) return 0;
  PzbEditWork& w = W();
  const int32_t f = w.figure;
  const int32_t at = w.vertex + 1;
  if (w.vertex == 0 || Count() + 1 > kPzbEditRecords || !InCopy(at)) return 0;
  // What a refused repeat puts back.
  const int32_t vertexBefore = w.vertex, tailBefore = w.tail, highestBefore = w.highest, lineBefore = w.lineNo;
  const PzbRec headBefore = R()[f], closingBefore = R()[PzbEditClosing(f)], slotBefore = R()[at];
  const PzbEditLink linkBefore = L()[at];
  const int32_t cntBefore = Count(), levelBefore = dam_Get_key_of_DataPH(w.copy, 1);
  const int32_t prevLen = at > 0 ? R()[at - 1].pt.length : 0;

  const DataPH* levels = TLV_Get_TlvClass();
  dam_Set_key_of_DataPH(w.copy, 1, levels ? TLV_GetActiveLevel(levels) : 0);
  L()[at] = PzbEditLink{0, at - 1, at + 1};
  uint16_t kind = kPzbPoint;
  if (at == PzbEditFirst(f)) {
    if (at == 2) {
      void* lines = TPL_Get_TplClass();
      w.lineNo = lines ? TPL_GetActiveLTblNo(lines) : 0;
    }
    PzbHead& h = Head(f);
    h.lineNo = w.lineNo;
    h.pinNo = -1;
    h.ox = point.x, h.oy = point.y;
    h.hatchAngle = 0;
    h.phNet = -1;
    w.copy->cnt += 1;  // the start record counts from its first vertex on
    kind = kPzbStartPoint;
    R()[PzbEditClosing(f)].pt.kind = 0;
  }
  std::memset(&R()[at], 0, sizeof(PzbRec));
  PzbEditMakePointRec(kind, &R()[at], point);
  AddCounts(f, 1);
  w.highest = w.tail = w.vertex = at;
  if (kind != kPzbStartPoint) {
    if (PzbEditSideLenBefore() == 0) {
      R()[f] = headBefore, R()[PzbEditClosing(f)] = closingBefore, R()[at] = slotBefore;
      R()[at - 1].pt.length = prevLen;
      L()[at] = linkBefore;
      w.copy->cnt = cntBefore;
      dam_Set_key_of_DataPH(w.copy, 1, levelBefore);
      w.vertex = vertexBefore, w.tail = tailBefore, w.highest = highestBefore, w.lineNo = lineBefore;
      return 0;
    }
    RepaintSide(PzbEditAbs(f, at - 1), point, 0);
  }
  NewUndo(kPzbUndoAddPoint);
  w.undo.vertex = at;
  return 1;
}

int PzbEditRemoveLastPoint(FmtXY* out) {
  if (!Ready()) return 0;
  PzbEditWork& w = W();
  const int32_t f = w.figure, v = w.vertex;
  if (v == 0 || !InCopy(v) || (L()[v].prev == 0 && L()[v].next == 0) || Head(f).n2 <= 0) return 0;
  FmtXY at{0, 0};
  if (v == PzbEditFirst(f)) {
    // The start record stops counting with its last vertex. A void may stand
    // above dead or inserted slots, so neither the count nor the highest
    // index is taken from the start's place or the tail: no slot below the
    // start is free for reuse.
    w.copy->cnt -= 2;
    Head(f).n -= 1, Head(f).n2 -= 1;
    w.vertex = w.tail = L()[f].prev;
    w.highest = f > 0 ? f - 1 : 0;
  } else {
    const int32_t p = L()[v].prev;
    AddCounts(f, -1);
    RepaintSide(PzbEditAbs(f, p), PzbEditAbs(f, v), 1);
    w.vertex = w.highest = w.tail = p;
    R()[p].pt.length = 0;
    at = PzbEditAbs(f, p);
  }
  if (out) *out = at;
  return 1;
}

int PzbEditCloseFigure() {
  if (!Ready()) return 0;
  PzbEditWork& w = W();
  const int32_t f = w.figure, last = w.vertex;
  if (Head(f).n2 < 3 || !InCopy(last)) return 0;
  const int32_t closing = PzbEditClosing(f), first = PzbEditFirst(f);
  const FmtXY start = PzbEditAbs(f, first);
  const bool repeat = Same(PzbEditAbs(f, last), start);
  std::memset(&R()[closing], 0, sizeof(PzbRec));
  PzbEditMakePointRec(kPzbPoint, &R()[closing], start);
  L()[closing] = PzbEditLink{0, f, first};
  if (repeat) {
    // The counts already hold the closing record in place of the repeated
    // vertex, which falls out; the vertex before it ends the chain, so the
    // next figure takes the freed slot.
    const int32_t before = L()[last].prev;
    L()[last] = PzbEditLink{};
    w.tail = w.highest = before;
    L()[before].next = before + 1;
    w.vertex = PzbEditLastVertex(f, nullptr);
    PzbEditSideLen();
    return 1;
  }
  AddCounts(f, 1);
  PzbEditSideLen();
  RepaintSide(PzbEditAbs(f, last), start, 0);
  return 1;
}

int PzbEditInsertVertex(FmtXY point) {
  if (!Ready()) return 0;
  PzbEditWork& w = W();
  const int32_t f = w.figure, v = w.vertex;
  if (!EditableVertex(f, v) || Count() + 1 > kPzbEditRecords || !PzbEditRoomFor(1)) return 0;
  if (PzbEditLastVertex(f, nullptr) <= 0) return 0;
  const int32_t succ = PzbEditRingNext(f, v);
  if (Same(point, PzbEditAbs(f, v)) || Same(point, PzbEditAbs(f, succ))) return 0;
  const int32_t n = w.highest + 1;
  const int32_t after = L()[v].next;
  const bool wasTail = v == w.tail;
  L()[n] = PzbEditLink{0, v, wasTail ? n + 1 : after};
  L()[v].next = n;
  if (wasTail)
    w.tail = n;
  else
    L()[after].prev = n;
  std::memset(&R()[n], 0, sizeof(PzbRec));
  PzbEditMakePointRec(kPzbPoint, &R()[n], point);
  w.highest = n;
  AddCounts(f, 1);
  PzbEditSideLen();  // v to the new vertex
  w.vertex = n;
  PzbEditSideLen();  // the new vertex to v's old successor
  NewUndo(kPzbUndoInsert);
  w.undo.vertex = n;
  return 1;
}

int PzbEditMoveVertex(FmtXY point) {
  if (!Ready()) return 0;
  PzbEditWork& w = W();
  const int32_t f = w.figure;
  int32_t v = w.vertex;
  if (v == 0 || !InCopy(v) || PzbEditDead(v)) return 0;
  const int32_t pred = PzbEditRingPrev(f, v), succ = PzbEditRingNext(f, v);
  if (Same(PzbEditAbs(f, pred), point) || Same(PzbEditAbs(f, succ), point)) return 0;
  if (v == PzbEditFirst(f)) PzbEditRotateKeeping(&v);
  w.vertex = v;
  const FmtXY old = PzbEditAbs(f, v);
  // An arc centre keeps its radius; a line vertex gets its sides below.
  const uint16_t kind = R()[v].pt.kind;
  PzbEditMakeArcRec(kind, &R()[v], point, PzbIsCentre(kind) ? R()[v].pt.length : 0);
  if (v == PzbEditFirst(f)) {
    // A ring too short to turn: its closing record goes with the vertex.
    PzbEditMakePointRec(kPzbPoint, &R()[PzbEditClosing(f)], point);
    PzbEditSideLenBefore();
  } else {
    PzbEditSideLenBefore();
    PzbEditSideLen();
  }
  NewUndo(kPzbUndoMove);
  w.undo.vertex = v;
  w.undo.position = old;
  return 1;
}

namespace {

// Takes the current record out of its ring: the shared part of deleting a
// vertex (dead slot) and taking an arc out (slot kept for the undo). The
// predecessor becomes current with its side updated. Returns the slot, or 0.
int32_t Unlink(int32_t minPoints, bool markDead) {
  PzbEditWork& w = W();
  const int32_t f = w.figure;
  int32_t v = w.vertex;
  if (!EditableVertex(f, v) || Head(f).n2 < minPoints) return 0;
  if (v == PzbEditFirst(f)) PzbEditRotateKeeping(&v);
  const int32_t p = L()[v].prev, n = L()[v].next;
  const bool wasTail = v == w.tail;
  L()[p].next = n;
  if (wasTail)
    w.tail = p;
  else
    L()[n].prev = p;
  w.undo = PzbEditUndoRec{};
  w.undo.previous = p, w.undo.next = n;
  L()[v] = PzbEditLink{static_cast<uint16_t>(markDead ? kPzbLinkDead : 0), 0, 0};
  if (v == w.highest) w.highest -= 1;
  AddCounts(f, -1);
  w.vertex = p;
  PzbEditSideLen();
  return v;
}

}  // namespace

int PzbEditDeleteVertex() {
  if (!Ready()) return 0;
  const int32_t f = W().figure;
  const FmtXY at = EditableVertex(f, W().vertex) ? PzbEditAbs(f, W().vertex) : FmtXY{0, 0};
  // A figure keeps its closing record and 3 vertices.
  const int32_t v = Unlink(5, true);
  if (!v) return 0;
  const int32_t p = W().vertex;
  NewUndo(kPzbUndoDelete);
  W().undo.vertex = p;
  W().undo.position = at;
  return 1;
}

int PzbEditRemoveArc() {
  if (!Ready()) return 0;
  const int32_t v = Unlink(5, false);
  if (!v) return 0;
  const int32_t p = W().undo.previous, n = W().undo.next;
  NewUndo(kPzbUndoRemoveArc);
  PzbEditUndoRec& u = W().undo;
  u.vertex = v, u.previous = p, u.next = n, u.page = W().page;
  return 1;
}

int PzbEditRotateRing() {
  if (!Ready()) return 0;
  const std::vector<int32_t> slots = RingSlots(W().figure);
  if (slots.empty()) return 0;
  Rotate(W().figure, slots);
  return 1;
}

int PzbEditRotateRingKeep(int32_t* first, int32_t* last) {
  if (!Ready() || !first || !last) return 0;
  const std::vector<int32_t> slots = RingSlots(W().figure);
  if (PositionOf(slots, *first) < 0 || PositionOf(slots, *last) < 0) return 0;
  for (size_t turn = 0; turn <= slots.size(); ++turn) {
    if (PositionOf(slots, *last) >= PositionOf(slots, *first) && !PzbIsCentre(R()[slots[0]].pt.kind)) return 1;
    *first = Follow(slots, *first);
    *last = Follow(slots, *last);
    Rotate(W().figure, slots);
  }
  return 0;
}

int PzbEditDeleteRun(int32_t figure, int32_t first, int32_t last, int32_t records) {
  PzbEditWork& w = W();
  if (!w.copy || !w.links || !InCopy(figure)) return 0;
  if (first <= 0 || last <= 0 || !InCopy(first) || !InCopy(last) || PzbEditDead(first) || PzbEditDead(last)) return 0;
  if (records < 1 || Head(figure).n2 - records < 3) return 0;
  const int32_t keepFigure = w.figure, keepVertex = w.vertex;
  w.figure = figure;
  // records must be the run's own length along the ring.
  const std::vector<int32_t> slots = RingSlots(figure);
  const int32_t m = static_cast<int32_t>(slots.size());
  const int32_t pf = PositionOf(slots, first), pl = PositionOf(slots, last);
  if (pf < 0 || pl < 0 || (pl - pf + m) % m + 1 != records) {
    w.figure = keepFigure;
    return 0;
  }
  if (!PzbEditRotateRingKeep(&first, &last)) {
    w.figure = keepFigure, w.vertex = keepVertex;
    return 0;
  }
  const int32_t oldNext = L()[first].next;
  int32_t i = first;
  for (int32_t k = 1; k < records; ++k) {
    i = L()[i].next;
    L()[i].marks |= kPzbLinkDead;
  }
  const int32_t after = L()[last].next;
  const bool wasTail = last == w.tail;
  L()[first].next = after;
  if (wasTail)
    w.tail = first;
  else
    L()[after].prev = first;
  AddCounts(figure, -(records - 1));
  w.vertex = first;
  PzbEditSideLen();
  NewUndo(kPzbUndoDeleteRun);
  PzbEditUndoRec& u = w.undo;
  u.figure = figure, u.first = first, u.next = oldNext, u.last = last;
  // The record after the run keeps its link back even when it starts the
  // next figure; 0 only at the chain's end.
  u.afterLast = wasTail ? 0 : after;
  return 1;
}
