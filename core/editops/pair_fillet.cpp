// NOTES ON THE DESIGN
//
// (1) The parallel test multiplies coordinate differences in 64 bits: the
//     products of two differences of up to 2^31 each overflow 32 bits, which
//     would judge long segments wrongly.
// (2) A corner is a point with a segment on either side; a chain entry whose
//     far end ends its string (a joint with the next string, or a rats line)
//     is no corner and is passed over.
// (3) Tapers are left as they are; the strings changed are reported once,
//     when the call ends.
#include "core/editops/pair_fillet.h"

#include "core/base/geometry/corner.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/res/string_table.h"
#include "core/editops/corner_edit_strings.h"
#include "core/editops/corner_edit_marks.h"
#include "core/editops/corner_edit_support.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

// A corner of one trace: the string, the corner's index and its neighbours
// in the trace's running order.
struct Corner {
  CEditTarget t;
  int32_t c = -1;
  FmtXY at{}, first{}, second{};
};

FmtXY At(const SigPoint* p) { return FmtXY{p->x, p->y}; }

bool ReadCorner(DDMContext* ctx, CEditTarget t, int32_t c, bool forwards, Corner* out) {
  const SigPoint* p = StringPointAt(t.s, c);
  if (!p || c < 1 || c + 1 >= StringUsedPoints(t.s)) return false;
  const FmtXY prev = SIG_GetPrevPoint(ctx, t.s, c), next = SIG_GetNextPoint(ctx, t.s, c);
  *out = Corner{t, c, At(p), forwards ? prev : next, forwards ? next : prev};
  return true;
}

// The corner between chain entries q and q+1: the far end of entry q.
bool ChainCorner(DDMContext* ctx, const SelectGrpData& e, Corner* out) {
  CEditTarget t;
  if (!CEditEntryTarget(ctx, e, &t)) return false;
  const bool forwards = (e.flags & 0xFFFF) == 0;
  return ReadCorner(ctx, t, forwards ? e.pointIndex + 1 : e.pointIndex, forwards, out);
}

bool Parallel(FmtXY a0, FmtXY a1, FmtXY b0, FmtXY b1) {
  return (int64_t(a1.y) - a0.y) * (int64_t(b1.x) - b0.x) == (int64_t(b1.y) - b0.y) * (int64_t(a1.x) - a0.x);
}

bool FilletFits(const Corner& k, int32_t r, FmtXY* centre, int* status) {
  FmtXY t1{}, t2{};
  int side = 0;
  return calc_Fillet(k.at.x, k.at.y, k.first.x, k.first.y, k.second.x, k.second.y, r, centre, &t1, &t2, &side,
                     status) != 0;
}

void MakeFillet(DDMContext* ctx, plat::Hwnd view, const Corner& k, int32_t r, CEditChangedStrings& changed) {
  changed.Touch(k.t.s);
  CEditEraseAround(ctx, view, k.t, k.c);
  SigPoint* p = SigStringPoint(k.t.s, k.c);
  p->kind = kSigPointFillet;
  p->value = r;
  CEditParkChamferMarks(k.t.s, k.c);
  CEditRedrawPage(ctx, view, k.t);
}

// Fillets the inner corner x with r and the outer corner y with r plus the
// spacing; true when x was filleted.
bool FilletPair(DDMContext* ctx, plat::Hwnd view, const Corner& x, const Corner& y, int32_t r, int* status,
                CEditChangedStrings& changed) {
  FmtXY centre{};
  if (!FilletFits(x, r, &centre, status)) return false;
  MakeFillet(ctx, view, x, r, changed);
  const FmtXY next = SIG_GetNextPoint(ctx, y.t.s, y.c);
  const int32_t spacing = dtol(DistanceF(x.at.x, x.at.y, y.at.x, y.at.y, next.x, next.y));
  if (FilletFits(y, r + spacing, &centre, status)) MakeFillet(ctx, view, y, r + spacing, changed);
  return true;
}

// The same corner of a trace in string order (inner and outer by string).
bool StringCorner(DDMContext* ctx, void* s, void* page, NetGrpData* grp, int32_t c, Corner* out) {
  return ReadCorner(ctx, CEditTarget{page, static_cast<SigStringData*>(s), grp}, c, true, out);
}

}  // namespace

int DDM_SigCEditPairFillet(DDMContext* ctx, plat::Hwnd view, const SelectObj* chainA, const SelectObj* chainB,
                           int32_t radius, int* status) {
  if (!ctx || DDM_GetSelectGrpNum(ctx, chainA) < 1 || DDM_GetSelectGrpNum(ctx, chainB) < 1) return 0;
  const int32_t count = DDM_GetSelectGrpDataNum(ctx, chainA, 0);
  if (count != DDM_GetSelectGrpDataNum(ctx, chainB, 0)) {
    plat::MessageBeep(plat::MB_ICONINFORMATION);
    plat::MessageBox(view, QNT_LoadString(kStrCEditPairCountDiffers), QNT_LoadString(kStrCEditPairCaption), plat::MB_OK);
    return 0;
  }
  CEditChangedStrings changed;
  int result = 0;
  for (int32_t q = 0; q + 1 < count; ++q) {
    Corner a, b;
    if (!ChainCorner(ctx, chainA->grp[0]->data[q], &a) || !ChainCorner(ctx, chainB->grp[0]->data[q], &b)) continue;
    if (!Parallel(a.first, a.at, b.first, b.at) || !Parallel(a.at, a.second, b.at, b.second)) continue;
    FmtXY centre{};
    if (!FilletFits(a, radius, &centre, status)) continue;
    const int32_t m = Distance_Pnt_to_Pnt(centre.x, centre.y, b.at.x, b.at.y) -
                      Distance_Pnt_to_Pnt(a.at.x, a.at.y, b.at.x, b.at.y);
    // Re-read both corners: the inner trace's fillet is judged on its own
    // string's neighbours.
    Corner x, y;
    const Corner& inner = m < radius ? b : a;
    const Corner& outer = m < radius ? a : b;
    if (!ReadCorner(ctx, inner.t, inner.c, true, &x) || !ReadCorner(ctx, outer.t, outer.c, true, &y)) continue;
    if (FilletPair(ctx, view, x, y, radius, status, changed)) result = 1;
  }
  changed.Report();
  return result;
}

int DDM_SigCEditPairFilletString(DDMContext* ctx, plat::Hwnd view, void* stringA, void* stringB, void* pageA,
                                 void* pageB, NetGrpData* grpA, NetGrpData* grpB, int32_t radius, int* status) {
  if (!ctx || !stringA || !stringB) return 0;
  CEditChangedStrings changed;
  int result = 0;
  for (int32_t c = 1; c + 1 < StringUsedPoints(stringA); ++c) {
    Corner a, b;
    if (!StringCorner(ctx, stringA, pageA, grpA, c, &a) || !StringCorner(ctx, stringB, pageB, grpB, c, &b)) continue;
    if (!Parallel(a.first, a.at, b.first, b.at) || !Parallel(a.at, a.second, b.at, b.second)) continue;
    if (FilletPair(ctx, view, a, b, radius, status, changed)) result = 1;
  }
  changed.Report();
  return result;
}
