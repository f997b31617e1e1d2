/*
 * Handles the collected connections while a part is dragged: it flags and repaints them, builds
 * the rubber band that stands in for them, and moves the rats' ends. Every function resolves the
 * list entries afresh and skips those whose record no longer checks out. The rubber band calls
 * append at the position given in pos and hand back the new position, so rats and string lines can
 * follow each other in one list. The list may move as it grows, so the caller continues with the
 * returned pointer.
 */
#include "core/base/geometry/distance.h"
#include "core/base/geometry/rotation.h"
#include "core/db/parts/part_records.h"
#include "core/nets/net_group_display.h"
#include "core/nets/part_connect_internal.h"
#include "core/nets/part_rubber_band.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"

namespace {

template <typename Word>
void SetBit(Word& w, Word bit, int on) {
  // The bit operations widen a 16-bit word to int, so the result is cast back to the word's own
  // type.
  w = on ? Word(w | bit) : Word(w & ~bit);
}

void Repaint(DDMContext* ctx, plat::Hwnd view, const void* rec, int32_t point, int32_t net) {
  DDM_DspNetGrpData(ctx, view, rec, point, 0, net);
}

// Marks the segment from point k to k + 1 and the two tapers on it.
void MarkSegment(DDMContext* ctx, plat::Hwnd view, SigStringData* s, int32_t k, int hidden, int inUse, int32_t net) {
  // A segment's marks live on its first point, while its tapers hang on both: one on point k, the
  // other on point k + 1. The caller must therefore pass a k that has a point after it.
  SigPoint* p = SigStringPoint(s, k);
  SetBit<uint16_t>(p->marks, kSigPtMarkHidden, hidden);
  SetBit<uint16_t>(p->marks, kSigPtMarkInUse, inUse);
  Repaint(ctx, view, s, k, net);
  SigTaper* tapers[2] = {DDM_SigTaper_GetTaperData(ctx, p, kTaperStsAtFirst),
                         DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, k + 1), kTaperStsAtSecond)};
  for (SigTaper* t : tapers) {
    if (!t) continue;
    SetBit<uint32_t>(t->status, kSigStsHidden, hidden);
    SetBit<uint32_t>(t->status, kSigStsInUse, inUse);
    Repaint(ctx, view, t, 0, net);
  }
}

}  // namespace

int DDM_PluralSigRatsDataInuse(DDMContext* ctx, plat::Hwnd view, int32_t count, const ConnectRatsEntry* list,
                               int hidden, int inUse) {
  for (int32_t i = 0; ctx && list && i < count; ++i) {
    Rats* r = ConnectRats(ctx, list[i]);
    if (!r) continue;
    SetBit<uint32_t>(r->status, kSigStsHidden, hidden);
    SetBit<uint32_t>(r->status, kSigStsInUse, inUse);
    // The group's drag flag takes the same value as its rats, so clearing the list with inUse 0
    // also clears it on the groups.
    if (NetGrpData* grp = ConnectGroup(ctx, list[i].netGroup)) SetBit<uint32_t>(grp->status, kNetGrpDragInUse, inUse);
    Repaint(ctx, view, r, 0, list[i].netNo);
  }
  return 1;
}

int DDM_RatsDispFlagChangeSigRatsDataInuse(DDMContext* ctx, plat::Hwnd view, int32_t count,
                                           const ConnectRatsEntry* list, int hidden, int inUse, int display) {
  for (int32_t i = 0; ctx && list && i < count; ++i) {
    Rats* r = ConnectRats(ctx, list[i]);
    if (!r) continue;
    SetBit<uint32_t>(r->status, kSigStsHidden, hidden);
    SetBit<uint32_t>(r->status, kSigStsInUse, inUse);
    // This variant switches the rats' display bit as well and leaves the net group's drag flag
    // alone.
    SetBit<uint32_t>(r->status, kRatsStsDisplay, display);
    Repaint(ctx, view, r, 0, list[i].netNo);
  }
  return 1;
}

int DDM_PluralSigLineDataInuse(DDMContext* ctx, plat::Hwnd view, int32_t count, const ConnectLineEntry* list,
                               int hidden, int inUse) {
  for (int32_t i = 0; ctx && list && i < count; ++i) {
    const ConnectLineEntry& e = list[i];
    // The group's flag is set before the string is resolved, so it follows inUse even when the
    // string is gone.
    if (NetGrpData* grp = ConnectGroup(ctx, e.netGroup)) SetBit<uint32_t>(grp->status, kNetGrpDragInUse, inUse);
    SigStringData* s = ConnectString(ctx, e);
    const int32_t k = e.pointIndex;
    if (!s || k < 0 || k >= s->used) continue;
    // A point inside the string carries two segments. In a string of 5 points, point 2 marks
    // segments 1 and 2, point 0 only segment 0, and point 4 only segment 3.
    if (k > 0) MarkSegment(ctx, view, s, k - 1, hidden, inUse, e.netNo);
    if (k < s->used - 1) {
      MarkSegment(ctx, view, s, k, hidden, inUse, e.netNo);
    } else {
      // The last point starts no segment, so only its own marks are set, with nothing further to
      // repaint.
      SigPoint* p = SigStringPoint(s, k);
      SetBit<uint16_t>(p->marks, kSigPtMarkHidden, hidden);
      SetBit<uint16_t>(p->marks, kSigPtMarkInUse, inUse);
    }
  }
  return 1;
}

namespace {

constexpr char kRubberCaption[] = "MakeSingleSymRubber";

// Appends steps to a rubber band two at a time, growing the list first.
struct RubberAppender {
  // Here n is the next free step, and list may be null until the first growth. Room must succeed
  // before each pair of Put calls, because Put itself checks nothing.
  RubberList* list;
  int32_t n;
  bool full = false;
  FmtXY base;
  PlaceFlags current, next;

  bool Room() {
    if (full) return false;
    // Two steps are reserved at a time because every line is a move followed by a line step.
    auto* grown = static_cast<RubberList*>(MemReAlloc(nullptr, list, RubberListBytes(n + 2), kRubberCaption));
    // A refused growth sets full for good. Later pairs are left out, and the steps already written
    // stay in the list.
    if (!grown) return !(full = true);
    list = grown;
    return true;
  }
  void Put(uint16_t kind, int32_t x, int32_t y) {
    RubberStep* s = RubberListSteps(list) + n++;
    *s = RubberStep{};
    s->kind = kind, s->x = x, s->y = y;
  }
  // The point as it stands relative to the part after the re-placement.
  void PutRelative(uint16_t kind, int32_t x, int32_t y) {
    // The offset from the base is first turned back out of the current placement and then into the
    // new one. For base (100, 50) and point (130, 50) the offset is (30, 0), and it comes back
    // unchanged when both placements are equal. The base is not added again, so the step stays
    // relative.
    const FmtXY back = MrrAndRotAtGentenInv(x - base.x, y - base.y, current);
    const FmtXY p = MrrAndRotAtGenten(back.x, back.y, next);
    Put(kind, p.x, p.y);
  }
  RubberList* Done(int32_t* pos) {
    // The step count is written once here, so a caller has to go through Done before the list is
    // used.
    if (list) list->stepCount = n;
    if (pos) *pos = n;
    return list;
  }
};

RubberAppender Appender(const SymPartRef* ref, RubberList* rubber, int32_t* pos, int32_t baseX, int32_t baseY,
                        PlaceFlags newWord) {
  PlaceFlags current = 0;
  if (ref && ref->recordPage) current = PdpRecords<SymbolRec>(ref->recordPage)->placement;
  // Appending continues at *pos, or at 0 without one. Without a symbol record the current
  // placement counts as 0.
  return RubberAppender{rubber, pos ? *pos : 0, false, {baseX, baseY}, current, newWord};
}

}  // namespace

RubberList* DDM_MakeConnectSigRatsRubberData(DDMContext* ctx, const SymPartRef* ref, int32_t count,
                                             const ConnectRatsEntry* list, int32_t baseX, int32_t baseY,
                                             PlaceFlags newWord, int32_t* pos, RubberList* rubber) {
  RubberAppender a = Appender(ref, rubber, pos, baseX, baseY, newWord);
  for (int32_t i = 0; ctx && list && i < count; ++i) {
    const Rats* r = ConnectRats(ctx, list[i]);
    if (!r || !a.Room()) continue;
    // An end on the part follows the cursor as a relative step, and the other end stays at its
    // board position. A rats with both ends on the part gives two relative steps.
    if (list[i].end1OnPart) a.PutRelative(RUBBER_REL_MOVE, r->x1, r->y1);
    else a.Put(RUBBER_MOVE, r->x1, r->y1);
    if (list[i].end2OnPart) a.PutRelative(RUBBER_REL_LINE, r->x2, r->y2);
    else a.Put(RUBBER_LINE, r->x2, r->y2);
  }
  return a.Done(pos);
}

RubberList* DDM_MakeConnectSigLineRubberData(DDMContext* ctx, const SymPartRef* ref, int32_t count,
                                             const ConnectLineEntry* list, int32_t baseX, int32_t baseY,
                                             PlaceFlags newWord, int32_t* pos, RubberList* rubber) {
  RubberAppender a = Appender(ref, rubber, pos, baseX, baseY, newWord);
  for (int32_t i = 0; ctx && list && i < count; ++i) {
    const ConnectLineEntry& e = list[i];
    const SigStringData* s = ConnectString(ctx, e);
    const int32_t k = e.pointIndex;
    if (!s || k < 0 || k >= s->used) continue;
    // Tells whether another point of the same string is in the list too, and so moves with the
    // part.
    auto on = [&](int32_t j) { return DDM_SymConnectLineExist(count, list, e.page, e.offset, j) != 0; };
    const SigPoint* p = SigStringPoint(s, k);
    // The segment back to a listed neighbour is left to that neighbour's entry. With points 2 and
    // 3 listed, entry 2 draws 2-3 with both ends relative, and entry 3 draws only 3-4.
    if (k > 0 && !on(k - 1) && a.Room()) {
      a.PutRelative(RUBBER_REL_MOVE, p->x, p->y);
      a.Put(RUBBER_LINE, SigStringPoint(s, k - 1)->x, SigStringPoint(s, k - 1)->y);
    }
    if (k < s->used - 1 && a.Room()) {
      const SigPoint* q = SigStringPoint(s, k + 1);
      a.PutRelative(RUBBER_REL_MOVE, p->x, p->y);
      if (on(k + 1)) a.PutRelative(RUBBER_REL_LINE, q->x, q->y);
      else a.Put(RUBBER_LINE, q->x, q->y);
    }
  }
  return a.Done(pos);
}

int DDM_PluralSigRatsDataMove(DDMContext* ctx, const PdpPlacement* oldPlace, const PdpPlacement* newPlace,
                              DataPH** partRecord, int32_t count, const ConnectRatsEntry* list, int32_t oldBaseX,
                              int32_t oldBaseY, int32_t newBaseX, int32_t newBaseY) {
  const SymbolRec* part = partRecord && *partRecord ? PdpRecords<SymbolRec>(*partRecord) : nullptr;
  // Without both placements and the part's record the ends are only shifted.
  const bool turn = oldPlace && newPlace && part;
  const PlaceFlags from = oldPlace ? PDP_PlacementWord(*oldPlace) : 0;
  const PlaceFlags to = newPlace ? PDP_PlacementWord(*newPlace) : 0;
  auto move = [&](int32_t& x, int32_t& y) {
    // The shift comes before the turn, and the turn is about the origin the record has at the time
    // of the call. This differs from PartMoveXf, which turns about the old origin and shifts
    // afterwards.
    x += newBaseX - oldBaseX, y += newBaseY - oldBaseY;
    if (!turn) return;
    const FmtXY p = MrrAndRotAtPoint(part->x, part->y, x, y, from, to);
    x = p.x, y = p.y;
  };
  for (int32_t i = 0; ctx && list && i < count; ++i) {
    if (!list[i].end1OnPart && !list[i].end2OnPart) continue;
    Rats* r = ConnectRats(ctx, list[i]);
    if (!r) continue;
    if (list[i].end1OnPart) move(r->x1, r->y1);
    if (list[i].end2OnPart) move(r->x2, r->y2);
    // The stored length is worked out after both ends have moved.
    r->len = Distance_Pnt_to_Pnt(r->x1, r->y1, r->x2, r->y2);
  }
  return 1;
}
