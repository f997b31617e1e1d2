// The line and rats catches: one record test driven by a table of variants.
//
// NOTES ON THE DESIGN
//
// (1) A variant says which kinds it catches, how segments are tested, how
//     the net and level filters apply and what a locked net does; the
//     condition's page-code filter narrows the kinds further.
// (2) The level display states are read once per level and call.
#include "core/select/net_line_catch.h"
#include "core/select/net_line_catch_internal.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/base/geometry/coordinates.h"
#include "core/db/pages/environ_access.h"
#include "core/nets/net_group.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/select/hit_primitives.h"
#include "core/select/net_scan_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "platform/msgbox.h"

namespace {

enum class Seg { None, Straight, Fillet };
enum class NetRule { Any, Only, Except };
enum class LevelRule { None, Exact, Equivalent };
enum class Lock { Caught, Refused };

// One row per catch: LineCatch branches on these fields, not on its caller. The net rule acts only
// with a filter net of 1 or more, the level rule only with a filter level above 0.
struct Variant {
  bool rats;
  Seg seg;  // None: no strings
  NetRule net;
  LevelRule level;
  Lock lock;
  bool routeChange;
};

constexpr Variant kRatsOnly{true, Seg::None, NetRule::Any, LevelRule::None, Lock::Caught, false};
constexpr Variant kLineOrRats{true, Seg::Straight, NetRule::Any, LevelRule::None, Lock::Refused, false};
constexpr Variant kLineOrRatsWithLock{true, Seg::Straight, NetRule::Any, LevelRule::None, Lock::Caught, false};
constexpr Variant kCDelChain{false, Seg::Straight, NetRule::Only, LevelRule::Exact, Lock::Refused, false};
constexpr Variant kCatch2{true, Seg::Fillet, NetRule::Only, LevelRule::Exact, Lock::Refused, false};
constexpr Variant kCatch2WithLock{true, Seg::Fillet, NetRule::Only, LevelRule::Exact, Lock::Caught, false};
// Seg::None makes AdmitPage refuse string pages, so only rats are offered; routeChange then
// selects the separate branch in RatsHit.
constexpr Variant kRouteChange{true, Seg::None, NetRule::Only, LevelRule::None, Lock::Caught, true};
constexpr Variant kCatch3{true, Seg::Fillet, NetRule::Except, LevelRule::Exact, Lock::Caught, false};
constexpr Variant kSkipLevel{false, Seg::Fillet, NetRule::Except, LevelRule::Equivalent, Lock::Caught, false};

constexpr uint32_t kRatsSelected = 0x40000000;

// Answers the net scan's questions for one call: AdmitNet, EnterNet, Page and AdmitPage narrow the
// walk, Test does the geometry, and Accept has the last word on a hit.
class LineCatch : public NetScanTest {
 public:
  LineCatch(DDMContext* ctx, const SelCondition& cond, const Variant& v, FmtXY p, int32_t rx, int32_t ry)
      : ctx_(ctx), cond_(cond), v_(v), p_(p), rx_(rx), ry_(ry), levels_(DDM_Open_LevelTable(ctx)) {
    // -1 means not read yet; Hidden fills a slot on first use.
    hidden_.fill(-1);
    EnvironTable* env = DDM_Open_EnvironTable(ctx);
    ratsShown_ = !env || ENV_GetRatsDisp(env) != 0;
  }

  // Outputs of the variants that report.
  int32_t* locked = nullptr;
  // The output pointers may stay null, which turns that report off.
  int32_t* netEntered = nullptr;
  int16_t* hitLevel = nullptr;
  FmtXY otherEnd{};
  // Nonzero keeps LevelRule::Equivalent to the exact level; only DDM_NetLineCatch_SkipLevel
  // changes it.
  int exactLevel = 1;
  LinePageSource* pages = nullptr;

  void* Page(DDMContext* ctx, DAMPageNo no) override {
    return pages ? pages->Page(ctx, no) : NetScanTest::Page(ctx, no);
  }
  void EnterNet(DDMContext* ctx, const NetGrpData* grp) override {
    if (pages) pages->EnterNet(ctx, grp);
  }

  // Reports made on the way (the net entered) or pages of the caller's own
  // need the whole scan.
  bool Near(FmtXY* p, int64_t* reach) const override {
    // With Near refused the scan walks the nets themselves. The pick index would skip nets without
    // records near the point, and *netEntered would miss them.
    if (netEntered || pages) return false;
    *p = p_;
    *reach = 2 * std::max(std::abs(int64_t{rx_}), std::abs(int64_t{ry_}));  // the box tests grow twice
    // For example, rx 5 and ry -8 give a reach of 16. Widening to 64 bits before abs and doubling
    // keeps extreme radii from overflowing.
    return true;
  }

  bool AdmitNet(const NetGrpData* grp) override {
    if (cond_.net >= 1 && v_.net == NetRule::Only && grp->netNo != cond_.net) return false;
    if (cond_.net >= 1 && v_.net == NetRule::Except && grp->netNo == cond_.net) return false;
    // Written after the filters, so a net they reject is never reported, while an admitted net is
    // reported even if nothing in it is hit.
    if (netEntered) *netEntered = grp->netNo;
    return true;
  }

  // A page must pass both the variant and the condition. With kLineOrRats, a pageCode of
  // kPageCodeSigString leaves strings only, kPageCodeRats leaves rats only, and other values leave
  // both.
  bool AdmitPage(uint32_t code) override {
    if (code == kPageCodeRats) return v_.rats && cond_.pageCode != int32_t(kPageCodeSigString);
    if (code == kPageCodeSigString) return v_.seg != Seg::None && cond_.pageCode != int32_t(kPageCodeRats);
    return false;
  }

  bool Test(DDMContext*, const ScanRecord& r, int32_t* unit) override {
    if (r.pageCode == kPageCodeRats) return RatsHit(*static_cast<const Rats*>(r.record));
    return StringHit(r, unit);
  }

  // Asked only after Test has hit, so a locked net away from the point stays silent. A refusal
  // ends the current page but not the scan: a later page may still give a hit, or beep again.
  bool Accept(const NetGrpData* grp) override {
    if (v_.lock == Lock::Caught || !(grp->status & kNetGrpLocked)) return true;
    plat::MessageBeep(0);
    if (locked) *locked = 1;
    return false;
  }

 private:
  // Without a level table nothing counts as hidden.
  bool Hidden(int16_t level) {
    if (!levels_) return false;
    // Levels outside the cache are looked up each time instead of indexing past the array.
    if (level < 0 || level >= int16_t(hidden_.size())) return (TLV_Get_DispSts(levels_, level) & kLevDispHidden) != 0;
    int8_t& h = hidden_[size_t(level)];
    if (h < 0) h = (TLV_Get_DispSts(levels_, level) & kLevDispHidden) ? 1 : 0;
    return h == 1;
  }

  bool NumberOk(int32_t lineNo) const { return cond_.number <= 0 || cond_.number == lineNo; }

  bool RatsHit(const Rats& r) {
    const uint32_t status = r.status;
    // Handled ahead of the display checks because route change must find its rats even when they
    // are not shown.
    if (v_.routeChange) {
      if (!NumberOk(r.lineNo) || (status & (kSelDeleted | kSelMarks)) || !(status & kRatsSelected)) return false;
      if (!DDM_RatsLineCatch(ctx_, p_, rx_, ry_, &r)) return false;
      // The ends may be stored in either order: with the pick at (100, 0) and otherEnd (0, 0), a
      // rats from (0, 0) to (100, 0) matches backward.
      const bool forward = IsEqualPoint(r.x1, r.y1, p_.x, p_.y) && IsEqualPoint(r.x2, r.y2, otherEnd.x, otherEnd.y);
      const bool backward = IsEqualPoint(r.x1, r.y1, otherEnd.x, otherEnd.y) && IsEqualPoint(r.x2, r.y2, p_.x, p_.y);
      return forward || backward;
    }
    // With the rats display off, a rats carrying kRatsStsDisplay can still be caught.
    if (!ratsShown_ && !(status & kRatsStsDisplay)) return false;
    if (Hidden(r.level) || !NumberOk(r.lineNo) || (status & (kSelDeleted | kSelMarks))) return false;
    return DDM_RatsLineCatch(ctx_, p_, rx_, ry_, &r) > 0;
  }

  // Asked for strings only; RatsHit never applies the condition's level filter.
  bool LevelOk(int16_t level) {
    if (v_.level == LevelRule::None || cond_.level <= 0) return true;
    if (level == cond_.level) return true;
    // Past this line the level differs from the filter's, so the table must show the same layer
    // and data type. A filter of 3 then also takes level 5 if both agree.
    if (v_.level != LevelRule::Equivalent || exactLevel != 0 || !levels_) return false;
    return TLV_Get_Layer(levels_, level) == TLV_Get_Layer(levels_, cond_.level) &&
           TLV_GetLevCode_DatType(levels_, level) == TLV_GetLevCode_DatType(levels_, cond_.level);
  }

  // The cheap filters run before the geometry. r.from and r.to carry the part of the string this
  // pass may offer, so a string split at the cursor is not tested twice over the same segments.
  bool StringHit(const ScanRecord& r, int32_t* unit) {
    const auto* s = static_cast<const SigStringData*>(r.record);
    const int16_t level = s->level;
    if (Hidden(level) || !LevelOk(level) || !NumberOk(s->lineNo) || (s->status & (kSelDeleted | kSelMarks)))
      return false;
    const int32_t used = StringUsed(s);
    // The bound is one past r.to, capped at the used count: with 6 used, r.to 3 gives 4 and r.to 9
    // gives 6. kScanToEnd is tested first so that 1 is never added to it.
    const int32_t limit = r.to == kScanToEnd || r.to + 1 > used ? used : r.to + 1;
    // Goes in as the first segment to test and comes back as the one hit; the scan stores that
    // plus 1 in the cursor, so the next pick goes on behind it.
    int32_t segment = r.from;
    const int hit = v_.seg == Seg::Straight ? DDM_SigStringLineCatch(ctx_, p_, rx_, ry_, s, &segment, limit)
                                            : DDM_SigStringLineArcCatch(ctx_, p_, rx_, ry_, s, &segment, limit);
    if (!hit) return false;
    *unit = segment;
    // Set before Accept is asked, hence also for a hit that a locked net then refuses.
    if (hitLevel) *hitLevel = level;
    return true;
  }

  DDMContext* ctx_;
  // Condition and variant are held by reference, so both must outlive the scan; Run keeps the
  // object within one call.
  const SelCondition& cond_;
  const Variant& v_;
  FmtXY p_;
  int32_t rx_, ry_;
  DataPH* levels_;
  bool ratsShown_;
  std::array<int8_t, 1024> hidden_;
};

// Runs one variant; 'outputs' wires the variant's reports into the test.
template <typename Outputs>
SelectObj* Run(DDMContext* ctx, SelCondition* cond, const Variant& v, int32_t x, int32_t y, int32_t rx, int32_t ry,
               Outputs outputs) {
  // Must come first, since the constructor call dereferences cond.
  if (!ctx || !cond) return nullptr;
  LineCatch c(ctx, *cond, v, FmtXY{x, y}, rx, ry);
  // The reports have to be wired before the scan starts, because Near reads netEntered and pages
  // to choose the kind of walk.
  outputs(c);
  return NetScanCatch(ctx, cond, c);
}

void NoOutputs(LineCatch&) {}

}  // namespace

SelectObj* DDM_NetRatsCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx, int32_t ry) {
  return Run(ctx, cond, kRatsOnly, x, y, rx, ry, NoOutputs);
}

SelectObj* DDM_NetLineOrRatsCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx, int32_t ry) {
  return Run(ctx, cond, kLineOrRats, x, y, rx, ry, NoOutputs);
}

// A page source always brings the full walk, as Near declines when pages is set. The source is
// borrowed for the call only.
SelectObj* NetLineOrRatsCatchFrom(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx, int32_t ry,
                                  LinePageSource& pages) {
  return Run(ctx, cond, kLineOrRats, x, y, rx, ry, [&](LineCatch& c) { c.pages = &pages; });
}

SelectObj* DDM_NetLineOrRatsCatchRetLock(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                         int32_t ry, int32_t* locked) {
  return Run(ctx, cond, kLineOrRats, x, y, rx, ry, [&](LineCatch& c) { c.locked = locked; });
}

SelectObj* DDM_NetLineOrRatsCatch_WithLock(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                           int32_t ry) {
  return Run(ctx, cond, kLineOrRatsWithLock, x, y, rx, ry, NoOutputs);
}

// Despite the name no rats are caught, since kCDelChain has rats off. A null net skips that report
// and lets the scan use the pick index.
SelectObj* DDM_NetLineOrRatsCatch_forCDelChain(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                               int32_t ry, int32_t* net, int16_t* level) {
  return Run(ctx, cond, kCDelChain, x, y, rx, ry, [&](LineCatch& c) {
    c.netEntered = net;
    c.hitLevel = level;
  });
}

SelectObj* DDM_NetLineOrRatsCatch2(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx, int32_t ry) {
  return Run(ctx, cond, kCatch2, x, y, rx, ry, NoOutputs);
}

SelectObj* DDM_NetLineOrRatsCatch2_WithLock(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx,
                                            int32_t ry) {
  return Run(ctx, cond, kCatch2WithLock, x, y, rx, ry, NoOutputs);
}

// The point (x, y) serves twice: the rats must be hit there and must also have one end there.
SelectObj* DDM_NetLineOrRatsCatch2_forRouteChange(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y,
                                                  int32_t x2, int32_t y2, int32_t rx, int32_t ry, int32_t* net) {
  return Run(ctx, cond, kRouteChange, x, y, rx, ry, [&](LineCatch& c) {
    c.otherEnd = FmtXY{x2, y2};
    c.netEntered = net;
  });
}

SelectObj* DDM_NetLineOrRatsCatch3(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx, int32_t ry) {
  return Run(ctx, cond, kCatch3, x, y, rx, ry, NoOutputs);
}

SelectObj* DDM_NetLineCatch_SkipLevel(DDMContext* ctx, SelCondition* cond, int16_t* level, int32_t x, int32_t y,
                                      int32_t rx, int32_t ry, int exactLevel) {
  return Run(ctx, cond, kSkipLevel, x, y, rx, ry, [&](LineCatch& c) {
    c.exactLevel = exactLevel;
    // With a nonzero exactLevel the caller's *level stays untouched.
    if (exactLevel == 0) c.hitLevel = level;
  });
}
