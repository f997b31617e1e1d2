// The copy's route catch. A walk goes from the first segment, point by point,
// through the one segment (and the vias) that continue there, and stops at a
// pin, a branch, a dead end or the entry limit of a selection group.
#include "core/editops/sig_copy_route.h"

#include <vector>

#include "core/editops/sig_copy_chain.h"
#include "core/editops/sig_copy_common.h"
#include "core/nets/sig_sel_strings.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings_internal.h"
#include "core/nets/sig_via.h"
#include "core/select/net_sel_netno.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_getters.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/via_level_apertures.h"

namespace {

// A walk may append while the list holds fewer entries than this; the second
// segment may take the last slot of a new group.
constexpr int32_t kRouteLimit = kSelGrpInitialCapacity - 1;

// The same segment, whichever catch made the entries.
bool SameSeg(const SelectGrpData& a, const SelectGrpData& b) {
  // The flag word is left out of the comparison, because the walk overwrites it with its own
  // direction value, so one segment can carry different flags in two lists.
  return a.pageNo == b.pageNo && a.index == b.index && a.pointIndex == b.pointIndex;
}
const SelectGrpData* Entry(const SelectObj* s, int32_t i) { return &s->grp[0]->data[i]; }

// A list that is freed unless released.
struct OwnedList {
  DDMContext* ctx;
  SelectObj* list = nullptr;
  ~OwnedList() { DDM_SelectObjFree(ctx, list); }
};

// Borrows its three pointers and keeps no walk state in its members, so one object can serve both
// directions. A failed Walk may leave a partly filled *out, which RouteCatch frees.
class RouteWalk {
 public:
  RouteWalk(DDMContext* ctx, const SelectObj* first, const SelectObj* second) : ctx_(ctx), first_(first), second_(second) {}

  // One direction into *out; the status.
  int32_t Walk(bool backward, SelectObj** out, FmtXY* start, FmtXY* end) {
    FmtXY s1{}, s2{}, t1{}, t2{};
    DDM_GetSelSigLinPoint(ctx_, first_, 0, 0, &s1, &s2);
    DDM_GetSelSigLinPoint(ctx_, second_, 0, 0, &t1, &t2);
    const int16_t secondLevel = DDM_GetSelLineLevel(ctx_, second_, 0, 0);
    // Going backward leaves the first segment through s1, so it counts as entered at its second
    // point: flag 1, start s2, and p begins at s1.
    if (!Append(out, *Entry(first_, 0), backward ? 1 : 0)) return kRouteTooLong;
    *start = backward ? s2 : s1;
    FmtXY p = backward ? s1 : s2;
    // RouteCatch walks forward first, so when both picks are one segment this is reached with flag
    // 0, which agrees with start s1 and end s2.
    if (DDM_SelectObj_SameCheck(Entry(first_, 0), Entry(second_, 0))) {
      *start = s1;
      *end = s2;
      return kRouteFound;
    }
    int32_t net = -1, netWord = -1;
    char name[32], name2[32];
    DDM_NetSelDataNetno(ctx_, first_, 0, 0, &net, &netWord, name, name2);
    if (!SelEntryNet(ctx_, Entry(first_, 0)) || !SelEntryPage(ctx_, Entry(first_, 0))) return kRouteNoPage;
    int16_t level = DDM_GetSelLineLevel(ctx_, first_, 0, 0);
    SelectGrpData last = *Entry(first_, 0);
    std::vector<int32_t> table(static_cast<size_t>(kAptNoTblEntries));
    // A lap either returns or appends another segment, and the list is capped at kRouteLimit, so a
    // closed ring of traces ends with kRouteTooLong instead of looping for ever.
    for (;;) {
      if (DDM_SigPinCatch_Point(ctx_, p.x, p.y, net, level)) return kRoutePin;
      OwnedList vias{ctx_, DDM_SameLgnetViaCatch_Point(ctx_, p.x, p.y, net, 0)};
      std::fill(table.begin(), table.end(), 0);
      // The table marks the levels on which the route may continue from p. A via opens the levels
      // its number has apertures on; without one the walk must stay on the level it arrived on.
      if (SigCopyCount(vias.list) > 0) {
        uint32_t code = 0;
        if (const auto* v = static_cast<const SigVia*>(SelEntryRecord(ctx_, Entry(vias.list, 0), &code)))
          DDM_Get_AptNoTbl(ctx_, 0, v->viaNo, table.data());
      } else if (level >= 0 && level < kAptNoTblEntries) {
        table[size_t(level)] = 1;
      }
      if (Branch(net, last, p, table)) return kRouteBranch;
      OwnedList segs{ctx_, DDM_SamePointSigLineCatch_Levels(ctx_, p.x, p.y, net, table.data(), 0)};
      if (SigCopyCount(segs.list) == 0) return kRouteDeadEnd;
      for (int32_t i = 0; i < SigCopyCount(vias.list); ++i)
        if (SigCopyCount(*out) >= kRouteLimit || !Append(out, *Entry(vias.list, i), Entry(vias.list, i)->flags))
          return kRouteTooLong;
      // The catch at p also returns the segment the walk arrived on, so a single hit means that
      // nothing continues from here.
      if (SigCopyCount(segs.list) == 1) return kRouteDeadEnd;
      if (SigCopyCount(*out) >= kRouteLimit) return kRouteTooLong;
      const SelectGrpData& pick =
          SameSeg(*Entry(segs.list, 0), last) ? *Entry(segs.list, 1) : *Entry(segs.list, 0);
      const int32_t at = Entered(segs.list, &pick - Entry(segs.list, 0), p);
      if (!Append(out, pick, at)) return kRouteTooLong;
      // Must be a copy: pick refers into segs.list, which is freed at the end of this lap, while
      // last is needed in the next one.
      last = pick;
      level = DDM_GetSelLineLevel(ctx_, segs.list, 0, int32_t(&pick - Entry(segs.list, 0)));
      const FmtXY from = p;
      p = OtherEnd(segs.list, int32_t(&pick - Entry(segs.list, 0)), from);
      const int32_t reach = secondLevel >= 0 && secondLevel < kAptNoTblEntries ? table[size_t(secondLevel)] : 0;
      // Tests from, the point just left, and not the new p, because the table still describes
      // from. The second segment is appended only if this step has not just taken it. With from
      // equal to t2 it gets flag 1 and the route ends at t1.
      if (reach > 0 && (SigCopySame(from, t1) || SigCopySame(from, t2))) {
        if (!SameSeg(last, *Entry(second_, 0)) &&
            !Append(out, *Entry(second_, 0), SigCopySame(from, t1) ? 0 : 1))
          return kRouteTooLong;
        *end = SigCopySame(from, t1) ? t2 : t1;
        return kRouteFound;
      }
    }
  }

 private:
  bool Append(SelectObj** list, const SelectGrpData& e, int32_t flags) {
    SelectGrpData copy = e;
    copy.flags = flags;
    return SigCopyAppendEntry(ctx_, list, copy);
  }
  int32_t Entered(const SelectObj* segs, int64_t i, FmtXY p) {
    FmtXY a{}, b{};
    DDM_GetSelSigLinPoint(ctx_, segs, 0, int32_t(i), &a, &b);
    return SigCopySame(p, a) ? 0 : 1;
  }
  FmtXY OtherEnd(const SelectObj* segs, int32_t i, FmtXY p) {
    FmtXY a{}, b{};
    DDM_GetSelSigLinPoint(ctx_, segs, 0, i, &a, &b);
    return SigCopySame(p, a) ? b : a;
  }
  // A branch at p; at a fillet corner both drawn ends of the last segment.
  bool Branch(int32_t net, const SelectGrpData& last, FmtXY p, const std::vector<int32_t>& table) {
    SelectObj* one = nullptr;
    if (!SigCopyAppendEntry(ctx_, &one, last)) return false;
    OwnedList held{ctx_, one};
    FmtXY a{}, b{};
    DDM_GetSelSigLinPoint(ctx_, one, 0, 0, &a, &b);
    const SigPoint* at = nullptr;
    int32_t used = 0;
    if (SigStringData* s =
            DDM_SigLineCopy_GetDDMSlinedata(ctx_, last.pageNo, last.index, &used, nullptr, nullptr, nullptr, nullptr))
      if (last.pointIndex >= 0 && last.pointIndex + 1 < used)
        at = SigStringPoint(s, SigCopySame(p, a) ? last.pointIndex : last.pointIndex + 1);
    if (at && at->kind == kSigPointFillet) {
      DDM_GetSelSigLinPoint2(ctx_, one, 0, 0, &a, &b);
      return DDM_SigTabunkiPointCheck(ctx_, net, a.x, a.y, table.data()) ||
             DDM_SigTabunkiPointCheck(ctx_, net, b.x, b.y, table.data());
    }
    return DDM_SigTabunkiPointCheck(ctx_, net, p.x, p.y, table.data()) != 0;
  }

  DDMContext* ctx_;
  const SelectObj* first_;
  const SelectObj* second_;
};

bool HasEntry(const SelectObj* s) { return SigCopyCount(s) > 0; }

}  // namespace

SelectObj* DDM_SigLineCopy_RouteCatch(DDMContext* ctx, const SelectObj* first, const SelectObj* second, int32_t,
                                      int32_t, FmtXY* start, FmtXY* end, int32_t* status) {
  int32_t dummy = 0;
  if (!status) status = &dummy;
  if (!ctx || !HasEntry(first) || !HasEntry(second) || !start || !end) return nullptr;
  RouteWalk walk(ctx, first, second);
  // The backward walk is tried only after the forward one fails, and starts with a new list. Only
  // kRouteFound is positive, so other codes discard the list. *start may have been written even
  // when null is returned.
  for (bool backward : {false, true}) {
    SelectObj* list = nullptr;
    *status = walk.Walk(backward, &list, start, end);
    if (*status > 0) return list;
    DDM_SelectObjFree(ctx, list);
  }
  return nullptr;
}
