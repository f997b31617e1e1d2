/*
 * Finds one signal string segment under a point by handing a test object to the shared net scan.
 * SegmentCatch turns pages away by code, then checks a string's marks, level and fillets before
 * the costlier geometry, and reports the segment through the unit word. Both entry points go
 * through Run and differ in one switch, which picks the geometry routine, lets fillet strings in
 * and turns on the locked-net refusal.
 */
#include "core/select/sig_segment_catch.h"

#include "core/nets/net_group.h"
#include "core/nets/sig_string.h"
#include "core/select/hit_primitives.h"
#include "core/select/net_scan_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "platform/msgbox.h"

namespace {

class SegmentCatch : public NetScanTest {
 public:
  SegmentCatch(DDMContext* ctx, const SelCondition& cond, bool fillets, FmtXY p, int32_t rx, int32_t ry)
      : ctx_(ctx), ratsFilter_(cond.pageCode == int32_t(kPageCodeRats)), fillets_(fillets), p_(p), rx_(rx), ry_(ry),
        levels_(DDM_Open_LevelTable(ctx)) {}

  // With the rats code in the condition no page is admitted, so the catch finds nothing.
  bool AdmitPage(uint32_t code) override { return code == kPageCodeSigString && !ratsFilter_; }

  bool Test(DDMContext*, const ScanRecord& r, int32_t* unit) override {
    const auto* s = static_cast<const SigStringData*>(r.record);
    if ((s->status & (kSelDeleted | kSelMarks)) || !LevelOpen(s->level)) return false;
    const int32_t used = StringUsed(s);
    if (!fillets_ && HasFillet(s, used)) return false;
    // The scan's end is inclusive, the limit one past it and capped at the points in use: with 5
    // points, to = 2 gives 3 and to = 7 gives 5.
    const int32_t limit = r.to == kScanToEnd || r.to + 1 > used ? used : r.to + 1;
    int32_t segment = r.from;
    const int hit = fillets_ ? DDM_SigStringLineArcCatch(ctx_, p_, rx_, ry_, s, &segment, limit)
                             : DDM_SigStringLineCatch(ctx_, p_, rx_, ry_, s, &segment, limit);
    if (!hit) return false;
    *unit = segment;
    return true;
  }

  bool Accept(const NetGrpData* grp) override {
    // Only the fillet variant refuses locked nets; the plain one accepts them here without a beep.
    if (!fillets_ || !(grp->status & kNetGrpLocked)) return true;
    plat::MessageBeep(0);
    return false;
  }

 private:
  bool LevelOpen(int16_t level) const {
    // Without a level table every level counts as open.
    return !levels_ || (!(TLV_Get_DispSts(levels_, level) & kLevDispHidden) && !TLV_CheckLevelLock(levels_, level));
  }
  static bool HasFillet(const SigStringData* s, int32_t used) {
    for (int32_t i = 0; i < used; ++i)
      if (SigStringPoint(s, i)->kind == kSigPointFillet) return true;
    return false;
  }

  DDMContext* ctx_;
  bool ratsFilter_;
  bool fillets_;
  FmtXY p_;
  int32_t rx_, ry_;
  DataPH* levels_;
};

SelectObj* Run(DDMContext* ctx, SelCondition* cond, bool fillets, int32_t x, int32_t y, int32_t rx, int32_t ry) {
  if (!ctx || !cond) return nullptr;
  SegmentCatch c(ctx, *cond, fillets, FmtXY{x, y}, rx, ry);
  return NetScanCatch(ctx, cond, c);
}

}  // namespace

SelectObj* DDM_NetLineCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx, int32_t ry) {
  return Run(ctx, cond, false, x, y, rx, ry);
}

SelectObj* DDM_NetLineAndRCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y, int32_t rx, int32_t ry) {
  return Run(ctx, cond, true, x, y, rx, ry);
}
