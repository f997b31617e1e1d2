// NOTES ON THE DESIGN
// (1) The catch clears the mark of every via it reaches, so it cannot skip
//     pages by area: what it saves is the second walk. Both walks go through
//     the root's net list, each group's page list and each via page up to
//     its count or the first slot of another kind; the catch passes over
//     held nets and net 0, the listing does not (a mark left there from
//     before is listed, as the listing of every via lists it).
// (2) Pages are bounded by the bytes they hold, as every net walk is: pages
//     come from design files too.
#include "editor/planes/silk_cut_sig_via_catch.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "core/db/store/page_store.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/tables/aperture_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr int kRootNetList = 1;
constexpr uint32_t kViaErased = 0x2;

int64_t DataBytes(const void* page) { return int64_t{DAM_GetPageHeader(page)->pageSize} - int64_t{kDataPHBytes}; }

// fn(group, via) for every via slot of every net group's via pages, up to a
// page's count or its first record of another kind.
template <typename Fn>
void ForEachViaSlot(DDMContext* ctx, Fn fn) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  for (int32_t n = 0; root && n < root->lists[kRootNetList].count; ++n) {
    auto* grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, kRootNetList, n)));
    if (!grp || DAM_GetPageCode(grp) != kPageCodeNetGroup) continue;
    if (DataBytes(grp) < int64_t{kNetGrpListOffset}) continue;
    const int64_t held = (DataBytes(grp) - int64_t{kNetGrpListOffset}) / 4;
    const int64_t pages = std::min<int64_t>({grp->count, std::max(grp->capacity, 0), held});
    for (int64_t p = 0; p < pages; ++p) {
      DAMPageNo no;
      std::memcpy(&no, reinterpret_cast<const char*>(grp) + kNetGrpListOffset + p * 4, sizeof no);
      void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
      if (!page || DAM_GetPageCode(page) != kPageCodeSigVia) continue;
      const int64_t bytes = DataBytes(page);
      for (int64_t r = 0, count = DAM_GetCount(ctx->dam, page); r < count; ++r) {
        const int64_t at = kSigPageFirstRecord + int64_t{kSigViaBytes} * r;
        if (at + kSigViaBytes > bytes) break;
        auto* via = reinterpret_cast<SigVia*>(static_cast<char*>(page) + at);
        if (via->kind != kSigKindVia) break;
        fn(*grp, *via);
      }
    }
  }
}

// The half sizes of a via row's pads on the via display levels, each row
// looked up once per catch.
class DisplayPads {
 public:
  explicit DisplayPads(DDMContext* ctx) : vias_(DDM_Open_ViaTable(ctx)), sizes_(DDM_Open_APSizeTable(ctx)) {}

  // One of the pads overlaps the box by at least one unit each way.
  bool Overlap(const SigVia& v, const MinMaxRect& b) {
    if (v.viaNo != lastNo_ || !last_) {
      last_ = &rows_.try_emplace(v.viaNo, Halves(v.viaNo)).first->second;
      lastNo_ = v.viaNo;
    }
    for (const auto& [hx, hy] : *last_)
      if (std::min<int64_t>(b.maxx, v.x + hx) - std::max<int64_t>(b.minx, v.x - hx) >= 1 &&
          std::min<int64_t>(b.maxy, v.y + hy) - std::max<int64_t>(b.miny, v.y - hy) >= 1)
        return true;
    return false;
  }

 private:
  using List = std::vector<std::pair<int64_t, int64_t>>;

  List Halves(int32_t viaNo) const {
    List out;
    const QNViaTblRec* row = vias_ && sizes_ ? TVT_Get_QNViaTblRec(vias_, viaNo) : nullptr;
    for (int32_t slot = 0; row && slot < kViaDispSlots; ++slot) {
      const int16_t level = TVT_Get_QNVia_DspLevel(vias_, slot);
      const int32_t apt = level > 0 ? TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias_), row, level) : 0;
      const TszTblRec* a = apt > 0 ? TSZ_Get_TszTblRec(sizes_, apt) : nullptr;
      const FmtXY s = a ? TSZ_Get_OutWidthXY(a) : FmtXY{0, 0};
      if (s.x > 0) out.push_back({s.x / 2, (s.y > 0 ? s.y : s.x) / 2});
    }
    return out;
  }

  void* vias_;
  DataPH* sizes_;
  std::unordered_map<int32_t, List> rows_;
  const List* last_ = nullptr;
  int32_t lastNo_ = 0;
};

}  // namespace

int32_t SilkCut_SigViaBoxCatch(DDMContext* ctx, const MinMaxRect& box, uint32_t mark, std::vector<DDMLRec>* marked) {
  if (marked) marked->clear();
  if (!ctx) return 0;
  DisplayPads pads(ctx);
  int32_t caught = 0;
  ForEachViaSlot(ctx, [&](const NetGrpData& grp, SigVia& v) {
    if (v.status & kSigStsDeleted) return;
    if (!(grp.status & kNetGrpHeld) && grp.netNo != 0) {
      v.status &= ~mark;
      v.reserved20 = 0;
      if (!(v.status & kViaErased) && pads.Overlap(v, box)) {
        v.status |= mark;
        ++caught;
      }
    }
    if (!marked || !(v.status & mark)) return;
    DDMLBlock<1> one;
    DDM_SigViaToDDMV_Rec(ctx, &v, &one);
    DDMLRec& rec = marked->emplace_back(one.recs[0]);
    rec.fig.phNet = v.physNet;
    rec.fig.lgNet = grp.netNo;
    rec.source = &v;
  });
  return caught;
}
