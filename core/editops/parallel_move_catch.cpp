// The parallel move's catches (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Segment and rats ends meet a picked segment's end only at exactly the
//     same point; a via meets it within 99 units; a pin within 100 units
//     spoils the pick (a segment ending on a pin is never moved).
// (2) An end joins at most two other segments, the picked string's own
//     neighbour included: a third makes the move impossible.
// (3) A level table entry connects a segment on that level when it is above
//     0 (a land of the via at the end), or when it is the -1 mark, which is
//     only ever meant for the picked segment's own level: an end without a
//     via joins segments of that level alone.
// (4) Every refusal leaves the caller's lists as they were found so far; the
//     caller discards the whole pick.
#include "core/editops/parallel_move_catch.h"

#include <algorithm>
#include <vector>

#include "core/base/geometry/intersect.h"
#include "core/editops/near_line_catch.h"
#include "core/editops/parallel_move_entry_internal.h"
#include "core/editops/sig_walk_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sel_data_net.h"
#include "core/select/net_line_catch.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_getters.h"
#include "core/tables/via_level_apertures.h"

namespace {

// These states bar a string from being picked by the pick line. The joint search in CollectLines
// leaves out deleted strings alone, so a string in use can still be found at an end of the picked
// segment.
constexpr uint32_t kStringSkipped = kSigStsDeleted | kSigStsHidden | kSigStsInUse;
constexpr int64_t kViaReach = 99;
constexpr int32_t kMaxAtOneEnd = 2;
// LineLineCross counts crossings up to 5 units beyond either segment.
constexpr int32_t kCrossSlack = 10;

// Both ends are tested on the string's own level and under the net's own number. One hit at either
// end is enough.
bool OnPin(DDMContext* ctx, const PmvSegment& seg) {
  const int16_t level = seg.string->level;
  return DDM_SigPinCatch_Point(ctx, seg.p1.x, seg.p1.y, seg.net->netNo, level) ||
         DDM_SigPinCatch_Point(ctx, seg.p2.x, seg.p2.y, seg.net->netNo, level);
}

// Squares are compared, so no root and no rounding come in, and the differences are widened to 64
// bits before they are multiplied. The limit itself counts as inside: with a reach of 99, offsets
// of 70 and 70 give 9800 against 9801 and pass, while 70 and 71 give 9941 and fail.
bool Within(FmtXY a, int32_t x, int32_t y, int64_t reach) {
  const int64_t dx = int64_t(a.x) - x, dy = int64_t(a.y) - y;
  return dx * dx + dy * dy <= reach * reach;
}

// The range test must come first, since the level is used as an index. With -1 at level 3 and 0
// elsewhere, a segment on level 3 connects to a picked one on level 3 and one on level 4 does not;
// with positive entries at 3 and 4, both connect.
bool Connects(const int32_t* table, int16_t level, int16_t picked) {
  if (level < 0 || level >= kConnectLevelEntries) return false;
  return table[level] > 0 || (table[level] == -1 && level == picked);  // note 3
}

// An end without a counting via: only the mark at the picked level is left.
void OwnLevelOnly(int32_t* table, int16_t level) {
  // The whole table is cleared, not just the one entry: the via catch fills it before it knows
  // whether the via counts, and apertures left on other levels would let segments there connect.
  std::fill(table, table + kConnectLevelEntries, 0);
  if (level >= 0 && level < kConnectLevelEntries) table[level] = -1;
}

// Takes over the list: after a null result the pointer passed in is dead, so the caller has to
// replace its own with the result.
SelectObj* FreeIfEmpty(DDMContext* ctx, SelectObj* sel) {
  if (sel && PmvCount(sel) == 0) {
    DDM_SelectObjFree(ctx, sel);
    return nullptr;
  }
  return sel;
}

SelectGrpData NewEntry(int32_t flags, DAMPageNo page, int32_t index, int32_t pointIndex, DAMPageNo owner) {
  SelectGrpData e{};
  e.flags = flags;
  e.pageNo = page;
  e.index = index;
  e.pointIndex = pointIndex;
  e.ownerPageNo = owner;
  return e;
}

// A refusal covers an entry that cannot be read, a hidden level, a third segment at one end and a
// failed append; callers that need to tell the hidden level apart pass the hidden output.
enum class Joints { kDone, kRefused };

// Appends the segments that meet the ends of picked entry e (steps of the
// connection catch); counts from 0.
Joints CollectLines(DDMContext* ctx, SelectObj** lines, int32_t e, const int32_t* table1, const int32_t* table2,
                    int32_t* count1, int32_t* count2, int32_t* hidden) {
  *count1 = *count2 = 0;
  PmvSegment seg;
  if (!PmvReadSegment(ctx, *lines, e, &seg)) return Joints::kRefused;
  // A copy, not a reference: PmvAppend is given the address of the list pointer and may change the
  // list while this entry is still being compared.
  const SelectGrpData picked = PmvEntry(*lines, e);
  const int16_t pickedLevel = seg.string->level;
  bool refused = false;
  PmvForEachNetPage(ctx, seg.net->netNo, kPageCodeSigString,
                    [&](NetGrpData*, DAMPageNo grpNo, void* page, DAMPageNo pageNo) {
    // The page walk takes no stop signal from this callback, so after a refusal the flag turns the
    // remaining pages into empty calls. The string walk inside is ended by returning true.
    if (refused) return;
    PmvForEachString(ctx, page, [&](SigStringData* s, int32_t n) {
      if (s->status & kSigStsDeleted) return false;
      const bool own = pageNo == picked.pageNo && n == picked.index;
      int32_t here1 = 0, here2 = 0;
      for (int32_t j = 0; j + 1 < StringUsedPoints(s); ++j) {
        // The picked segment touches both of its own ends and would otherwise count as its own
        // neighbour. The other segments of its string are still looked at, which is how points k-1
        // and k+2 come in as neighbours.
        if (own && j == picked.pointIndex) continue;
        const FmtXY a = PmvXY(SigStringPoint(s, j)), b = PmvXY(SigStringPoint(s, j + 1));
        // The first end takes precedence: a segment that runs between both ends of the picked one
        // is recorded and counted at the first end alone.
        const bool first = PmvSame(a, seg.p1) || PmvSame(b, seg.p1);
        if (!first && !PmvSame(a, seg.p2) && !PmvSame(b, seg.p2)) continue;
        if (!Connects(first ? table1 : table2, s->level, pickedLevel)) continue;
        // Reached only by a segment that really connects, so hidden copper elsewhere in the net
        // does no harm. It refuses rather than skips, because the joint would otherwise be moved
        // away from a segment the user cannot see.
        if (SigLevelHidden(ctx, s->level)) {
          if (hidden) *hidden = 1;
          refused = true;
          return true;
        }
        int32_t& count = first ? *count1 : *count2;
        int32_t& mine = first ? here1 : here2;
        // Counting comes before the append, so the third segment is never stored. One neighbour in
        // the picked string and one segment of another string give 2 and pass; one more gives 3
        // and refuses.
        if (++count > kMaxAtOneEnd) {  // note 2
          refused = true;
          return true;
        }
        int32_t flags = (first ? kPmvAtFirstEnd : 0) | (PmvSame(a, first ? seg.p1 : seg.p2) ? kPmvOwnPointAtJoint : 0);
        // A string that runs through the joint gives two entries there, and the flag goes on the
        // first of them, so a later loop can visit the string once per joint. The counters restart
        // for each string, and the picked string itself never gets the flag here.
        if (mine++ == 0 && !own) flags |= kPmvFirstOfString;
        if (!PmvAppend(ctx, lines, NewEntry(flags, pageNo, n, j, grpNo))) {
          refused = true;
          return true;
        }
      }
      return false;
    });
  });
  return refused ? Joints::kRefused : Joints::kDone;
}

}  // namespace

SelectObj* DDM_ParallelMoveLine_LineCatchFromPoint(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y,
                                                   int32_t rx, int32_t ry) {
  if (!ctx) return nullptr;
  SelectObj* sel = NearNetLineOrRatsCatch(ctx, cond, x, y, rx, ry);
  if (!sel) return nullptr;
  PmvSegment seg;
  // Only entry 0 is read. The list is freed here because the caller receives nothing but null and
  // could not release it.
  if (!PmvReadSegment(ctx, sel, 0, &seg) || OnPin(ctx, seg)) {
    DDM_SelectObjFree(ctx, sel);
    return nullptr;
  }
  return sel;
}

SelectObj* DDM_ParallelMoveLine_LineCatchFromLine(DDMContext* ctx, SelCondition*, int32_t x1, int32_t y1, int32_t x2,
                                                  int32_t y2) {
  if (!ctx) return nullptr;
  SelectObj* sel = DDM_SelectObjCreate(ctx);
  if (!sel) return nullptr;
  // The pick line's box, widened by the crossing test's own tolerance.
  const int32_t left = std::min(x1, x2) - kCrossSlack, right = std::max(x1, x2) + kCrossSlack;
  const int32_t low = std::min(y1, y2) - kCrossSlack, high = std::max(y1, y2) + kCrossSlack;
  // Remembers the answer per level: -1 not asked yet, 0 shown, 1 hidden. The level is thus looked
  // up once for the whole walk, however many strings lie on it; a level outside the table is asked
  // about every time.
  std::vector<int8_t> hiddenLevels(kConnectLevelEntries, -1);
  auto hiddenLevel = [&](int16_t level) {
    if (level < 0 || level >= kConnectLevelEntries) return SigLevelHidden(ctx, level);
    int8_t& known = hiddenLevels[size_t(level)];
    if (known < 0) known = SigLevelHidden(ctx, level) ? 1 : 0;
    return known == 1;
  };
  bool spoilt = false;
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets && !spoilt; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp || (grp->status & kNetGrpLocked)) continue;
    const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, grp);
    for (int32_t i = 0; i < NetGrpListRoom(grp) && !spoilt; ++i) {
      // The list has room for more pages than it may hold, so a slot without a string page is
      // passed over and does not end the loop.
      void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString);
      if (!page) continue;
      const DAMPageNo pageNo = NetGrpPageAt(grp, i);
      // The callback returns true only to spoil the pick, and that result also ends the two outer
      // loops.
      spoilt = PmvForEachString(ctx, page, [&](SigStringData* s, int32_t n) {
        if ((s->status & kStringSkipped) || hiddenLevel(s->level)) return false;
        // Cleared on every string that passes the filter above, whether or not the pick line
        // crosses it, and not put back when the pick fails later.
        s->convSwitch = 0;
        for (int32_t k = 0; k + 1 < StringUsedPoints(s); ++k) {
          const SigPoint *a = SigStringPoint(s, k), *b = SigStringPoint(s, k + 1);
          if (!SigPointIsStraight(a->kind) || !SigPointIsStraight(b->kind)) continue;
          // A cheap box test spares most segments the crossing calculation. The comparisons are
          // strict, so a segment that just touches the widened box still goes on to the exact
          // test.
          if (std::max(a->x, b->x) < left || std::min(a->x, b->x) > right || std::max(a->y, b->y) < low ||
              std::min(a->y, b->y) > high)
            continue;
          FmtXY at;
          if (LineLineCross(a->x, a->y, b->x, b->y, x1, y1, x2, y2, &at) != 1) continue;
          if (!PmvAppend(ctx, &sel, NewEntry(0, pageNo, n, k, grpNo))) return true;
          const PmvSegment seg{grp, s, k, PmvXY(a), PmvXY(b)};
          // One crossed segment ending on a pin discards everything gathered so far, not just that
          // segment.
          if (OnPin(ctx, seg)) return true;
        }
        return false;
      });
    }
  }
  if (spoilt || PmvCount(sel) == 0) {
    DDM_SelectObjFree(ctx, sel);
    return nullptr;
  }
  return sel;
}

int DDM_ParallelMoveLine_CatchLineCheck(DDMContext* ctx, const SelectObj* sel) {
  const int32_t n = PmvCount(sel);
  if (!ctx || n == 0) return 0;
  std::vector<int32_t> nets(size_t(n), 0);
  for (int32_t i = 0; i < n; ++i) {
    nets[size_t(i)] = DDM_Get_SelDataNetNo(ctx, sel, 0, i);
    if (nets[size_t(i)] < 1) return 0;
  }
  // Sorting brings equal numbers side by side, so comparing neighbours finds every repeat: nets 7,
  // 3, 7 become 3, 7, 7 and give 0.
  std::sort(nets.begin(), nets.end());
  return std::adjacent_find(nets.begin(), nets.end()) == nets.end() ? 1 : 0;
}

int DDM_ParallelMoveLine_ConnectLineGetObjInf(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t e,
                                              NetGrpData** net, void** page, int32_t* index, int32_t* pointIndex,
                                              int32_t* netNo, int16_t* level, int32_t* lineNo, FmtXY* p1,
                                              FmtXY* p2) {
  if (!ctx || !sel || g != 0) return 0;
  PmvSegment seg;
  // On a 0 result none of the outputs has been written, so callers must not read them.
  if (!PmvReadSegment(ctx, sel, e, &seg)) return 0;
  const SelectGrpData& entry = PmvEntry(sel, e);
  if (net) *net = seg.net;
  if (page) *page = DAM_GetPage(ctx->dam, entry.pageNo);
  if (index) *index = entry.index;
  if (pointIndex) *pointIndex = seg.k;
  if (netNo) *netNo = seg.net->netNo;
  if (level) *level = seg.string->level;
  if (lineNo) *lineNo = seg.string->lineNo;
  if (p1) *p1 = seg.p1;
  if (p2) *p2 = seg.p2;
  return 1;
}

SelectObj* DDM_ParallelMoveLine_ConnectViaCatch(DDMContext* ctx, const SelectObj* lines, int32_t e, int16_t level,
                                                SelectObj* vias, int32_t* count1, int32_t* count2, int32_t* table1,
                                                int32_t* table2) {
  *count1 = *count2 = 0;
  PmvSegment seg;
  if (!PmvReadSegment(ctx, lines, e, &seg)) return vias;
  if (!vias && !(vias = DDM_SelectObjCreate(ctx))) return nullptr;
  PmvForEachNetPage(ctx, seg.net->netNo, kPageCodeSigVia, [&](NetGrpData*, DAMPageNo grpNo, void* page,
                                                              DAMPageNo pageNo) {
    PmvForEachLiveRecord<SigVia>(ctx, page, kSigViaBytes, kSigKindVia, [&](const SigVia& v, int32_t slot) {
      // A via within reach of both ends of a short segment goes to the first end only; the second
      // end then counts as having no via.
      const bool first = Within(seg.p1, v.x, v.y, kViaReach);
      if (!first && !Within(seg.p2, v.x, v.y, kViaReach)) return;
      int32_t* table = first ? table1 : table2;
      // The table is filled before the land test below, so a via that is not counted can still
      // leave apertures in it. DDM_ParallelMoveLine_ConnectCatch relies on the count, not on the
      // table, to tell whether a via is there.
      DDM_Get_AptNoTbl(ctx, 0, v.viaNo, table);
      if (level < 0 || level >= kConnectLevelEntries || table[level] < 1) return;
      if (PmvAppend(ctx, &vias, NewEntry(first ? kPmvAtFirstEnd : 0, pageNo, slot, 0, grpNo)))
        ++(first ? *count1 : *count2);
    });
  });
  // The list gathers the vias of several picked segments over repeated calls, so it is freed only
  // when none of them has added an entry.
  return FreeIfEmpty(ctx, vias);
}

SelectObj* DDM_ParallelMoveLine_ConnectRatsCatch(DDMContext* ctx, const SelectObj* lines, int32_t e, SelectObj* rats,
                                                 int32_t* count1, int32_t* count2) {
  *count1 = *count2 = 0;
  PmvSegment seg;
  if (!PmvReadSegment(ctx, lines, e, &seg)) return rats;
  if (!rats && !(rats = DDM_SelectObjCreate(ctx))) return nullptr;
  PmvForEachNetPage(ctx, seg.net->netNo, kPageCodeRats, [&](NetGrpData*, DAMPageNo grpNo, void* page,
                                                            DAMPageNo pageNo) {
    PmvForEachLiveRecord<Rats>(ctx, page, kRatsBytes, kSigKindRats, [&](const Rats& r, int32_t slot) {
      const FmtXY a{r.x1, r.y1}, b{r.x2, r.y2};
      const bool first = PmvSame(a, seg.p1) || PmvSame(b, seg.p1);
      // No level is compared: a rats line joins an end by position alone, and unlike segments
      // there is no limit on how many may meet there.
      if (!first && !PmvSame(a, seg.p2) && !PmvSame(b, seg.p2)) return;
      const int32_t flags =
          (first ? kPmvAtFirstEnd : 0) | (PmvSame(a, first ? seg.p1 : seg.p2) ? kPmvOwnPointAtJoint : 0);
      if (PmvAppend(ctx, &rats, NewEntry(flags, pageNo, slot, 0, grpNo))) ++(first ? *count1 : *count2);
    });
  });
  return FreeIfEmpty(ctx, rats);
}

int DDM_ParallelMoveLine_ConnectLineCatch(DDMContext* ctx, SelectObj* lines, int32_t g, int32_t* count1,
                                          int32_t* count2, int32_t* table1, int32_t* table2, int32_t* hidden) {
  *count1 = *count2 = 0;
  if (hidden) *hidden = 0;
  if (!ctx || g != 0) return 0;
  // The count is taken before the loop because CollectLines appends to the same list; entries
  // added on the way must not be searched in turn. The two counters restart with each entry, so on
  // return they describe the last one.
  for (int32_t e = 0, n = PmvCount(lines); e < n; ++e)
    if (CollectLines(ctx, &lines, e, table1, table2, count1, count2, hidden) != Joints::kDone) return 0;
  return 1;
}

int DDM_ParallelMoveLine_ConnectCatch(DDMContext* ctx, SelectObj* lines, int32_t g, SelectObj** rats,
                                      SelectObj** vias) {
  if (!ctx || g != 0) return 0;
  ConnectLevelTable table1, table2;
  for (int32_t e = 0, n = PmvCount(lines); e < n; ++e) {
    PmvSegment seg;
    if (!PmvReadSegment(ctx, lines, e, &seg)) return 0;
    // Both tables are reused for every picked segment and must start empty, or apertures from the
    // previous segment's vias would connect segments here.
    std::fill(std::begin(table1), std::end(table1), 0);
    std::fill(std::begin(table2), std::end(table2), 0);
    const int16_t level = DDM_GetSelLineLevel(ctx, lines, 0, e);
    int32_t via1 = 0, via2 = 0, rats1 = 0, rats2 = 0, lines1 = 0, lines2 = 0;
    *vias = DDM_ParallelMoveLine_ConnectViaCatch(ctx, lines, e, level, *vias, &via1, &via2, table1, table2);
    // This has to stand between the via catch, which supplies the counts, and CollectLines, which
    // reads the tables to decide which levels connect.
    if (via1 == 0) OwnLevelOnly(table1, level);
    if (via2 == 0) OwnLevelOnly(table2, level);
    *rats = DDM_ParallelMoveLine_ConnectRatsCatch(ctx, lines, e, *rats, &rats1, &rats2);
    if (CollectLines(ctx, &lines, e, table1, table2, &lines1, &lines2, nullptr) != Joints::kDone) return 0;
    // A via alone does not hold an end. With no segment but one rats line at the first end and one
    // segment at the second the pick passes; with only a via at the first end it fails.
    if ((lines1 == 0 && rats1 == 0) || (lines2 == 0 && rats2 == 0)) return 0;
  }
  return 1;
}

int DDM_ParallelMoveLine_SelectDataCheck(DDMContext*, const SelectObj*, int32_t) { return 1; }
