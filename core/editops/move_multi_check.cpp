// The pre-move check of the multi-part move (see the header): the work area
// and the moved vias; the parts' pins follow in move_multi_pin_check.cpp.
#include "core/editops/move_multi_check.h"

#include "core/base/geometry/coordinates.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/figure_record.h"
#include "core/editops/move_common.h"
#include "core/editops/move_multi_check_internal.h"
#include "core/editops/move_multi_entries_internal.h"

namespace {

constexpr int32_t kWorkAreaHalf = 150000000;  // ±1500 mm
constexpr uint32_t kHeldHead = 0x20000000;    // parts and figure vias the move carries
constexpr uint32_t kHeldSignal = kMoveSigHeld;

// The first finding of a moved via's overlap scans, or 0.
int ViaFinding(DDMContext* ctx, FmtXY at, int32_t viaNo, FmtXY search, int onPin, int onSigVia, int onFigVia) {
  if (DDM_MoveSymMultiCommon_CheckDupliPin(ctx, at, viaNo, kHeldHead, search.x, search.y)) return onPin;
  if (DDM_MoveSymMultiCommon_CheckDupliSigVia(ctx, at, viaNo, kHeldSignal, search.x, search.y)) return onSigVia;
  if (DDM_MoveSymMultiCommon_CheckDupliQnVia(ctx, at, viaNo, kHeldHead, search.x, search.y)) return onFigVia;
  return 0;
}

int DDM_MoveSymMulti_QnViaCheck(DDMContext* ctx, const SelectObj* list, const MoveMultiMotion& m, FmtXY search) {
  int found = 0;
  AllMoveEntries(list, [&](const SelectGrpData& e) {
    if (const QNFigRec* r = MoveEntryFig(ctx, e))
      found = ViaFinding(ctx, m.Apply({r->p.pos.x, r->p.pos.y}), r->tableNo, search, kMoveCheckPin, kMoveCheckVia,
                         kMoveCheckVia);
    return found == 0;
  });
  return found;
}

int DDM_MoveSymMulti_SigViaCheck(DDMContext* ctx, const SelectObj* list, const MoveMultiMotion& m, FmtXY search) {
  int found = 0;
  AllMoveEntries(list, [&](const SelectGrpData& e) {
    if (const SigVia* v = MoveEntrySigVia(ctx, e))
      found = ViaFinding(ctx, m.Apply({v->x, v->y}), v->viaNo, search, kMoveCheckPinNet, kMoveCheckViaNet,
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
  if (int found = DDM_MoveSymMulti_QnViaCheck(ctx, obj->qnViaList, m, {half.x / 2, half.y / 2})) return found;
  if (int found = DDM_MoveSymMulti_SigViaCheck(ctx, obj->sigViaList, m, half)) return found;
  if (int found = DDM_MoveSymMulti_SymCheck(port, ctx, obj->symList, m, dest, half); found < 0) return found;
  return kMoveCheckClear;
}
