// Tracing, hiding and deleting the old route of a net (see route_check.h).
//
// NOTES ON THE DESIGN
// (1) The search is depth-first over the net's rats and string segments.
//     Each element is used at most once per search: the visited mark is set
//     on use and never cleared while backing up, so the search ends.
// (2) Steps name their element by page number and index; the record grows
//     one step at a time and may move, so every step returns it.
// (3) A pin or via met anywhere but at the two end points makes the search
//     back up: a route changes level only across rats.
#include "core/nets/route_check.h"

#include <array>
#include <cstring>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/heap/heap.h"
#include "core/concurrent/member_client.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

using Mask = std::array<int32_t, kRouteLevelSlots>;
constexpr uint32_t kSwappedPin = 0x10;  // pin status: its levels are swapped

bool Same(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return IsEqualPoint(x1, y1, x2, y2) != 0; }

// Calls each(group, slot, page) for the pages of one code of every net group
// of the number; stops when each returns true.
template <typename Each>
bool ForEachPageOfNet(DDMContext* ctx, int32_t netNo, uint32_t code, Each each) {
  // Pages of other nets yield false here, which keeps the walk going, so a true from this callback
  // can only come from a page of the wanted net.
  return ForEachNetPage(ctx, code, [&](NetGrpData* grp, int32_t i, void* page) {
    return grp->netNo == netNo && each(grp, i, page);
  });
}

// Tests whether a pin or via has a pad on at least one level that the mask has on. On a match the
// whole pad table is copied out, not just the shared levels: pads on 1 and 4 against a mask of 4
// alone give back both 1 and 4. Without a match 'pads' stays as the caller left it; it may be
// null.
bool PadsMeetMask(DDMContext* ctx, int mirrored, int32_t viaNo, const int32_t* mask, int32_t* pads) {
  Mask table{};
  DDM_Get_AptNoTbl(ctx, mirrored, viaNo, table.data());
  bool meet = false;
  for (int32_t l = 0; l < kRouteLevelSlots; ++l) meet = meet || (table[size_t(l)] > 0 && mask[l]);
  if (meet && pads) std::memcpy(pads, table.data(), sizeof table);
  return meet;
}

// Makes room for one step more than stepCount. Steps dropped while backing up leave the block at
// its size, so a later append reuses that room without a new allocation. The result may be a
// different address, or null when the block could not grow.
RouteCheckRec* Grow(RouteCheckRec* rec) {
  const size_t bytes = sizeof(RouteCheckRec) + sizeof(RouteCheckStep) * size_t(rec->stepCount + 1);
  if (MemSize(rec) >= bytes) return rec;
  return static_cast<RouteCheckRec*>(MemReAlloc(nullptr, rec, bytes, "DDM_SigRouteCheck"));
}

// Adds a step and returns the record to use from now on; the pointer passed in may be stale
// afterwards. When growing fails, the old record comes back with stepCount unchanged and status
// -1, so the caller's assignment does not lose it.
RouteCheckRec* Append(RouteCheckRec* rec, const RouteCheckStep& step, int* status) {
  RouteCheckRec* grown = Grow(rec);
  if (!grown) {
    *status = -1;
    return rec;
  }
  RouteCheckSteps(grown)[grown->stepCount++] = step;
  *status = 0;
  return grown;
}

Rats* StepRats(DDMContext* ctx, const RouteCheckStep& s) { return RatsAtPlace(ctx, RatsAt{s.pageNo, s.recordIndex}); }
SigStringData* StepString(DDMContext* ctx, const RouteCheckStep& s) {
  void* page = DAM_GetPage(ctx->dam, s.pageNo);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigString) return nullptr;
  auto* str = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, s.recordIndex));
  // Segment m runs from point m to point m + 1, so both must still be in use: a string of 4 points
  // has segments 0 to 2, and a step naming segment 3 gets null.
  return str && s.segmentIndex >= 0 && s.segmentIndex + 1 < StringUsedPoints(str) ? str : nullptr;
}
SigVia* StepVia(DDMContext* ctx, const RouteCheckStep& s) {
  void* page = DAM_GetPage(ctx->dam, s.pageNo);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigVia) return nullptr;
  return static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, s.recordIndex));
}

void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); }
void SetMark(uint16_t& word, uint16_t bit, bool on) { word = uint16_t(on ? (word | bit) : (word & ~bit)); }

}  // namespace

// Clears the mask's bits in the rats and string points of every net, not just the one about to be
// traced. One mask serves two word sizes: rats status has 32 bits, point marks have 16, so mask
// bits above 15 do nothing to the points.
int DDM_SigRouteCheck_FlagInit(DDMContext* ctx, uint32_t mask) {
  if (!ctx) return 1;
  ForEachNetPage(ctx, kPageCodeRats, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
      auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
      // The first slot that is empty or of another kind ends the scan of this page; later slots
      // are not looked at.
      if (!rats || rats->kind != kSigKindRats) break;
      rats->status &= ~mask;
    }
    return false;
  });
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    return ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (!(s->status & kSigStsDeleted))
        for (int32_t k = 0, m = StringUsedPoints(s); k < m; ++k)
          SigStringPoint(s, k)->marks = uint16_t(SigStringPoint(s, k)->marks & ~mask);
      return false;
    });
  });
  return 1;
}

// Resolves the net's pin references one by one and takes the first pin at (x, y) with a pad on a
// mask level. A pin at the point but on other levels is passed over and the search goes on. 'pads'
// is filled only on a hit.
SymPin* DDM_SigRoute_FindPin(DDMContext* ctx, int32_t x, int32_t y, const int32_t* mask, int32_t netNo,
                             int32_t* pads) {
  SymPin* found = nullptr;
  ForEachPageOfNet(ctx, netNo, kPageCodePinRef, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t r = 0, n = SigPageCount(ctx, page); r < n && !found; ++r) {
      const auto* ref = static_cast<const PinRef*>(SigFixedSlot(page, kPinRefBytes, r));
      if (!ref) break;
      if (ref->status & kSigStsDeleted) continue;
      SymPin* pin = DDM_GetSymPinRec(ctx, *ref);
      if (pin && Same(pin->x, pin->y, x, y) &&
          PadsMeetMask(ctx, (pin->status & kSwappedPin) ? 1 : 0, pin->viaNo, mask, pads))
        found = pin;
    }
    return found != nullptr;
  });
  return found;
}

// The counterpart of DDM_SigRoute_FindPin for vias, with the same rules for mask and pads. Via
// records are read straight from their pages, and their pad table is always looked up unmirrored.
SigVia* DDM_SigRoute_FindVia(DDMContext* ctx, int32_t x, int32_t y, const int32_t* mask, int32_t netNo,
                             int32_t* pads) {
  SigVia* found = nullptr;
  ForEachPageOfNet(ctx, netNo, kPageCodeSigVia, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t r = 0, n = SigPageCount(ctx, page); r < n && !found; ++r) {
      auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
      if (!via || via->kind != kSigKindVia) break;
      if (!(via->status & kSigStsDeleted) && Same(via->x, via->y, x, y) &&
          PadsMeetMask(ctx, 0, via->viaNo, mask, pads))
        found = via;
    }
    return found != nullptr;
  });
  return found;
}

// Takes the first live, unvisited rats with an end at (x, y) and appends it as a step. There is no
// level test, since a rats may be entered from any level. The step notes which end was entered,
// from which DDM_SigRoute_StepEnd works out the far one. Status stays -1 when nothing fits.
RouteCheckRec* DDM_SigRoute_NextRats(DDMContext* ctx, RouteCheckRec* rec, int32_t x, int32_t y, int32_t,
                                     int* status) {
  *status = -1;
  RouteCheckStep step{};
  bool found = false;
  ForEachPageOfNet(ctx, rec->netNo, kPageCodeRats, [&](NetGrpData*, int32_t, void* page) {
    for (int32_t r = 0, n = SigPageCount(ctx, page); r < n && !found; ++r) {
      auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
      if (!rats || rats->kind != kSigKindRats) break;
      if (rats->status & (kSigStsDeleted | kRatsStsVisited)) continue;
      const bool first = Same(rats->x1, rats->y1, x, y);
      if (!first && !Same(rats->x2, rats->y2, x, y)) continue;
      rats->status |= kRatsStsVisited;
      step = {first ? kRouteStepEnd1 : kRouteStepEnd2, kPageCodeRats, DAM_GetPageNo(ctx->dam, page), r, 0, rats->level};
      found = true;
    }
    return found;
  });
  return found ? Append(rec, step, status) : rec;
}

// Takes the first unvisited segment with an end at (x, y), from live strings whose level is on in
// the mask. Segments are used one at a time, so a string followed over three segments gives three
// steps.
RouteCheckRec* DDM_SigRoute_NextLine(DDMContext* ctx, RouteCheckRec* rec, int32_t x, int32_t y, const int32_t* mask,
                                     int* status) {
  *status = -1;
  RouteCheckStep step{};
  bool found = false;
  ForEachPageOfNet(ctx, rec->netNo, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    int32_t index = -1;
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      // Counted before the deleted and level tests, so skipped strings keep their number;
      // StepString later hands this index to DDM_GetSigStringData.
      ++index;
      if ((s->status & kSigStsDeleted) || s->level < 0 || s->level >= kRouteLevelSlots || !mask[s->level]) return false;
      for (int32_t m = 0, used = StringUsedPoints(s); m + 1 < used; ++m) {
        SigPoint* a = SigStringPoint(s, m);
        const SigPoint* b = SigStringPoint(s, m + 1);
        // A segment's visited mark sits on its first point, a. The mark on b belongs to the
        // segment after this one and is not consulted.
        if (a->marks & kSigPtMarkVisited) continue;
        const bool first = Same(a->x, a->y, x, y);
        if (!first && !Same(b->x, b->y, x, y)) continue;
        a->marks |= kSigPtMarkVisited;
        step = {first ? kRouteStepEnd1 : kRouteStepEnd2, kPageCodeSigString, DAM_GetPageNo(ctx->dam, page), index, m,
                s->level};
        found = true;
        return true;
      }
      return false;
    });
    return found;
  });
  return found ? Append(rec, step, status) : rec;
}

// Gives the point the last step leads to, with the mode and level for going on from there. After a
// rats the level is free; after a string segment it is the string's. With no steps the result is
// the start point in single-level mode, and *level is left alone.
int64_t DDM_SigRoute_StepEnd(DDMContext* ctx, RouteCheckRec* rec, int* mode, int16_t* level) {
  int32_t x = rec->startX, y = rec->startY;
  *mode = kRouteSingleLevel;
  if (rec->stepCount > 0) {
    const RouteCheckStep& s = RouteCheckSteps(rec)[rec->stepCount - 1];
    // The low two bits hold the entered end; they are masked out because the same word also
    // carries kRouteStepBranch.
    const bool fromFirst = (s.endWord & 3) == kRouteStepEnd1;
    if (s.pageCode == kPageCodeRats) {
      if (const Rats* r = StepRats(ctx, s)) {
        x = fromFirst ? r->x2 : r->x1, y = fromFirst ? r->y2 : r->y1;
        *mode = kRouteAnyLevel;
        *level = r->level;
      }
    } else if (const SigStringData* str = StepString(ctx, s)) {
      // Leaves by the end opposite to the one entered: segment 3 entered at its first end leads to
      // point 4, entered at its second end to point 3.
      const SigPoint* p = SigStringPoint(str, fromFirst ? s.segmentIndex + 1 : s.segmentIndex);
      x = p->x, y = p->y;
      *level = str->level;
    }
  }
  // Packs y into the high and x into the low 32 bits. Going through uint32_t keeps a negative x
  // from spilling into y: x = -1, y = 2 gives 0x00000002FFFFFFFF.
  return int64_t(uint64_t(uint32_t(y)) << 32 | uint32_t(x));
}

// Searches from start to end, adding a step where one is found and dropping the last one at a dead
// end. The caller owns the returned record and releases it with MemFree; null means no route was
// found or the first allocation failed.
RouteCheckRec* DDM_SigRouteCheck(DDMContext* ctx, int32_t netNo, int16_t startLevel, int32_t sx, int32_t sy,
                                 int32_t ex, int32_t ey) {
  if (!ctx) return nullptr;
  const int32_t used = TLV_Get_Level_UseNum(DDM_Open_LevelTable(ctx));
  auto* rec = static_cast<RouteCheckRec*>(
      MemAlloc(nullptr, sizeof(RouteCheckRec) + sizeof(RouteCheckStep), "DDM_SigRouteCheck"));
  if (!rec) return nullptr;
  *rec = RouteCheckRec{netNo, sx, sy, ex, ey, 0};
  RouteCheckSteps(rec)[0].pageNo = MakeDAMPageNo(0, 0);
  // Visited marks stay set when a search returns, so without this step rats used by an earlier
  // search would be passed over.
  DDM_SigRouteCheck_FlagInit(ctx, kRatsStsVisited);
  int32_t px = sx, py = sy;
  int mode = kRouteSingleLevel;
  int16_t level = startLevel;
  auto stepEnd = [&] {
    const int64_t p = DDM_SigRoute_StepEnd(ctx, rec, &mode, &level);
    px = int32_t(uint32_t(uint64_t(p))), py = int32_t(uint32_t(uint64_t(p) >> 32));
  };
  while (true) {
    Mask mask{};
    if (mode == kRouteAnyLevel) {
      for (int32_t l = 0; l <= used && l < kRouteLevelSlots; ++l) mask[size_t(l)] = 1;
    } else {
      // After backing up to an empty record, level still holds that of a dropped step, because
      // DDM_SigRoute_StepEnd does not write it then.
      if (rec->stepCount == 0) level = startLevel;
      if (level >= 0 && level < kRouteLevelSlots) mask[size_t(level)] = 1;
    }
    Mask pads{};
    const bool node = DDM_SigRoute_FindPin(ctx, px, py, mask.data(), netNo, pads.data()) ||
                      DDM_SigRoute_FindVia(ctx, px, py, mask.data(), netNo, pads.data());
    // At a pin or via, strings may go on from any level it has a pad on: arriving on level 1 at
    // pads on 1 and 4 opens level 4 too.
    if (node) mask = pads;
    // Drops the step that led to this pin or via and returns to where that step began. Its element
    // stays visited, so the next pass tries another. The count cannot go below zero here: with no
    // steps the point is the start, which the test excludes.
    if (node && !Same(px, py, sx, sy) && !Same(px, py, ex, ey)) {
      --rec->stepCount;
      stepEnd();
      continue;
    }
    const int32_t before = rec->stepCount;
    int status = -1;
    rec = DDM_SigRoute_NextRats(ctx, rec, px, py, 0, &status);
    if (status != 0) rec = DDM_SigRoute_NextLine(ctx, rec, px, py, mask.data(), &status);
    // No step was added, so this point is a dead end. Falling below zero means that everything
    // leading from the start is used up.
    if (rec->stepCount == before) {
      if (--rec->stepCount < 0) {
        MemFree(nullptr, rec, "DDM_SigRouteCheck");
        return nullptr;
      }
    } else {
      RouteCheckStep& s = RouteCheckSteps(rec)[rec->stepCount - 1];
      // px and py are still the point the step leaves from, so the flag means that the step starts
      // at a branch point. Moving this below stepEnd would test the far end instead.
      SetBit(s.endWord, kRouteStepBranch, DDM_SigTabunkiPointCheck(ctx, netNo, px, py, mask.data()) != 0);
    }
    stepEnd();
    if (Same(px, py, ex, ey)) return rec;
  }
}

// Walks back from the route's end and stops after the first step flagged as leaving a branch
// point, so what other branches share stays as it is. With 5 steps and the flag on step 2, steps
// 4, 3 and 2 change. Calling it again with hide 0 undoes the same steps. The record stays the
// caller's.
int DDM_OldRouteHidden(DDMContext* ctx, plat::Hwnd owner, RouteCheckRec* rec, int hide) {
  if (!ctx || !rec) return 1;
  for (int32_t k = rec->stepCount - 1; k >= 0; --k) {
    const RouteCheckStep& s = RouteCheckSteps(rec)[k];
    if (s.pageCode == kPageCodeRats) {
      if (Rats* r = StepRats(ctx, s)) {
        SetBit(r->status, kSigStsHidden, hide != 0);
        DDM_DspNetGrpData(ctx, owner, r, -1, 0, rec->netNo);
      }
    } else if (s.pageCode == kPageCodeSigString) {
      if (SigStringData* str = StepString(ctx, s)) {
        SetMark(SigStringPoint(str, s.segmentIndex)->marks, kSigPtMarkHidden, hide != 0);
        DDM_DspNetGrpData(ctx, owner, str, s.segmentIndex, 0, rec->netNo);
        // A segment's tapers hang on its two points, each on the side facing the segment: for
        // segment 3, the first side of point 3 and the second side of point 4.
        const std::pair<int32_t, uint32_t> ends[] = {{s.segmentIndex, kTaperStsAtFirst},
                                                     {s.segmentIndex + 1, kTaperStsAtSecond}};
        for (auto [point, side] : ends)
          if (SigTaper* t = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(str, point), side)) {
            SetBit(t->status, kSigStsHidden, hide != 0);
            DDM_DspNetGrpData(ctx, owner, t, -1, 0, rec->netNo);
          }
      }
    } else if (s.pageCode == kPageCodeSigVia) {
      if (SigVia* v = StepVia(ctx, s)) {
        SetBit(v->status, kSigStsHidden, hide != 0);
        DDM_DspNetGrpData(ctx, owner, v, -1, 0, rec->netNo);
      }
    }
    // Tested after the step is handled, so the flagged step itself is included.
    if (s.endWord & kRouteStepBranch) break;
  }
  return 1;
}

namespace {

// Takes the taper of one side out of point i and reports it deleted.
void TakeTaper(DDMContext* ctx, EditSink& sink, NetGrpData* grp, SigStringData* str, int32_t i, uint32_t side) {
  SigTaper t{};
  // Any result but 1 leaves nothing to report. The removed taper survives only in the local t,
  // which the sink gets by address.
  if (DDM_SigTaper_RemoveFromPoint(ctx, grp, SigStringPoint(str, i), side, &t) != 1) return;
  sink.Deleted(
      {kPageCodeSigTaper, 0, grp->netNo, t.elementNo, str->elementNo, i, int32_t(side), int32_t(sizeof t), &t});
}

// The net group holding a page (the first of the net's groups listing it).
NetGrpData* GroupOfPage(DDMContext* ctx, int32_t netNo, DAMPageNo page) {
  NetGrpData* found = nullptr;
  ForEachPageOfNet(ctx, netNo, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* p) {
    if (DAM_GetPageNo(ctx->dam, p) == page) found = grp;
    return found != nullptr;
  });
  return found;
}

// Cuts segments lo..hi out of the string a run of steps covers.
void CutString(DDMContext* ctx, EditSink& sink, const RouteCheckRec* rec, const RouteCheckStep& s, int32_t lo,
               int32_t hi) {
  // The points after the cut become a new string, and the old one is shortened to the points
  // before it. With 6 points and segments 1 to 2 cut, points 3 to 5 are stored anew and points 0
  // and 1 stay.
  SigStringData* str = StepString(ctx, s);
  NetGrpData* grp = GroupOfPage(ctx, rec->netNo, s.pageNo);
  if (!str || !grp) return;
  const int32_t used = StringUsedPoints(str);
  if (hi + 1 >= used) hi = used - 2;
  for (int32_t i = lo; i <= hi; ++i) {
    TakeTaper(ctx, sink, grp, str, i, kTaperStsAtFirst);
    // Segment hi's own end taper goes too: its segment does.
    TakeTaper(ctx, sink, grp, str, i + 1, kTaperStsAtSecond);
  }
  const int32_t tail = used - (hi + 1);
  // A single point left over carries no segment, so it gets no string of its own.
  if (tail >= 2) {
    std::vector<SigPoint> pts(SigStringPoint(str, hi + 1), SigStringPoint(str, hi + 1) + tail);
    pts[0].marks = uint16_t(pts[0].marks & ~kSigPtMarkJoin);
    pts[0].kind = kSigPointFirst;
    std::vector<char> buf(size_t(SigStringBytes(tail)));
    DDM_MakeFmtSigLine3(ctx, str->lineNo, str->level, str->physNet, str->lgpin, tail, tail, pts.data(), 0xFFFF,
                        buf.data());
    auto* copy = reinterpret_cast<SigStringData*>(buf.data());
    int32_t first = 0;
    // One number for the string and one for each point, taken as a consecutive run: with tail 3
    // and first 100, the string gets 100 and its points 101 to 103.
    TZMC_ReqElementNo(TZMC_GetClient(), &first, tail + 1);
    copy->elementNo = first;
    for (int32_t k = 0; k < tail; ++k) SigStringPoint(copy, k)->elementNo = first + 1 + k;
    const std::string name = NetGrpNameText(grp->netName), name2 = NetGrpNameText(grp->secondName);
    // The net number and names are copied before the store, and grp is not used after it.
    const int32_t net = grp->netNo;
    if (DDM_RegistorSigLine(ctx, copy, net, name.c_str(), name2.c_str()) > 0)
      sink.Added({kPageCodeSigString, 0, net, 0, 0, 0, 0, int32_t(buf.size()), copy});
    // Storing may have grown the page that holds the cut string.
    str = StepString(ctx, s);
    if (!str) return;
  }
  SIG_SetPointCount(ctx, str, lo + 1);
  // Only lo = 0 gets here: one point remains, which is no line any more, so the string is marked
  // deleted.
  if (lo + 1 < 2) {
    str->status |= kSigStsDeleted;
    sink.Changed({kPageCodeSigString, 0, 0, str->elementNo, 0, 0, 0, str->length, str});
  }
  SigPoint* at = SigStringPoint(str, lo);
  at->marks = uint16_t(at->marks & ~kSigPtMarkJoin);
  if (lo >= 1) SigStringPoint(str, lo - 1)->marks = uint16_t(SigStringPoint(str, lo - 1)->marks & ~kSigPtMarkJoin);
}

}  // namespace

// Deletes the same stretch that DDM_OldRouteHidden hides: from the last step flagged as leaving a
// branch point to the end, or the whole route when none is flagged. The record is not freed here.
int DDM_OldRouteDelete(DDMContext* ctx, EditSink& sink, RouteCheckRec* rec) {
  if (!ctx || !rec) return 1;
  int32_t a = 0;
  for (int32_t k = 0; k < rec->stepCount; ++k)
    if (RouteCheckSteps(rec)[k].endWord & kRouteStepBranch) a = k;
  for (int32_t k = a; k < rec->stepCount;) {
    const RouteCheckStep& s = RouteCheckSteps(rec)[k];
    if (s.pageCode == kPageCodeRats) {
      if (Rats* r = StepRats(ctx, s)) r->status |= kSigStsDeleted;
      ++k;
    } else if (s.pageCode == kPageCodeSigVia) {
      if (SigVia* v = StepVia(ctx, s)) {
        v->status |= kSigStsDeleted;
        sink.Changed({kPageCodeSigVia, 0, 0, v->elementNo, 0, 0, 0, kSigViaBytes, v});
      }
      ++k;
    } else if (s.pageCode == kPageCodeSigString) {
      int32_t e = k;
      while (e + 1 < rec->stepCount && RouteCheckSteps(rec)[e + 1].pageCode == kPageCodeSigString &&
             RouteCheckSteps(rec)[e + 1].pageNo == s.pageNo)
        ++e;
      // A route that runs against the string's point order has falling segment numbers, so the
      // pair is put in order for the cut: 5 then 2 becomes lo 2, hi 5.
      const int32_t m1 = s.segmentIndex, m2 = RouteCheckSteps(rec)[e].segmentIndex;
      CutString(ctx, sink, rec, s, m1 < m2 ? m1 : m2, m1 < m2 ? m2 : m1);
      k = e + 1;
    } else {
      ++k;
    }
  }
  return 1;
}
