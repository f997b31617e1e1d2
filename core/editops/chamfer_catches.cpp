/*
 * Finds the chamfer cuts of signal strings, at a point or in a box, by handing a test object to a
 * scan of the nets. The shared filter turns away nets, pages and strings by their state and by the
 * caller's condition; each catch then tests the segments of a string itself. The point catch stops
 * at its first hit and hands the segment number back through unit, while the box catch appends its
 * hits to a list, answers false and gives the list out after the scan.
 */
#include "core/editops/chamfer_catches.h"

#include <algorithm>

#include "core/base/geometry/distance.h"
#include "core/base/geometry/segment_box.h"
#include "core/editops/corner_edit_marks.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/select/hit_primitives.h"
#include "core/select/net_scan_internal.h"
#include "core/select/scan_collect_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"

namespace {

constexpr int32_t kBoxMargin = 3;
constexpr uint32_t kSkippedStrings = 0x7;  // deleted, hidden, held by a drag

FmtXY At(const SigPoint* p) { return FmtXY{p->x, p->y}; }

// The nets, pages and strings both chamfer catches look at.
class CutFilter : public NetScanTest {
 public:
  // The condition is kept by reference, so it must outlive the test. Without a level table the
  // display check is passed over and hidden levels are not filtered out.
  CutFilter(DDMContext* ctx, const SelCondition& cond) : ctx_(ctx), cond_(cond), levels_(DDM_Open_LevelTable(ctx)) {}
  bool AdmitNet(const NetGrpData* grp) override {
    if (grp->status & (kNetGrpHeld | kNetGrpLocked)) return false;
    // A net, number or level of zero or less in the condition sets no limit.
    if (cond_.net > 0 && grp->netNo != cond_.net) return false;
    return !(cond_.number > 0 && grp->filterNo != cond_.number);
  }
  bool AdmitPage(uint32_t code) override { return code == kPageCodeSigString; }

 protected:
  bool StringOk(const SigStringData* s) const {
    if (levels_ && (TLV_Get_DispSts(levels_, s->level) & kLevDispHidden)) return false;
    if (s->status & kSkippedStrings) return false;
    return !(cond_.level > 0 && s->level != cond_.level);
  }
  // Whether segment m is a chamfer's cut.
  static bool IsCut(const void* s, int32_t m) {
    const SigPoint* p = SigStringPoint(s, m);
    return p->kind == kSigPointLine && (p->marks & kCEditChamferSeg);
  }
  DDMContext* ctx_;
  const SelCondition& cond_;
  DataPH* levels_;
};

class CutAtPoint : public CutFilter {
 public:
  CutAtPoint(DDMContext* ctx, const SelCondition& cond, FmtXY p, int32_t rx, int32_t ry)
      : CutFilter(ctx, cond), p_(p), rx_(rx), ry_(ry) {}
  bool Test(DDMContext*, const ScanRecord& r, int32_t* unit) override {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if (!StringOk(s)) return false;
    // Segment m runs from point m to point m + 1, so with 5 points the last one is 3. The record's
    // own range narrows this further: from is included, to is not.
    for (int32_t m = std::max(r.from, 0), last = StringUsed(s) - 2; m <= last && m < r.to; ++m) {
      if (!IsCut(s, m)) continue;
      const FmtXY a = At(SigStringPoint(s, m)), b = SIG_GetNextPoint(ctx_, s, m);
      if (!DDM_CatchBoxOverlapSegment(rx_, ry_, p_, a, b)) continue;
      // The box test above only rules segments out; a hit also needs the point within rx_ of
      // either end, or caught on the segment itself.
      if (Distance_Pnt_to_Pnt(p_.x, p_.y, a.x, a.y) <= rx_ || Distance_Pnt_to_Pnt(p_.x, p_.y, b.x, b.y) <= rx_ ||
          DDM_CatchPointOnSegment(&rx_, p_, a, b)) {
        *unit = m;
        return true;
      }
    }
    return false;
  }

 private:
  FmtXY p_;
  int32_t rx_, ry_;
};

class CutsInBox : public CutFilter {
 public:
  // The corners may come in any order: x1 = 50 and x2 = 10 are kept as 10 to 50.
  CutsInBox(DDMContext* ctx, SelCondition& cond, SelectObj* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
      : CutFilter(ctx, cond), cursor_(cond.cursor), list_(list), x1_(std::min(x1, x2)), y1_(std::min(y1, y2)),
        x2_(std::max(x1, x2)), y2_(std::max(y1, y2)) {}
  bool Test(DDMContext*, const ScanRecord& r, int32_t*) override {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if (!StringOk(s)) return false;
    for (int32_t m = 0, last = StringUsed(s) - 2; m <= last; ++m) {
      if (!IsCut(s, m)) continue;
      const SigPoint* a = SigStringPoint(s, m);
      const SigPoint* b = SigStringPoint(s, m + 1);
      if (!DDM_BoxCatch_SegmentCheck(ctx_, a->x, a->y, b->x, b->y, x1_, y1_, x2_, y2_, kBoxMargin, kBoxMargin))
        continue;
      // The list goes in by address, so the append can put another in its place; take the outcome
      // from Result(), not from the pointer first passed in.
      if (!ScanAppendUnit(ctx_, r, m, &list_, cursor_)) return false;
    }
    return false;
  }
  SelectObj* Result() { return SelKeepIfFilled(ctx_, list_); }

 private:
  int32_t* cursor_;
  SelectObj* list_;
  int32_t x1_, y1_, x2_, y2_;
};

}  // namespace

SelectObj* DDM_SigChamferCatch(DDMContext* ctx, void*, SelCondition* cond, int32_t x, int32_t y, int32_t halfWidth,
                               int32_t halfHeight) {
  if (!ctx || !cond) return nullptr;
  CutAtPoint test(ctx, *cond, FmtXY{x, y}, halfWidth, halfHeight);
  return NetScanCatch(ctx, cond, test);
}

SelectObj* DDM_SigCEditChamferBoxCatch(DDMContext* ctx, plat::Hwnd, SelCondition* cond, SelectObj* sel, int32_t x1,
                                       int32_t y1, int32_t x2, int32_t y2) {
  // Here the caller's list comes back untouched, neither filled nor freed, even when it is empty.
  if (!ctx || !cond) return sel;
  if (!sel) sel = DDM_SelectObjCreate(ctx);
  if (!sel) return nullptr;
  CutsInBox test(ctx, *cond, sel, x1, y1, x2, y2);
  NetScanAll(ctx, test);
  return test.Result();
}
