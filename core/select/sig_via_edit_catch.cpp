/*
 * Picks signal vias for editing, either by marking those whose pads overlap a box or by listing
 * those under a point. Both catches run over ForLiveVias, which leaves out deleted vias and net 0,
 * and each then skips erased vias itself. The box catch measures pads through PadHalves, which
 * keeps the sizes per via row for the length of one call; the point catch leaves the pad test to
 * the display-level check and builds a list the caller must free.
 */
#include "core/select/sig_via_edit_catch.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/nets/sig_via.h"
#include "core/select/net_scan_internal.h"
#include "core/select/select_obj.h"
#include "core/select/via_catch.h"
#include "core/tables/aperture_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr int32_t kViaDisplaySlots = 6;
constexpr int32_t kMaxPointHits = 200;
constexpr uint32_t kViaErased = 0x2;

// Every live via of the numbered nets.
template <typename Fn>
void ForLiveVias(DDMContext* ctx, Fn fn) {
  ForNetRecords(ctx, 0, true, kPageCodeSigVia, [&](const ScanRecord& r) {
    auto* v = static_cast<SigVia*>(r.record);
    // A skipped record answers false, as the callbacks do to go on to the next via.
    if (r.grp->netNo != 0 && !(v->status & kSigStsDeleted)) return fn(r, *v);
    return false;
  });
}

// The half sizes of a via row's pads on the via display levels, looked up
// once per row for a whole box catch (the tables do not change during it).
class PadHalves {
 public:
  explicit PadHalves(DDMContext* ctx) : vias_(DDM_Open_ViaTable(ctx)), apertures_(DDM_Open_APSizeTable(ctx)) {}

  // Whether one of the via's pads overlaps the box by at least one unit each way.
  bool Overlaps(const SigVia& v, int32_t left, int32_t bottom, int32_t right, int32_t top) {
    for (const auto& [hx, hy] : Of(v.viaNo)) {
      // The overlap is the nearer right edge less the farther left edge: a via at 100 with half
      // width 20 against a box from 110 to 200 gives 120 - 110 = 10. A box starting at 120 only
      // touches, gives 0 and does not count. The sums are 64-bit, so coordinates near the int32
      // limits cannot overflow.
      const int64_t w = std::min<int64_t>(right, v.x + hx) - std::max<int64_t>(left, v.x - hx);
      const int64_t h = std::min<int64_t>(top, v.y + hy) - std::max<int64_t>(bottom, v.y - hy);
      if (w >= 1 && h >= 1) return true;
    }
    return false;
  }

 private:
  using Halves = std::vector<std::pair<int64_t, int64_t>>;

  const Halves& Of(int32_t viaNo) {
    auto [it, fresh] = rows_.try_emplace(viaNo);
    // A row without usable pads is stored as an empty list, so it too is looked up only once.
    if (fresh) it->second = Look(viaNo);
    return it->second;
  }

  Halves Look(int32_t viaNo) const {
    Halves out;
    const QNViaTblRec* row = vias_ ? TVT_Get_QNViaTblRec(vias_, viaNo) : nullptr;
    if (!row || !apertures_) return out;
    for (int32_t slot = 0; slot < kViaDisplaySlots; ++slot) {
      const int16_t level = TVT_Get_QNVia_DspLevel(vias_, slot);
      if (level <= 0) continue;
      const int32_t aperture = TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias_), row, level);
      const TszTblRec* ap = aperture > 0 ? TSZ_Get_TszTblRec(apertures_, aperture) : nullptr;
      if (!ap) continue;
      const FmtXY size = TSZ_Get_OutWidthXY(ap);
      if (size.x <= 0) continue;
      // A height of 0 or less means the width serves both ways: 50 by 0 gives halves 25 and 25.
      out.push_back({size.x / 2, (size.y > 0 ? size.y : size.x) / 2});
    }
    return out;
  }

  void* vias_;
  DataPH* apertures_;
  std::unordered_map<int32_t, Halves> rows_;
};

}  // namespace

int32_t DDM_SigVia_BoxCatch(DDMContext* ctx, plat::Hwnd, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                            uint32_t mark) {
  if (!ctx) return 0;
  const int32_t left = std::min(x1, x2), right = std::max(x1, x2), bottom = std::min(y1, y2), top = std::max(y1, y2);
  PadHalves pads(ctx);
  int32_t count = 0;
  // Each via's old marks go before its own test: the tests do not read the marks.
  ForLiveVias(ctx, [&](const ScanRecord&, SigVia& v) {
    // Clearing comes before the erase test, so an erased via loses its old marks as well.
    v.status &= ~mark;
    v.reserved20 = 0;
    if (!(v.status & kViaErased) && pads.Overlaps(v, left, bottom, right, top)) {
      v.status |= mark;
      ++count;
    }
    return false;
  });
  return count;
}

SelectObj* DDM_EdtChnSigVia_Catch(DDMContext* ctx, int32_t x, int32_t y) {
  if (!ctx) return nullptr;
  SelectObj* list = nullptr;
  int32_t hits = 0;
  bool full = false;
  ForLiveVias(ctx, [&](const ScanRecord& r, SigVia& v) {
    if ((v.status & kViaErased) || !DDM_SigViaDispLevelPadCheck(ctx, &v, x, y, 0)) return false;
    // The 200th hit is still listed; the 201st sets full and the partial list is thrown away
    // below.
    if (++hits > kMaxPointHits) {
      full = true;
      return true;
    }
    SelectObj* grown = DDM_SelectObj_AddData(ctx, list, 0, int32_t(DAM_GetPageNo(ctx->dam, r.page)), r.index, 0, 0, 0,
                                             int32_t(r.grpPageNo), 0, 0, 0, 0);
    // A refused append returns null but leaves the old list valid, so the pointer is replaced only
    // on success.
    if (grown) list = grown;
    return false;
  });
  if (full && list) {
    DDM_SelectObjFree(ctx, list);
    return nullptr;
  }
  return list;
}
