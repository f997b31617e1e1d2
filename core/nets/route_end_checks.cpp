// Route-end tests (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Per-level tables hold levels 0..1000: levels in use beyond 1000 have
//     no entry and so no pad there.
// (2) A fillet corner at a string's first point has no point before it and
//     cannot be turned into its arc: it is not tested.
#include "core/nets/route_end_checks.h"

#include <algorithm>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/corner.h"
#include "core/base/records/sig_point.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sel_data_net.h"
#include "core/nets/string_record_walk_internal.h"
#include "core/select/sel_getters.h"
#include "core/tables/aperture_table.h"
#include "core/tables/aperture_table_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/via_level_apertures.h"

namespace {

constexpr uint32_t kThermalClass = 2;

bool At(FmtXY p, int32_t x, int32_t y) { return IsEqualPoint(p.x, p.y, x, y) != 0; }

// fn(string) for every live string of every net group of the number until fn
// returns true; true then.
template <typename Fn>
bool ForEachLiveString(DDMContext* ctx, int32_t net, Fn fn) {
  return ForEachNetString(ctx, [&](const NetGrpData& grp, SigStringData* s) {
    return grp.netNo == net && !(s->status & kSigStsDeleted) && fn(s);
  });
}

bool StringEndsAt(DDMContext* ctx, const SigStringData* s, int32_t x, int32_t y) {
  const int32_t n = StringUsedPoints(s);
  for (int32_t i = 0; i + 1 < n; ++i) {
    const SigPoint* p = SigStringPoint(s, i);
    const SigPoint* next = SigStringPoint(s, i + 1);
    if (SigPointIsStraight(p->kind)) {
      if (At({p->x, p->y}, x, y) || At(SIG_GetNextPoint(ctx, s, i), x, y)) return true;
    } else if (p->kind == kSigPointFillet && i > 0) {  // note 2
      const SigPoint* prev = SigStringPoint(s, i - 1);
      FmtXY centre{}, t1{}, t2{};
      int side = 0;
      if (!calc_Fillet(p->x, p->y, prev->x, prev->y, next->x, next->y, p->value, &centre, &t1, &t2, &side, nullptr))
        continue;
      if (At(t1, x, y) || At(t2, x, y) || At({next->x, next->y}, x, y)) return true;
    }
  }
  return false;
}

// The via has a pad on the level that is no thermal (note 1).
bool NonThermalPad(DataPH* sizes, const int32_t* table, int32_t level) {
  if (level >= kAptNoTblEntries || table[level] <= 0) return false;
  const TszTblRec* row = sizes ? TSZ_FindTszTblRec(sizes, table[level]) : nullptr;
  return !row || TSZ_Get_Classification(row) != kThermalClass;
}

}  // namespace

int DDM_SigLineSamePointCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level) {
  if (!ctx) return 0;
  return ForEachLiveString(ctx, net, [&](SigStringData* s) { return s->level == level && StringEndsAt(ctx, s, x, y); })
             ? 1
             : 0;
}

int DDM_SigLineExistCheck_InVia(DDMContext* ctx, const SelectObj* sel) {
  if (!ctx || !sel) return 0;
  const int32_t net = DDM_Get_SelDataNetNo(ctx, sel, 0, 0);
  const FmtXY centre = DDM_GetSelViaPoint(ctx, sel, 0, 0);
  int32_t table[kAptNoTblEntries] = {};
  DDM_Get_AptNoTbl(ctx, 0, DDM_GetSelViaViano(ctx, sel, 0, 0), table);
  DataPH* levels = DDM_Open_LevelTable(ctx);
  DataPH* sizes = DDM_Open_APSizeTable(ctx);
  const int32_t used = levels ? std::min(TLV_Get_Level_UseNum(levels), kAptNoTblEntries - 1) : 0;
  int counted = 0;
  for (int32_t level = 1; level <= used; ++level) {
    if (!NonThermalPad(sizes, table, level)) continue;
    if (DDM_SigLineSamePointCheck(ctx, net, centre.x, centre.y, int16_t(level)) && ++counted == 2) return 2;
  }
  return counted;
}

int DDM_SigPlace_ChamferCheck(DDMContext* ctx, const void* newString, int32_t net) {
  if (!ctx || !newString) return 1;
  const auto* fresh = static_cast<const SigStringData*>(newString);
  const int32_t freshPoints = StringUsedPoints(fresh);
  ForEachLiveString(ctx, net, [&](SigStringData* s) {
    if (s == fresh || s->level != fresh->level) return false;
    for (int32_t m = 0, n = StringUsedPoints(s); m < n; ++m) {
      SigPoint* p = SigStringPoint(s, m);
      if (!SigPointIsStraight(p->kind)) continue;
      for (int32_t k = 0; k < freshPoints; ++k) {
        const SigPoint* q = SigStringPoint(fresh, k);
        if (!At({p->x, p->y}, q->x, q->y)) continue;
        p->marks &= uint16_t(~kSigPtMarkJoin);
        if (m > 0) SigStringPoint(s, m - 1)->marks &= uint16_t(~kSigPtMarkJoin);
      }
    }
    return false;
  });
  return 1;
}
