// The pre-move check of the multi-part move (see the header): the work area
// and the moved vias; the parts' pins follow in move_multi_pin_check.cpp.
#include "core/editops/move_multi_check.h"

#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/figure_record.h"
#include "core/editops/move_common.h"
#include "core/editops/move_multi_catch_internal.h"
#include "core/editops/move_multi_check_internal.h"
#include "core/editops/move_multi_entries_internal.h"
#include "core/editops/sig_walk_internal.h"
#include "core/nets/sym_walk_internal.h"

namespace {

constexpr int32_t kWorkAreaHalf = 150000000;  // ±1500 mm
constexpr uint32_t kHeldHead = 0x20000000;    // parts and figure vias the move carries
constexpr uint32_t kHeldSignal = kMoveSigHeld;

bool Marked(uint32_t status, uint32_t mask) { return (status & mask) == mask; }

// What stays near the destination for the via steps: the elements the
// destination scans of move_common walk (live, unmarked), gathered once and
// only where a scan can hit (the destination widened by a whole via), so that
// each moved via meets a few of them instead of the whole design. The
// findings are those of the scans.
struct StayingPad {
  FmtXY at;
  int32_t viaNo;
  const SymbolRec* part;  // pins: the part, whose widened box must hold the via
};
struct Staying {
  std::vector<StayingPad> pins, sigVias, figVias;
};

Staying GatherStaying(DDMContext* ctx, const LtrbRect& near) {
  Staying s;
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* place = SymPartAt(ctx, i);
    const SymbolRec* part = MovePartRecord(ctx, place);
    if (!part || (part->head & kPdpDeleted) || Marked(part->head, kHeldHead)) continue;
    const size_t first = s.pins.size();
    AllPartPins(part, [&](void*, int32_t, const QNFigRec& pin) {
      if (!(pin.status & kFigDeleted) && MoveInBox(near, pin.p.pos.x, pin.p.pos.y))
        s.pins.push_back({{pin.p.pos.x, pin.p.pos.y}, pin.tableNo, part});
      return true;
    });
    if (s.pins.size() > first && !DDM_MoveSymMultiCommon_CheckSymDisp(ctx, place)) s.pins.resize(first);
  }
  ForEachViaRecord(ctx, [&](NetGrpData*, SigVia* v) {
    if (!(v->status & kSigStsDeleted) && !Marked(v->status, kHeldSignal) && MoveInBox(near, v->x, v->y))
      s.sigVias.push_back({{v->x, v->y}, v->viaNo, nullptr});
    return false;
  });
  ForEachMoveLevelPage(ctx, kPageCodeFigViaPage, [&](DAMPageNo, int16_t, DataPH* h) {
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(h));
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(QNFigRec)); i < n; ++i)
      if (!(recs[i].status & kFigDeleted) && !Marked(recs[i].status, kHeldHead) &&
          MoveInBox(near, recs[i].p.pos.x, recs[i].p.pos.y))
        s.figVias.push_back({{recs[i].p.pos.x, recs[i].p.pos.y}, recs[i].tableNo, nullptr});
  });
  return s;
}

// The first finding of a moved via: a pin, a signal via, a figure via; or 0.
int ViaFinding(DDMContext* ctx, const Staying& s, FmtXY at, int32_t viaNo, FmtXY search, int onPin, int onSigVia,
               int onFigVia) {
  auto overlaps = [&](const StayingPad& p) {
    return DDM_MoveSymMultiCommon_CheckDupliViaPin(ctx, at, viaNo, p.at, p.viaNo, search.x, search.y) != 0;
  };
  for (const StayingPad& p : s.pins) {
    FmtXY box[4];
    DDM_MoveSymMultiCommon_GetSymMinMax(ctx, p.part, search.x, search.y, box);
    if (DDM_MoveSymMultiCommon_CheckInPnts(at, 4, box) && overlaps(p)) return onPin;
  }
  for (const StayingPad& p : s.sigVias)
    if (overlaps(p)) return onSigVia;
  for (const StayingPad& p : s.figVias)
    if (overlaps(p)) return onFigVia;
  return 0;
}

int DDM_MoveSymMulti_QnViaCheck(DDMContext* ctx, const Staying& s, const SelectObj* list, const MoveMultiMotion& m,
                                FmtXY search) {
  int found = 0;
  AllMoveEntries(list, [&](const SelectGrpData& e) {
    if (const QNFigRec* r = MoveEntryFig(ctx, e))
      found = ViaFinding(ctx, s, m.Apply({r->p.pos.x, r->p.pos.y}), r->tableNo, search, kMoveCheckPin, kMoveCheckVia,
                         kMoveCheckVia);
    return found == 0;
  });
  return found;
}

int DDM_MoveSymMulti_SigViaCheck(DDMContext* ctx, const Staying& s, const SelectObj* list, const MoveMultiMotion& m,
                                 FmtXY search) {
  int found = 0;
  AllMoveEntries(list, [&](const SelectGrpData& e) {
    if (const SigVia* v = MoveEntrySigVia(ctx, e))
      found = ViaFinding(ctx, s, m.Apply({v->x, v->y}), v->viaNo, search, kMoveCheckPinNet, kMoveCheckViaNet,
                         kMoveCheckVia);
    return found == 0;
  });
  return found;
}

}  // namespace

FmtXY MoveMultiMotion::Apply(FmtXY p) const {
  if (angle != 0.0) return DDM_MoveSymMultiCommon_Rot(p, centre, angle);
  return {p.x + vector.x, p.y + vector.y};
}

int DDM_MoveSymMulti_Check(ProgressPort* port, DDMContext* ctx, const MoveSymMultiObj* obj, double angle, int32_t x1,
                           int32_t y1, int32_t x2, int32_t y2) {
  if (!ctx || !obj) return kMoveCheckOutside;
  const FmtXY via = DDM_MoveSymMultiCommon_GetViaSize(ctx);
  const FmtXY half{via.x / 2, via.y / 2};
  PROGRESS_Send(port, WM_DOING_SETTEXT, 0, reinterpret_cast<intptr_t>(QNT_LoadString(kStrMoveMultiChecking)));
  const MoveMultiMotion m{angle, {x1, y1}, {x2 - x1, y2 - y1}};
  const int32_t l = obj->rect[0], t = obj->rect[1], r = obj->rect[2], b = obj->rect[3];
  FmtXY moved[4] = {m.Apply({l, b}), m.Apply({l, t}), m.Apply({r, b}), m.Apply({r, t})};
  for (const FmtXY& p : moved)
    if (!FigPointInBox(-kWorkAreaHalf, -kWorkAreaHalf, kWorkAreaHalf, kWorkAreaHalf, &p, 1)) return kMoveCheckOutside;
  FmtXY min{}, max{};
  DDM_MoveSymMultiCommon_GetMinMaxFrom4Pnt(moved, &min, &max);
  const LtrbRect dest{min.x, max.y, max.x, min.y};
  if (obj->qnViaList || obj->sigViaList) {
    const Staying staying =
        GatherStaying(ctx, {dest.left - via.x, dest.top + via.y, dest.right + via.x, dest.bottom - via.y});
    if (int found = DDM_MoveSymMulti_QnViaCheck(ctx, staying, obj->qnViaList, m, {half.x / 2, half.y / 2}))
      return found;
    if (int found = DDM_MoveSymMulti_SigViaCheck(ctx, staying, obj->sigViaList, m, half)) return found;
  }
  if (int found = DDM_MoveSymMulti_SymCheck(port, ctx, obj->symList, m, dest, half); found < 0) return found;
  return kMoveCheckClear;
}
