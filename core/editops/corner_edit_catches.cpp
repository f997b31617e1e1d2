// NOTES ON THE DESIGN
//
// (1) The corner tests run in a fixed order and the first failure refuses:
//     level, line and net numbers above 0; no pin pad of the net; no via of
//     the net; (corner catches only) no branch; not an end of its string; no
//     second corner caught at the point under the line-table number.
// (2) The last test fills the number filter with the line-table number,
//     which the corner catch compares with the net group's filter word; net
//     groups carry 0 there, so in practice it refuses nothing.
// (3) The branch test's level table holds levels 1..1000; a corner on
//     another level cannot be tested and is refused.
#include "core/editops/corner_edit_catches.h"

#include <cstring>
#include <vector>

#include "core/base/geometry/corner.h"
#include "core/concurrent/member_client.h"
#include "core/display/display_context.h"
#include "core/nets/sel_data_net.h"
#include "core/nets/sig_string_join.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_strings_internal.h"
#include "core/select/corner_catch.h"
#include "core/select/net_sel_netno.h"
#include "core/select/same_point_catch.h"
#include "core/select/scan_collect_internal.h"
#include "core/select/sel_getters.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/select/via_catch.h"

namespace {

constexpr uint32_t kNetJoinCode = 5;  // report code: join the strings of a net
constexpr int32_t kBranchLevels = 1001;
constexpr int32_t kBoxPixels = 3;

struct Tolerance {
  int32_t rx, ry;
};

// Joins the strings of the entry's net; a change is reported so that the
// other members join the same strings.
void JoinStringsOf(DDMContext* ctx, const SelectObj* sel, int32_t c) {
  int32_t net = -1, word = -1;
  DDM_NetSelDataNetno(ctx, sel, 0, c, &net, &word, nullptr, nullptr);
  if (net > 0 && DDM_MargeOneSigString(ctx, net))
    TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kNetJoinCode, 1, 0, net, 0, 0, 0, 0, nullptr);
}

bool ViaAt(DDMContext* ctx, FmtXY p, int16_t level, int32_t net) {
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, level, 0, net, nullptr, nullptr, 0);
  if (!cond) return true;  // cannot look: refuse rather than edit under a via
  SelectObj* vias = DDM_SigViaCatch(ctx, cond, p.x, p.y);
  const bool found = vias != nullptr;
  DDM_SelectObjFree(ctx, vias);
  DDM_DelSelCondition(ctx, cond);
  return found;
}

bool Branches(DDMContext* ctx, FmtXY p, int16_t level, int32_t net) {
  if (level < 1 || level >= kBranchLevels) return true;
  std::vector<int32_t> levels(kBranchLevels, 0);
  levels[size_t(level)] = 1;
  return DDM_SigTabunkiPointCheck(ctx, net, p.x, p.y, levels.data()) != 0;
}

bool SecondCornerAt(DDMContext* ctx, plat::Hwnd view, const SelCondition& cond, FmtXY p, int16_t level,
                    int32_t lineNo, Tolerance tol) {
  SelCondition copy;
  std::memcpy(&copy, &cond, sizeof copy);
  DDM_SetSelCondition(ctx, &copy, nullptr, 0, level, lineNo, 0, nullptr, nullptr, 0);
  SelectObj* found = DDM_SigCornerCatch(ctx, view, &copy, p.x, p.y, tol.rx, tol.ry);
  DDM_SelectObjFree(ctx, found);
  return found != nullptr;
}

// The corner tests of entry c (see (1)); true when the corner may be edited.
bool CornerPasses(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int32_t c, const SelCondition& cond,
                  bool branchTest, Tolerance tol) {
  const FmtXY p = DDM_GetSelStringPoint(ctx, sel, 0, c);
  const int16_t level = DDM_GetSelLineLevel(ctx, sel, 0, c);
  const int32_t lineNo = DDM_GetSelStringLineNo(ctx, sel, 0, c);
  const int32_t net = DDM_Get_SelDataNetNo(ctx, sel, 0, c);
  if (level <= 0 || lineNo <= 0 || net <= 0) return false;
  if (DDM_SigPinCatch_Point(ctx, p.x, p.y, net, level)) return false;
  if (ViaAt(ctx, p, level, net)) return false;
  if (branchTest && Branches(ctx, p, level, net)) return false;
  if (SIG_IsSelPointLast(ctx, sel, 0, c)) return false;
  return !SecondCornerAt(ctx, view, cond, p, level, lineNo, tol);
}

// Whether the corner of entry 0 takes a chamfer or fillet of the size.
bool SizeFits(DDMContext* ctx, const SelectObj* sel, bool chamfer, int32_t size) {
  const void* s = SelEntryRecord(ctx, &sel->grp[0]->data[0], nullptr);
  const int32_t i = sel->grp[0]->data[0].pointIndex;
  const SigPoint* p = StringPointAt(s, i);
  if (!p) return false;
  const FmtXY a = SIG_GetPrevPoint(ctx, s, i), b = SIG_GetNextPoint(ctx, s, i);
  if (chamfer) {
    FmtXY c1{}, c2{};
    return calc_Chamfer(p->x, p->y, a.x, a.y, b.x, b.y, size, &c1, &c2, nullptr) != 0;
  }
  FmtXY centre{}, t1{}, t2{};
  int side = 0;
  return calc_Fillet(p->x, p->y, a.x, a.y, b.x, b.y, size, &centre, &t1, &t2, &side, nullptr) != 0;
}

// Runs the corner tests on every entry, refusing the failed ones.
void RefuseFailed(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, const SelCondition& cond, bool branchTest,
                  Tolerance tol) {
  for (int32_t c = 0; c < DDM_GetSelectGrpDataNum(ctx, sel, 0); ++c)
    if (!CornerPasses(ctx, view, sel, c, cond, branchTest, tol)) sel->grp[0]->data[c].flags = kCEditRefused;
}

Tolerance BoxTolerance(const DisplaySC* dc) {
  if (!dc) return {kBoxPixels, kBoxPixels};
  const FmtXY t = DSP_DWtoLWz(dc, kBoxPixels, kBoxPixels);
  return {t.x, t.y};
}

}  // namespace

SelectObj* DDM_SigCEditConrnerCatch(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, int32_t x, int32_t y,
                                    int32_t halfWidth, int32_t halfHeight, int32_t size) {
  if (!ctx || !cond) return nullptr;
  SelectObj* first = DDM_SigCornerCatch(ctx, view, cond, x, y, halfWidth, halfHeight);
  if (!first) return nullptr;
  JoinStringsOf(ctx, first, 0);
  DDM_SelectObjFree(ctx, first);
  SelectObj* sel = SelKeepIfFilled(ctx, DDM_SigCornerCatch(ctx, view, cond, x, y, halfWidth, halfHeight));
  if (!sel) return nullptr;
  if (CornerPasses(ctx, view, sel, 0, *cond, true, {halfWidth, halfHeight}) &&
      SizeFits(ctx, sel, cond->numberKind != 0, size))
    return sel;
  DDM_SelectObjFree(ctx, sel);
  return nullptr;
}

SelectObj* DDM_SigCEditConrnerBoxCatch(DDMContext* ctx, plat::Hwnd view, const DisplaySC* dc, SelCondition* cond,
                                       int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (!ctx || !cond) return nullptr;
  SelectObj* first = DDM_SigCornerBoxCatch(ctx, view, cond, nullptr, x1, y1, x2, y2, 0);
  if (!first) return nullptr;
  for (int32_t c = 0; c < DDM_GetSelectGrpDataNum(ctx, first, 0); ++c) JoinStringsOf(ctx, first, c);
  DDM_SelectObjFree(ctx, first);
  SelectObj* sel = SelKeepIfFilled(ctx, DDM_SigCornerBoxCatch(ctx, view, cond, nullptr, x1, y1, x2, y2, 0));
  if (sel) RefuseFailed(ctx, view, sel, *cond, true, BoxTolerance(dc));
  return sel;
}

SelectObj* DDM_SigCEditFilletChamferCatch(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, int32_t x, int32_t y,
                                          int32_t halfWidth, int32_t halfHeight, int fillets, int chamfers) {
  if (!ctx || !cond) return nullptr;
  SelectObj* sel = SelKeepIfFilled(
      ctx, DDM_SigFilletChamferCatch(ctx, view, cond, x, y, halfWidth, halfHeight, fillets, chamfers));
  if (!sel || CornerPasses(ctx, view, sel, 0, *cond, false, {halfWidth, halfHeight})) return sel;
  DDM_SelectObjFree(ctx, sel);
  return nullptr;
}

SelectObj* DDM_SigCEditFilletChamferBoxCatch(DDMContext* ctx, plat::Hwnd view, const DisplaySC* dc,
                                             SelCondition* cond, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                             int fillets, int chamfers) {
  if (!ctx || !cond) return nullptr;
  SelectObj* sel = SelKeepIfFilled(
      ctx, DDM_SigFilletChamferBoxCatch(ctx, view, cond, nullptr, x1, y1, x2, y2, 0, fillets, chamfers));
  if (sel) RefuseFailed(ctx, view, sel, *cond, false, BoxTolerance(dc));
  return sel;
}
