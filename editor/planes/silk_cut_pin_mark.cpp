// NOTES ON THE DESIGN
// (1) The search series of PdpPinBoxMark starts after the environment's pin
//     search position, goes round once and leaves the position on its last
//     hit (none: cleared). Marks are a set, so the walk here goes in page
//     order and only works out that last hit: the last one before the start,
//     else the last one of all.
// (2) A pin's pads on any level come from the apertures of its via row, so
//     a pin whose centre lies farther from the box than the row's largest
//     aperture cannot meet it; every other pin gets the search's own test.
// (3) The same walk takes the mask off every pin first (PdpPinClearStatus).
// (4) The highlight of the listed pins reports and paints as the walks over
//     the pins holding the mask do: pages oldest first, all bits set and
//     reported before any pin is painted.
#include "editor/planes/silk_cut_pin_mark.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "core/concurrent/member_client.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store.h"
#include "core/display/paint.h"
#include "core/nets/pin_hit.h"
#include "core/tables/aperture_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_element_edit.h"
#include "editor/figure/pin_marked.h"
#include "editor/figure/pin_search.h"

namespace {

constexpr uint32_t kSkipped = kFigDeleted | kFigInUse | kFigHeld;

bool AnyViaLayerReal(DDMContext* ctx) {
  void* vias = TVT_Of(ctx);
  ViaLayerRec* rows = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  for (int32_t row = 1; rows && row < kViaLayerRows; ++row)
    if (const ViaLayerRec* r = TVT_GetViaLayerRec(rows, row); r && r->layer > 0) return true;
  return false;
}

// The largest full aperture size of each via row over all its via layers,
// from the design's tables and the context's (the pad tests read both).
class RowReach {
 public:
  explicit RowReach(DDMContext* ctx)
      : tables_{{TVT_Of(ctx), TSZ_Of(ctx)}, {DDM_Open_ViaTable(ctx), DDM_Open_APSizeTable(ctx)}} {}

  int32_t Of(int32_t viaNo) {
    auto [it, fresh] = reach_.try_emplace(viaNo, 0);
    if (fresh)
      for (const auto& [vias, sizes] : tables_) {
        const QNViaTblRec* row = vias && sizes ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
        for (int32_t i = 0; row && i < kViaLayerRows; ++i) {
          const int32_t apt = TVT_Get_AptNo(row, i);
          const TszTblRec* a = apt > 0 ? TSZ_Get_TszTblRec(sizes, apt) : nullptr;
          if (!a) continue;
          const FmtXY s = TSZ_Get_OutWidthXY(a);
          it->second = std::max({it->second, std::abs(s.x), std::abs(s.y)});
        }
      }
    return it->second;
  }

 private:
  struct Tables {
    void* vias;
    DataPH* sizes;
  };
  Tables tables_[2];
  std::unordered_map<int32_t, int32_t> reach_;
};

struct PinAt {
  int ordinal = -1;  // of the page in walk order
  int32_t index = 0;
  DAMPageNo page = 0;
  int16_t serial = 0;
  bool operator<(const PinAt& o) const { return ordinal != o.ordinal ? ordinal < o.ordinal : index < o.index; }
};

}  // namespace

int32_t SilkCut_PinBoxMark(DDMContext* ctx, const MinMaxRect& box, uint32_t mask, std::vector<SilkCutPinAt>* marked) {
  EnvironTable* env = ENV_Of(ctx ? ctx : DDM_SessionContext());
  EnvSearchCursor* cursor = env ? ENV_GetPdppinSearchPointer(env) : nullptr;
  if (!cursor) {  // the search keeps its own position then
    const int32_t n = PdpPinBoxMark(ctx, 1, box, mask);
    if (marked) {
      marked->clear();
      by_flag::ForEach<PinKind>(mask, by_flag::Match::Any, [&](DataPH* p, int16_t, QNFigRec& r) {
        marked->push_back({dam_GetPageNo(p), int32_t(&r - static_cast<QNFigRec*>(DAM_GetPageData(p)))});
      });
    }
    return n;
  }
  const FmtXY corners[4] = {{box.minx, box.miny}, {box.maxx, box.miny}, {box.maxx, box.maxy}, {box.minx, box.maxy}};
  const bool land = AnyViaLayerReal(ctx);
  RowReach reach(ctx);
  PinAt start{0, 0, 0, 0}, lastBefore, last;
  std::vector<PinAt> hits;
  bool startFound = false;
  int32_t n = 0;
  int ordinal = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindPartPins, 0, 0); p; p = dam_NextPage(p, kKindPartPins, 0, 0), ++ordinal) {
    if (!startFound && cursor->page != 0 && p->pageNo == cursor->page) {
      start = PinAt{ordinal, cursor->index + 1, 0, 0};
      startFound = true;
    }
    auto* pins = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0, count = FigPageRecordCount(p, sizeof(QNFigRec)); i < count; ++i) {
      QNFigRec& pin = pins[i];
      pin.status &= ~mask;
      if (pin.status & kSkipped) continue;
      const int64_t r = reach.Of(pin.tableNo), x = pin.p.pos.x, y = pin.p.pos.y;
      if (x + r < box.minx || x - r > box.maxx || y + r < box.miny || y - r > box.maxy) continue;
      bool hit = pDP_PinInBox(0, 4, corners, &pin) != 0;
      if (!hit && land) {
        FmtXY lo, hi;
        PdvPadBox(ctx, pin, &lo, &hi);
        hit = lo.x < box.maxx && box.minx < hi.x && lo.y < box.maxy && box.miny < hi.y;
      }
      if (!hit) continue;
      pin.status |= mask;
      ++n;
      const PinAt at{ordinal, i, p->pageNo, dam_GetPageNo(p)};
      if (marked) hits.push_back(at);
      // Before the start while the start's page is still ahead.
      if (!startFound || at < start) lastBefore = at;
      last = at;
    }
  }
  if (!startFound) lastBefore = PinAt{};  // the series started at the first pin
  const PinAt& end = lastBefore.ordinal >= 0 ? lastBefore : last;
  *cursor = end.ordinal >= 0 ? EnvSearchCursor{end.page, end.index} : EnvSearchCursor{};
  if (marked) {
    marked->clear();
    // Walked newest page first: the pages' runs go the other way round.
    std::stable_sort(hits.begin(), hits.end(), [](const PinAt& a, const PinAt& b) { return a.ordinal > b.ordinal; });
    for (const PinAt& h : hits) marked->push_back({h.serial, h.index});
  }
  return n;
}

void SilkCut_PinShowMarked(DDMContext* ctx, plat::Hwnd view, const std::vector<SilkCutPinAt>& pins, uint32_t mask,
                           int on) {
  by_flag::SetSelectListed<PinKind>(pins, mask, on, on);
  for (const SilkCutPinAt& at : pins) {
    DataPH* p = dam_GetDataInPage(kKindPartPins, at.serial);
    if (!p || at.index >= dam_Get_cnt_of_DataPH(p)) continue;
    QNFigRec& r = static_cast<QNFigRec*>(DAM_GetPageData(p))[at.index];
    if (r.status & mask) DDM_PaintFigData(ctx, view, nullptr, p, &r, nullptr, 1);
  }
}
