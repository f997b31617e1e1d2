// Same-point collectors and tests.
//
// NOTES ON THE DESIGN
//
// (1) The collectors that return a new list stop at 200 entries and answer
//     null for a 201st match (their callers treat a crowded point as none);
//     the give-up is logged.
// (2) Per-level tables are read only for levels 0..1000; any other level is
//     not admitted.
#include "core/select/same_point_catch.h"

#include "core/select/capped_collector_internal.h"

#include <cstring>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/net_scan_internal.h"
#include "core/select/pad_check.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

// Used with less than: a pin 99 from the point counts, one exactly 100 away does not.
constexpr int32_t kNearPin = 100;
constexpr uint16_t kPointWorkMark = 0x8000;
constexpr uint32_t kPinDrawnAnyway = 0x800;

bool At(int32_t px, int32_t py, int32_t x, int32_t y) { return IsEqualPoint(px, py, x, y) != 0; }
bool LevelOk(int16_t filter, int16_t level) { return filter <= 0 || filter == level; }
// A null table admits every level. The range is tested before the index, so a level outside the
// table is refused rather than read.
bool FlagsAdmit(const int32_t* flags, int32_t level) {
  return !flags || (level >= 0 && level < kAptNoTblEntries && flags[level] >= 1);
}

// The via row's aperture on the level is above 0 (levels 1..1000).
bool PadOnLevel(DDMContext* ctx, int swap, int32_t viaNo, int16_t level) {
  // A level below 1 means no filter: the via passes without a look at its apertures.
  if (level < 1) return true;
  if (level >= kAptNoTblEntries) return false;
  int32_t table[kAptNoTblEntries] = {};
  DDM_Get_AptNoTbl(ctx, swap, viaNo, table);
  return table[level] > 0;
}

// Appends to a given list without growing it; false once its group is full.
bool AppendFixed(DDMContext* ctx, SelectObj* list, const ScanRecord& r, int32_t flags, int32_t point) {
  SelectGrp* g = list->grp[0];
  // The list keeps the capacity it came with. A false here makes the callers end their walk, and
  // the entries already appended stay in the list.
  if (!g || g->count >= g->capacity) return false;
  SelectGrpData& e = g->data[g->count++];
  e.flags = flags;
  e.pageNo = DAM_GetPageNo(ctx->dam, r.page);
  e.index = r.index;
  e.pointIndex = point;
  e.ownerPageNo = r.grpPageNo;
  return true;
}

// The two rats catches differ only in how a level is admitted, which levelOk decides. A line with
// both ends on the point still gives one entry.
template <typename Match>
SelectObj* CollectRats(DDMContext* ctx, int32_t x, int32_t y, int32_t net, Match levelOk) {
  CappedCollector c(ctx);
  ForNetRecords(ctx, net, false, kPageCodeRats, [&](const ScanRecord& r) {
    const auto* rats = static_cast<const Rats*>(r.record);
    if ((rats->status & kSelDeleted) || !levelOk(rats->level)) return false;
    if (!At(rats->x1, rats->y1, x, y) && !At(rats->x2, rats->y2, x, y)) return false;
    return !c.Add(r, 0);
  });
  return c.Take();
}

// Segment m of a string has an end at the point.
bool SegmentAt(const void* s, int32_t m, int32_t x, int32_t y) {
  const SigPoint* a = SigStringPoint(s, m);
  const SigPoint* b = SigStringPoint(s, m + 1);
  return At(a->x, a->y, x, y) || At(b->x, b->y, x, y);
}

// The pin of a live pin reference of the net, or null (*missing set when
// the reference names no pin).
const SymPin* RefPin(DDMContext* ctx, const ScanRecord& r, bool* missing) {
  const auto* ref = static_cast<const PinRef*>(r.record);
  // A deleted reference also gives null but leaves *missing alone, so callers can pass over it and
  // yet stop at a live reference that has no pin.
  if (ref->status & kSelDeleted) return nullptr;
  const SymPin* pin = DDM_GetSymPinRec(ctx, *ref);
  *missing = pin == nullptr;
  return pin;
}

bool PinPadOnLevel(DDMContext* ctx, const SymPin* pin, int16_t level) {
  return PadOnLevel(ctx, (pin->status & kSymPinSwapped) ? 1 : 0, pin->viaNo, level);
}

}  // namespace

SelectObj* DDM_SamePointRatsCatch(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t levelFilter) {
  if (!ctx) return nullptr;
  return CollectRats(ctx, x, y, net, [&](int16_t level) { return LevelOk(levelFilter, level); });
}

SelectObj* DDM_SamePointRatsCatch_Levels(DDMContext* ctx, int32_t x, int32_t y, int32_t net,
                                         const int32_t* levelFlags) {
  if (!ctx) return nullptr;
  return CollectRats(ctx, x, y, net, [&](int16_t level) { return FlagsAdmit(levelFlags, level); });
}

SelectObj* DDM_SamePointSigLineCatch(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t levelFilter) {
  if (!ctx) return nullptr;
  CappedCollector c(ctx);
  ForNetRecords(ctx, net, false, kPageCodeSigString, [&](const ScanRecord& r) {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if ((s->status & kSelDeleted) || !LevelOk(levelFilter, s->level)) return false;
    // With the point on vertex 1 of a string of 4 distinct vertices, segments 0 and 1 both have an
    // end there and both are added; on vertex 0 it is segment 0 alone. A string of one vertex has
    // no segment to test.
    for (int32_t m = 0; m + 1 < StringUsed(s); ++m)
      if (SegmentAt(s, m, x, y) && !c.Add(r, m)) return true;
    return false;
  });
  return c.Take();
}

SelectObj* DDM_SamePointSigLineCatch_Levels(DDMContext* ctx, int32_t x, int32_t y, int32_t net,
                                            const int32_t* levelFlags, int swap) {
  if (!ctx) return nullptr;
  DataPH* levels = DDM_Open_LevelTable(ctx);
  CappedCollector c(ctx);
  ForNetRecords(ctx, net, false, kPageCodeSigString, [&](const ScanRecord& r) {
    auto* s = static_cast<SigStringData*>(r.record);
    // With swap set and a level table at hand, the flags are read at the swap level, so the caller
    // must index them by swapped levels.
    const int16_t level = swap && levels ? TLV_GetSwapLevel(levels, s->level) : s->level;
    if ((s->status & kSelDeleted) || !FlagsAdmit(levelFlags, level)) return false;
    for (int32_t m = 0; m + 1 < StringUsed(s); ++m) {
      const bool match = SegmentAt(s, m, x, y);
      SigPoint* a = SigStringPoint(s, m);
      // Besides collecting, this writes the work mark into the strings: it stays on the first
      // vertex of each matching segment. With 4 distinct vertices and the point on vertex 1,
      // vertices 0 and 1 end up marked, 2 and 3 cleared. Strings that are not admitted keep the
      // marks they had.
      a->marks = match ? (a->marks | kPointWorkMark) : (a->marks & ~kPointWorkMark);
      // This matters for the last vertex, which no later step has as a start. An inner vertex is
      // settled again by the next step.
      SigStringPoint(s, m + 1)->marks &= ~kPointWorkMark;
      if (match && !c.Add(r, m)) return true;
    }
    return false;
  });
  return c.Take();
}

SelectObj* DDM_SameLgnetViaCatch_Point(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level) {
  if (!ctx) return nullptr;
  CappedCollector c(ctx);
  ForNetRecords(ctx, net, false, kPageCodeSigVia, [&](const ScanRecord& r) {
    const auto* v = static_cast<const SigVia*>(r.record);
    if ((v->status & kSelDeleted) || !At(v->x, v->y, x, y) || !PadOnLevel(ctx, 0, v->viaNo, level)) return false;
    return !c.Add(r, 0);
  });
  return c.Take();
}

SelectObj* DDM_SamePointPinRefCatch(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level) {
  if (!ctx) return nullptr;
  CappedCollector c(ctx);
  ForNetRecords(ctx, net, false, kPageCodePinRef, [&](const ScanRecord& r) {
    bool missing = false;
    const SymPin* pin = RefPin(ctx, r, &missing);
    if (missing) return !c.Fail();
    if (!pin || !PinPadOnLevel(ctx, pin, level) || !At(pin->x, pin->y, x, y)) return false;
    return !c.Add(r, 0);
  });
  return c.Take();
}

// Unlike the collectors above, this appends to the caller's list and makes one only for null, so
// entries already there stay.
SelectObj* DDM_SamePointRatsEndCatch(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int32_t, int32_t,
                                     SelectObj* list) {
  if (!ctx) return list;
  if (!list && !(list = DDM_SelectObjCreate(ctx))) return nullptr;
  ForNetRecords(ctx, net, false, kPageCodeRats, [&](const ScanRecord& r) {
    const auto* rats = static_cast<const Rats*>(r.record);
    if (rats->status & (kSelDeleted | kSelMarks)) return false;
    const bool first = At(rats->x1, rats->y1, x, y), second = At(rats->x2, rats->y2, x, y);
    if (!first && !second) return false;
    // The entry's flags tell which end lies on the point: 0 the first, 1 the second, and 1 also
    // when both do. A full list ends the walk with what it holds so far.
    return !AppendFixed(ctx, list, r, second ? 1 : 0, 0);
  });
  return list;
}

// The pad is centred on (x, y) and the strings' vertices are tested against it, either as a
// rectangle from width and height when aperture is -1, or by the aperture's pad on the level.
SelectObj* DDM_SamePadStringPointCatch(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level,
                                       int32_t aperture, int32_t width, int32_t height, SelectObj* list,
                                       int32_t* status) {
  if (status) *status = 0;
  if (!ctx) return list;
  if (!list && !(list = DDM_SelectObjCreate(ctx))) return nullptr;
  ForNetRecords(ctx, net, true, kPageCodeSigString, [&](const ScanRecord& r) {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if ((s->status & (kSelDeleted | kSelMarks)) || s->level != level) return false;
    for (int32_t i = 0; i < StringUsed(s); ++i) {
      const SigPoint* p = SigStringPoint(s, i);
      if (p->kind == kSigPointFillet) continue;
      const bool in = aperture == -1 ? PointInRectCheck(x, y, width, height, p->x, p->y) != 0
                                     : DDM_PointInPadCheck(ctx, p->x, p->y, level, x, y, 0, aperture) != 0;
      if (in && !AppendFixed(ctx, list, r, 0, i)) return true;
    }
    return false;
  });
  return list;
}

int DDM_SigPinCatch_Point(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level) {
  return SigPinCatchPoints(ctx, FmtXY{x, y}, FmtXY{x, y}, net, level) & 1;
}

// Gives 1 when a pin lies near a, 2 when one lies near b and 3 for both; a single pin may serve
// both.
int SigPinCatchPoints(DDMContext* ctx, FmtXY a, FmtXY b, int32_t net, int16_t level) {
  if (!ctx) return 0;
  // Each point's own walk ends at its first pin or at a pin that cannot be
  // had; one walk ending at the later of the two answers both.
  int found = 0;
  ForNetRecords(ctx, net, true, kPageCodePinRef, [&](const ScanRecord& r) {
    bool missing = false;
    const SymPin* pin = RefPin(ctx, r, &missing);
    // Bits found before this are kept: with a matched and b still open, the answer is 1.
    if (missing) return true;
    if (!pin || !PinPadOnLevel(ctx, pin, level)) return false;
    if (Distance_Pnt_to_Pnt(pin->x, pin->y, a.x, a.y) < kNearPin) found |= 1;
    if (Distance_Pnt_to_Pnt(pin->x, pin->y, b.x, b.y) < kNearPin) found |= 2;
    return found == 3;
  });
  return found;
}

int DDM_SamePointViaCatch(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level) {
  // More than 200 vias on the point give a null list and so the answer 0, the same as none.
  SelectObj* vias = DDM_SameLgnetViaCatch_Point(ctx, x, y, net, level);
  DDM_SelectObjFree(ctx, vias);
  return vias ? 1 : 0;
}

int DDM_SigStringPointExist(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t levelFilter) {
  if (!ctx) return 0;
  int found = 0;
  ForNetRecords(ctx, net, false, kPageCodeSigString, [&](const ScanRecord& r) {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if ((s->status & kSelDeleted) || !LevelOk(levelFilter, s->level)) return false;
    for (int32_t i = 0; i < StringUsed(s) && !found; ++i) found = At(SigStringPoint(s, i)->x, SigStringPoint(s, i)->y, x, y);
    return found != 0;
  });
  return found;
}

// Goes through the parts' pin figures and not the net's pin references, matching the net by the
// number kept in each figure. The first part with a pin near enough decides, not the nearest pin.
int DDM_SigPinElementAtPoint(DDMContext* ctx, int32_t net, FmtXY point, int32_t* element) {
  if (!ctx) return 0;
  for (int32_t i = 0; i < SymPartCount(ctx); ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (!part) continue;
    const QNFigRec* hit = nullptr;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      // This lambda returns nothing that could end the page walk, so the test on hit keeps a pin
      // on a later page from replacing the first one.
      for (int32_t k = 0; !hit && k < PinRecCount(ctx, page); ++k) {
        const auto* pin = reinterpret_cast<const QNFigRec*>(PinRecAt(ctx, page, k));
        // The deleted bit alone rules a pin out, but one that also has 0x800 set still counts.
        const bool live = !(pin->status & kPinRecDeleted) || (pin->status & kPinDrawnAnyway);
        if (live && pin->lgNet == net &&
            Distance_Pnt_to_Pnt(pin->p.pos.x, pin->p.pos.y, point.x, point.y) < kNearPin)
          hit = pin;
      }
    });
    if (hit) {
      if (element) *element = hit->elementNo;
      return 1;
    }
  }
  return 0;
}

// Both outputs must point to storage: they are set to 0 before anything is checked, and a 0 result
// leaves them so.
int DDM_GetSelRatsNetNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, int16_t* level,
                        int32_t* lineNo) {
  *level = 0;
  *lineNo = 0;
  uint32_t code = 0;
  const void* rec = SelEntryRecord(ctx, SelEntry(sel, g, c), &code);
  if (!rec || code != kPageCodeRats) return 0;
  *level = static_cast<const Rats*>(rec)->level;
  *lineNo = static_cast<const Rats*>(rec)->lineNo;
  return 1;
}
