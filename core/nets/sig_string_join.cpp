/*
 * Joins signal strings of a net that meet end to end into one longer string, and marks the
 * absorbed records as deleted instead of removing them, so slot indexes hold during the walk. The
 * net-wide calls go through JoinNet, which offers each live string to Extend; TryPair then decides
 * whether and which way round two strings fit, and Join moves the points. The two calls ending in
 * _Join go straight to Join. Because making or growing a page can move records, strings travel as
 * page number and index and are looked up again after such steps. A join mark on the net group
 * records that a net was handled.
 */
#include "core/nets/sig_string_join.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/concurrent/data_lock_check.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_sts_clear.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/point_pin_via_checks.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_string_at_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

// The net-wide call and DDM_MargeSigString_Join also hide what they absorb; the MargeOne calls set
// the deleted bit alone.
constexpr uint32_t kAbsorbedAndHidden = kSigStsDeleted | kSigStsHidden;

int32_t Used(const SigStringData* s) { return StringUsedPoints(s); }
int32_t Free(const SigStringData* s) { return s->capacity - Used(s); }

// Every taper on the point's taper page exchanges its end bits.
void FlipTapers(DDMContext* ctx, const SigPoint& p) {
  void* page = IsPagenoEmpty(p.taperPage) ? nullptr : DAM_GetPage(ctx->dam, p.taperPage);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigTaper) return;
  for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
    auto* t = static_cast<SigTaper*>(SigFixedSlot(page, int32_t(sizeof(SigTaper)), r));
    if (!t) break;
    // The else below matters: without it a bit just moved from first to second would be moved
    // straight back.
    if (t->status & kTaperStsAtFirst) t->status = (t->status & ~kTaperStsAtFirst) | kTaperStsAtSecond;
    else if (t->status & kTaperStsAtSecond) t->status = (t->status & ~kTaperStsAtSecond) | kTaperStsAtFirst;
  }
}

// The string's own box and the page's box in front of its first record.
void UpdateBoxes(DDMContext* ctx, void* page, SigStringData* survivor) {
  MinMaxRect own{};
  DDM_GetStringMinMax(&own, ctx, survivor);
  survivor->minx = own.minx;
  survivor->miny = own.miny;
  survivor->maxx = own.maxx;
  survivor->maxy = own.maxy;
  MinMaxRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  // Stops at the first record that is not a string, which the end record is. Strings marked
  // deleted are still strings and count towards the page's box.
  for (int32_t n = 0;; ++n) {
    auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, n));
    if (!s || s->kind != kSigKindString) break;
    MinMaxRect r{};
    DDM_GetStringMinMax(&r, ctx, s);
    // An inverted box means the string has no extent; merging it would spread its placeholder
    // limits into the page's box.
    if (r.minx > r.maxx) continue;
    box = {std::min(box.minx, r.minx), std::min(box.miny, r.miny), std::max(box.maxx, r.maxx),
           std::max(box.maxy, r.maxy)};
  }
  std::memcpy(page, &box, sizeof box);
}

// Expects the last point of A to meet the first of B; mode 1 reverses A and mode 2 reverses B to
// bring that about. The ends are not compared here, so the caller must pick the right mode.
// Returns 0 when a string is missing or empty or the result cannot be stored.
int Join(DDMContext* ctx, DAMPageNo grpNo, DAMPageNo pageA, int32_t a, DAMPageNo pageB, int32_t b, int mode,
         uint32_t absorbed) {
  SigStringData* sa = SigStringAtPlace(ctx, pageA, a);
  SigStringData* sb = SigStringAtPlace(ctx, pageB, b);
  if (!sa || !sb || Used(sa) < 1 || Used(sb) < 1) return 0;
  // The meeting point is kept once: 5 points and 4 points give 8.
  const int32_t na = Used(sa), nb = Used(sb), total = na + nb - 1;
  // A string longer than a record can hold stays two strings.
  if (total > kSigStringMaxPoints) return 0;
  // Reversing waits until the length test has passed, so a pair refused for its length keeps its
  // direction.
  if (mode == 1) DDM_SigStringReverse(ctx, sa);
  if (mode == 2) DDM_SigStringReverse(ctx, sb);
  DAMPageNo resultPage = pageA;
  SigStringData* survivor = nullptr;
  // A is the preferred survivor, then B, and a new page is made only when neither has room. With 5
  // and 4 points, A needs 3 free slots or B needs 4.
  if (Free(sa) >= nb - 1) {
    // Copying starts at B's point 1, because its point 0 repeats A's last point and is a first
    // point, which in mid-string would start the box anew.
    std::memcpy(SigStringPoint(sa, na), SigStringPoint(sb, 1), size_t(kSigPointBytes) * size_t(nb - 1));
    sa->used = total;
    sb->status |= absorbed;
    survivor = sa;
  } else if (Free(sb) < na - 1) {
    // Creating a page may move the pages that hold A and B, so both are copied whole first and sa
    // and sb are not used afterwards.
    std::vector<char> copyA(reinterpret_cast<char*>(sa), reinterpret_cast<char*>(sa) + sa->length);
    std::vector<char> copyB(reinterpret_cast<char*>(sb), reinterpret_cast<char*>(sb) + sb->length);
    void* page = DDM_SigStringPageCreate(ctx, 1, total);
    if (!page) return 0;
    resultPage = DAM_GetPageNo(ctx->dam, page);
    DAM_SetCount(ctx->dam, page, 1);
    auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, 0));
    // The new record takes its status, line, level and net from A; its box is filled in by
    // UpdateBoxes.
    const auto* ha = reinterpret_cast<const SigStringData*>(copyA.data());
    s->status = ha->status;
    s->lineNo = ha->lineNo;
    s->level = ha->level;
    s->physNet = ha->physNet;
    s->elementNo = ha->elementNo;
    s->lgpin = 0;
    s->convSwitch = 0;
    std::memcpy(SigStringPoint(s, 0), SigStringPoint(copyA.data(), 0), size_t(kSigPointBytes) * size_t(na));
    std::memcpy(SigStringPoint(s, na), SigStringPoint(copyB.data(), 1), size_t(kSigPointBytes) * size_t(nb - 1));
    s->used = total;
    // Looked up by place again, since the addresses from before the page was created may be stale.
    SigStringAtPlace(ctx, pageA, a)->status |= absorbed;
    SigStringAtPlace(ctx, pageB, b)->status |= absorbed;
    auto* grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, grpNo));
    if (!grp || !DDM_NetGrpAppendDataPage(ctx, grp, page)) return 0;
    survivor = SigStringAtPlace(ctx, resultPage, 0);
  } else {
    // B's points move up before A's go in front, and the ranges overlap, hence memmove. With 3
    // points in A and 6 in B, B's points 1 to 5 go to slots 3 to 7 and A's fill slots 0 to 2.
    std::memmove(SigStringPoint(sb, na), SigStringPoint(sb, 1), size_t(kSigPointBytes) * size_t(nb - 1));
    std::memcpy(SigStringPoint(sb, 0), SigStringPoint(sa, 0), size_t(kSigPointBytes) * size_t(na));
    sb->used = total;
    sa->status |= absorbed;
    resultPage = pageB;
    survivor = sb;
  }
  UpdateBoxes(ctx, DAM_GetPage(ctx->dam, resultPage), survivor);
  return 1;
}

bool HasTaper(DDMContext* ctx, const SigPoint* p) {
  return DDM_SigTaper_CheckStatus(ctx, p, kTaperStsAtFirst | kTaperStsAtSecond) != 0;
}

// A place where strings may meet: no pin pad on the level, no via of the net.
bool FreePoint(DDMContext* ctx, int32_t net, int16_t level, const SigPoint* p) {
  return !DDM_SigPinCatch_Point(ctx, p->x, p->y, net, level) && !DDM_SamePointViaCatch(ctx, p->x, p->y, net, 0);
}

// Exact coordinates, no tolerance: ends one unit apart do not meet.
bool Same(const SigPoint* a, const SigPoint* b) { return a->x == b->x && a->y == b->y; }

// Tries to join string (pageP, p) with candidate t; true when joined.
bool TryPair(DDMContext* ctx, DAMPageNo grpNo, int32_t net, DAMPageNo pageP, int32_t p, DAMPageNo pageT, int32_t t,
             uint32_t absorbed) {
  SigStringData* sp = SigStringAtPlace(ctx, pageP, p);
  SigStringData* st = SigStringAtPlace(ctx, pageT, t);
  // The whole status word must agree, not just some bits. As a deleted candidate is refused first,
  // this also keeps a deleted sp from being joined.
  if (!sp || !st || (st->status & kSigStsDeleted) || st->level != sp->level || st->lineNo != sp->lineNo ||
      st->status != sp->status || Used(sp) < 2 || Used(st) < 2)
    return false;
  const SigPoint *F = SigStringPoint(sp, 0), *L = SigStringPoint(sp, Used(sp) - 1);
  const SigPoint *f = SigStringPoint(st, 0), *l = SigStringPoint(st, Used(st) - 1);
  const int16_t level = sp->level;
  // The first pair of ends that coincides decides alone: if a pin, via or taper forbids that
  // joint, the other pairs are not tried. For example, (0,0)-(10,0) and (10,0)-(10,5) meet last to
  // first and need no reversal.
  if (Same(L, f))
    return FreePoint(ctx, net, level, L) && !HasTaper(ctx, L) && !HasTaper(ctx, f) &&
           Join(ctx, grpNo, pageP, p, pageT, t, 0, absorbed);
  // The candidate comes first along the trace, so it is passed as A and is the preferred survivor;
  // string p may then be the one absorbed.
  if (Same(F, l))
    return FreePoint(ctx, net, level, F) && !HasTaper(ctx, F) && !HasTaper(ctx, l) &&
           Join(ctx, grpNo, pageT, t, pageP, p, 0, absorbed);
  if (Same(F, f))
    return FreePoint(ctx, net, level, F) && !HasTaper(ctx, F) && !HasTaper(ctx, f) &&
           Join(ctx, grpNo, pageP, p, pageT, t, 1, absorbed);
  if (Same(L, l))
    return FreePoint(ctx, net, level, L) && !HasTaper(ctx, L) && !HasTaper(ctx, l) &&
           Join(ctx, grpNo, pageP, p, pageT, t, 2, absorbed);
  return false;
}

// The string pages of the group not held by another designer, in order.
std::vector<DAMPageNo> StringPages(DDMContext* ctx, DAMPageNo grpNo) {
  // Gives page numbers, not addresses, because a join can move or add pages while the caller still
  // works through the list.
  std::vector<DAMPageNo> out;
  auto* grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, grpNo));
  for (int32_t i = 0; grp && i < grp->count && i < NetGrpListRoom(grp); ++i)
    if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
      if (!DDM_DataLockCheck(ctx, nullptr, page)) out.push_back(NetGrpPageAt(grp, i));
  return out;
}

// Counts strings marked deleted too, since they keep their slots; callers test the mark
// themselves.
int32_t StringsOf(DDMContext* ctx, DAMPageNo page) {
  int32_t n = 0;
  while (SigStringAtPlace(ctx, page, n)) ++n;
  return n;
}

// Extends string p while a later string of the group joins it.
void Extend(DDMContext* ctx, DAMPageNo grpNo, int32_t net, size_t pageIndex, int32_t p, uint32_t absorbed) {
  // Each join moves an end of the string, so candidates passed over before may now fit and the
  // search restarts with a fresh page list. Only strings after p are tried, as earlier ones had
  // their own turn. It ends because every join leaves one live string fewer.
  for (bool joined = true; joined;) {
    joined = false;
    const std::vector<DAMPageNo> pages = StringPages(ctx, grpNo);
    if (pageIndex >= pages.size()) return;
    const DAMPageNo pageP = pages[pageIndex];
    for (size_t k = pageIndex; k < pages.size() && !joined; ++k)
      for (int32_t t = k == pageIndex ? p + 1 : 0, n = StringsOf(ctx, pages[k]); t < n && !joined; ++t) {
        joined = TryPair(ctx, grpNo, net, pageP, p, pages[k], t, absorbed);
        const SigStringData* sp = SigStringAtPlace(ctx, pageP, p);
        // String p itself was absorbed, so there is nothing left here to extend. A surviving
        // candidate lies later in the walk and gets its own turn from JoinNet.
        if (joined && (!sp || (sp->status & kSigStsDeleted))) return;
      }
  }
}

void JoinNet(DDMContext* ctx, int32_t net, uint32_t absorbed) {
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp || grp->netNo != net || DDM_DataLockCheck(ctx, nullptr, grp)) continue;
    // DDM_MargeOneSigString reads this mark to pass over a net already handled. Groups held by
    // another designer are skipped before it is set.
    grp->status |= kNetGrpJoinMark;
    const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, grp);
    // The page list is built anew on each turn, so pages added by joins are visited as well.
    for (size_t i = 0; i < StringPages(ctx, grpNo).size(); ++i) {
      const DAMPageNo page = StringPages(ctx, grpNo)[i];
      for (int32_t p = 0; p < StringsOf(ctx, page); ++p) {
        const SigStringData* sp = SigStringAtPlace(ctx, page, p);
        if (sp && !(sp->status & kSigStsDeleted)) Extend(ctx, grpNo, net, i, p, absorbed);
      }
    }
  }
}

}  // namespace

// Clears the join marks first, so the net is worked through even if it was joined before.
int DDM_MargeSigString_Net(DDMContext* ctx, int32_t netNo) {
  if (!ctx) return 1;
  DDM_NetStsClear(ctx, kNetGrpJoinMark);
  JoinNet(ctx, netNo, kAbsorbedAndHidden);
  return 1;
}

// Returns 0 without joining when a group of the net already carries the join mark, so repeated
// calls for one net do the work once until the marks are cleared. A result of 1 does not mean that
// strings were joined.
int DDM_MargeOneSigString(DDMContext* ctx, int32_t netNo) {
  if (!ctx) return 0;
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    const NetGrpData* grp = NetListGroup(ctx, g);
    if (grp && grp->netNo == netNo && (grp->status & kNetGrpJoinMark)) return 0;
  }
  JoinNet(ctx, netNo, kSigStsDeleted);
  return 1;
}

// Applies none of TryPair's tests for level, line, pins, vias or tapers; the caller answers for
// the pair.
int DDM_MargeSigString_Join(DDMContext* ctx, DAMPageNo netGrp, DAMPageNo pageA, int32_t stringA, DAMPageNo pageB,
                            int32_t stringB, int mode) {
  return ctx ? Join(ctx, netGrp, pageA, stringA, pageB, stringB, mode, kAbsorbedAndHidden) : 0;
}

int DDM_MargeOneSigString_Join(DDMContext* ctx, DAMPageNo netGrp, DAMPageNo pageA, int32_t stringA, DAMPageNo pageB,
                               int32_t stringB, int mode) {
  return ctx ? Join(ctx, netGrp, pageA, stringA, pageB, stringB, mode, kSigStsDeleted) : 0;
}

int DDM_SigStringReverse(DDMContext* ctx, void* string) {
  auto* s = static_cast<SigStringData*>(string);
  const int32_t n = s ? Used(s) : 0;
  if (!ctx || n < 1) return 1;
  // The join mark belongs to the segment from point i to i + 1 and sits on its start point.
  // Reversing makes the other end the start, so the marks are noted here and set again after the
  // swap.
  std::vector<bool> marked(size_t(n), false);
  for (int32_t i = 0; i + 1 < n; ++i) marked[size_t(i)] = SigStringPoint(s, i)->marks & kSigPtMarkJoin;
  // The end kinds are set before the swap: the last point will lead the string, and the old first
  // point becomes the end of a line. A single point stays a first point.
  SigStringPoint(s, n - 1)->kind = kSigPointFirst;
  if (n > 1) SigStringPoint(s, 0)->kind = kSigPointLine;
  for (int32_t k = 0; k < n / 2; ++k) std::swap(*SigStringPoint(s, k), *SigStringPoint(s, n - 1 - k));
  // Every point's tapers change sides, the middle one's too.
  for (int32_t k = 0; k < n; ++k) FlipTapers(ctx, *SigStringPoint(s, k));
  // Segment i becomes segment n - 2 - i.
  for (int32_t i = 0; i < n; ++i) SigStringPoint(s, i)->marks &= uint16_t(~kSigPtMarkJoin);
  // With 5 points, a mark on point 1 (segment 1 to 2) moves to point 2, as those points now sit in
  // slots 3 and 2.
  for (int32_t i = 0; i + 1 < n; ++i)
    if (marked[size_t(i)]) SigStringPoint(s, n - 2 - i)->marks |= kSigPtMarkJoin;
  return 1;
}

// Tells whether the first selection group holds a via, or a string point lying on a pin or via of
// its own net. Other groups are not looked at, and an empty or null selection gives 0.
int DDM_CheckViaPinExistSigLine(DDMContext* ctx, int16_t level, const SelectObj* sel) {
  (void)level;  // the pin and via search is by net, on every level
  if (!ctx || !sel || sel->grpNum < 1 || !sel->grp[0]) return 0;
  const SelectGrp& g = *sel->grp[0];
  for (int32_t i = 0; i < g.count; ++i) {
    const SelectGrpData& e = g.data[i];
    uint32_t code = 0;
    void* rec = SelEntryRecord(ctx, &e, &code);
    if (!SelEntryPage(ctx, &e)) continue;
    if (code == kPageCodeSigVia) return 1;
    if (code != kPageCodeSigString || !rec) continue;
    auto* s = static_cast<SigStringData*>(rec);
    const int32_t p = e.pointIndex;
    if (p <= 0 || p >= g.count || i == 0 || p >= Used(s)) continue;
    // A point is passed over when it or the next one is a fillet corner.
    if (SigStringPoint(s, p)->kind == kSigPointFillet ||
        (p + 1 < Used(s) && SigStringPoint(s, p + 1)->kind == kSigPointFillet))
      continue;
    const NetGrpData* grp = SelEntryNet(ctx, &e);
    if (grp && DDM_ViaPinExistCheck(ctx, grp->netNo, SigStringPoint(s, p)->x, SigStringPoint(s, p)->y)) return 1;
  }
  return 0;
}
