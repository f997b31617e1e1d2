// Design-wide via renumbering (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Renumbering by old number: the rule is an outer loop over the old
//     generated numbers n (1024 to the highest row, read once at the start)
//     and an inner walk over the design; within one n the first record met
//     is recomputed and the later ones take its result. Walking the design
//     once per number is quadratic, so the records are gathered once, in
//     walk order, into one bucket per number. A record that receives a
//     number above the current one joins that number's bucket and is met
//     again when the loop gets there, in walk order, exactly as the walk
//     would meet it; a number below the current one is never met again.
// (2) Only the via table grows while the walks run; the signal-via and pin
//     figure pages keep their places, so the gathered record addresses stay
//     valid. Via rows are always read again by number.
// (3) Every walk over pages from a file is bounded by the pages' bytes and
//     by the store's page count.
// (4) A number whose vias cannot be renumbered (a row the user set in the
//     generated range has no defined via) leaves those vias as they are and
//     makes the result 0; it never stops the numbers after it, nor the pins:
//     one such row early in the table would otherwise keep every other via
//     and pin on a stale row.
#include "core/tables/via_renumber.h"

#include <algorithm>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/pages/text_checks.h"
#include "core/db/store/page_lists.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_place.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_number_engine_internal.h"
#include "core/tables/via_record_walk_internal.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table_internal.h"
#include "platform/cursor.h"

namespace {

constexpr int kKindPinFigures = kKindPartPins;

struct ViaRef {
  SigVia* via;
  int32_t netNo;
};

// The live signal vias of the design in walk order: nets of the root's list,
// their via pages, the records of each page.
std::vector<ViaRef> LiveVias(DDMContext* ctx) {
  std::vector<ViaRef> out;
  TBL_ForEachLiveSigVia(ctx, [&](SigVia* via, int32_t netNo) { out.push_back(ViaRef{via, netNo}); });
  return out;
}

struct PinRef {
  QNFigRec* pin;
  int32_t page;  // position of its page in the walk
};

// The live pin figures in walk order: the pages of the pin-figure kind, newest
// first, then their records.
std::vector<PinRef> LivePins() {
  std::vector<PinRef> out;
  uint32_t steps = DAM_PageBound(DAM_GetStoreHandle());
  int32_t pageNo = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindPinFigures, 0, 0); p && steps--;
       p = dam_NextPage(p, kKindPinFigures, 0, 0), ++pageNo) {
    if (p->pageSize < kDataPHBytes) continue;
    int32_t room = int32_t((p->pageSize - kDataPHBytes) / sizeof(QNFigRec));
    int32_t n = std::clamp(p->cnt, 0, room);
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(p));
    for (int32_t i = 0; i < n; ++i)
      if (!FigIsDeleted(recs[i])) out.push_back(PinRef{&recs[i], pageNo});
  }
  return out;
}

// Buckets of record positions by generated number, for the outer loop over
// old numbers 1024..last.
class NumberBuckets {
 public:
  explicit NumberBuckets(int32_t last) : last_(last), buckets_(size_t(std::max(0, last - kViaFirstGenerated + 1))) {}
  void Put(int32_t number, int32_t position) {
    if (number >= kViaFirstGenerated && number <= last_) buckets_[size_t(number - kViaFirstGenerated)].push_back(position);
  }
  // The positions holding n, in walk order.
  std::vector<int32_t>& Take(int32_t n) {
    std::vector<int32_t>& b = buckets_[size_t(n - kViaFirstGenerated)];
    std::sort(b.begin(), b.end());
    return b;
  }
  // A record of number n now holds m: a higher number meets it again.
  void Moved(int32_t n, int32_t m, int32_t position) {
    if (m > n) Put(m, position);
  }

 private:
  int32_t last_;
  std::vector<std::vector<int32_t>> buckets_;
};

int32_t LastGenerated(DDMContext* ctx) {
  void* t = DDM_Open_ViaTable(ctx);
  return t ? VT_Last(t) : 0;
}

// The rats-level word of a via layer: the fixed connected pad of the first
// usable land aperture (aperture 0 when there is none).
uint32_t RatsWord(DDMContext* ctx) {
  int32_t a = DDM_Tsz_Use1stIdx2(ctx);
  return TVT_MakeAptNo(1, 2, a < 1 ? 0 : uint32_t(a));
}

}  // namespace

int DDM_SigViaUpdate2(DDMContext* ctx) {
  int32_t last = LastGenerated(ctx);
  if (last < kViaFirstGenerated) return 1;
  std::vector<ViaRef> vias = LiveVias(ctx);
  NumberBuckets buckets(last);
  for (int32_t i = 0; i < int32_t(vias.size()); ++i) buckets.Put(vias[size_t(i)].via->viaNo, i);
  int result = 1;
  for (int32_t n = kViaFirstGenerated; n <= last; ++n) {
    std::vector<int32_t> held = std::move(buckets.Take(n));
    if (held.empty()) continue;
    const ViaRef& first = vias[size_t(held[0])];
    int32_t d = VN_RowOrEmpty(ctx, n).defViaNo;
    // A row without a defined via (one the user set) or a via that cannot be
    // recomputed keeps its vias as they are (note 4).
    if (d < 1 || DDM_SetViaNewViaNo(ctx, first.netNo, first.via, d, n, 0, 1, 0) < 1) {
      result = 0;
      continue;
    }
    int32_t m = first.via->viaNo;
    for (int32_t pos : held) {
      vias[size_t(pos)].via->viaNo = m;
      buckets.Moved(n, m, pos);
    }
  }
  return result;
}

int DDM_PinUpdate(DDMContext* ctx) {
  int32_t last = LastGenerated(ctx);
  if (last < kViaFirstGenerated) return 1;
  std::vector<PinRef> pins = LivePins();
  NumberBuckets buckets(last);
  for (int32_t i = 0; i < int32_t(pins.size()); ++i) buckets.Put(pins[size_t(i)].pin->tableNo, i);
  int result = 1;
  for (int32_t n = kViaFirstGenerated; n <= last; ++n) {
    std::vector<int32_t> held = std::move(buckets.Take(n));
    bool have = false;
    int32_t m = n;
    int32_t skipPage = -1;
    for (int32_t pos : held) {
      const PinRef& ref = pins[size_t(pos)];
      if (ref.page == skipPage) continue;
      if (!have) {
        int32_t d = VN_RowOrEmpty(ctx, n).defViaNo;
        int r = DDM_SetPinNewViaNo(ctx, ref.pin->lgNet, ref.pin, d, n, 0, 1, 1);
        if (r == 0) {
          skipPage = ref.page;
          result = 0;
          continue;
        }
        have = true;
        m = r < 0 ? n : ref.pin->tableNo;
      }
      ref.pin->tableNo = m;
      buckets.Moved(n, m, pos);
    }
  }
  return result;
}

int DDM_DefViaUpdate_ViaTblUpdate(DDMContext* ctx) {
  plat::WaitCursor wait;
  const int vias = DDM_SigViaUpdate2(ctx);
  const int pins = DDM_PinUpdate(ctx);
  DDM_UpdateAllSymPinPnt_QnPin(ctx);
  return vias == 0 || pins == 0 ? 0 : 1;
}

int DDM_TDV_FlashUpdate_Hole(DDMContext* ctx) {
  int32_t last = LastGenerated(ctx);
  void* defVias = DDM_Open_DefViaTable(ctx);
  if (last < kViaFirstGenerated || !defVias) return 1;
  uint32_t rats = RatsWord(ctx);
  for (int32_t n = kViaFirstGenerated; n <= last; ++n) {
    void* t = DDM_Open_ViaTable(ctx);
    QNViaTblRec* row = TVT_Get_QNViaTblRec(t, n);
    if (!row || row->setMode != kViaSetGenerated || row->drlNo <= 0) continue;
    const DefViaTblRec* def = TDV_Get_DefViaTblRec(defVias, row->defViaNo);
    if (row->defViaNo < 1 || def->number != row->defViaNo) continue;
    const HoleTblRec* hole = THL_Get_HoleTblRec(ctx, row->drlNo);
    if (!hole) return 0;
    int32_t from = hole->fromLayer, to = hole->toLayer;
    ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(t);
    for (int32_t k = 1; k < kViaLayerRows; ++k) {
      ViaLayerRec& vl = layers[k];
      uint32_t& w = row->apt[k];
      int e = vl.defViaLevel;
      if (vl.number == 0 || vl.layer < 1 || e < 1) {
        w = 0;
      } else if ((vl.levelCode & 0xF) == 14) {
        w = rats;
      } else if (from >= 1 && to >= 1 && (vl.layer < from || vl.layer > to)) {
        w = 0;
      } else if (ViaAptKind(w) == 0) {
        bool clear = TVT_GetPosiNega(ctx, &vl) != 0 && Moji_DispStrCheck(TDV_Get_DefViaLevName(defVias, e)) != 0;
        w = clear ? TVT_MakeAptNo(0, 3, uint32_t(TDV_GetAptNo(def, e, 2)))
                  : TVT_MakeAptNo(0, 1, uint32_t(TDV_GetAptNo(def, e, 0)));
      }
    }
  }
  return 1;
}

int DDM_SpIn_PinUpdate(DDMContext* ctx) {
  std::vector<PinRef> pins = LivePins();
  int result = 1;
  for (size_t i = 0; i < pins.size(); ++i) {
    QNFigRec* pin = pins[i].pin;
    int32_t before = pin->tableNo;
    int r = DDM_SetPinNewViaNo(ctx, pin->lgNet, pin, VN_RowOrEmpty(ctx, before).defViaNo, 0, 0, 1, 1);
    if (pin->tableNo != before) {
      // The other designers' copies hold the pin's old via number otherwise.
      QNFigRec sent = *pin;
      sent.status = 0;
      TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodePinFigure, 0, 0, pin->elementNo, 0, 0, 0, sizeof sent,
                      &sent);
    }
    if (r == 0) {
      while (i + 1 < pins.size() && pins[i + 1].page == pins[i].page) ++i;
      result = 0;
    } else if (r == 2) {
      result = 2;
    }
  }
  return result;
}

namespace {

// Recomputes the live signal vias for which d(via) gives a defined via.
template <typename DefViaOf>
int ConvertVias(DDMContext* ctx, DefViaOf defViaOf) {
  int result = 1;
  for (const ViaRef& ref : LiveVias(ctx)) {
    int32_t d = defViaOf(VN_RowOrEmpty(ctx, ref.via->viaNo), ref.via->viaNo);
    if (d != 0 && dRC_SetViaNewViaNo(ctx, ref.netNo, ref.via, d, 0, 0, 1, 0) == 2) result = 2;
  }
  return result;
}

}  // namespace

int DDM_SpIn_SigViaUpdate(DDMContext* ctx) {
  return ConvertVias(ctx, [](const QNViaTblRec& row, int32_t) { return row.defViaNo; });
}

int DDM_SpIn_SigViaUpdate3(DDMContext* ctx) {
  return ConvertVias(ctx, [](const QNViaTblRec& row, int32_t viaNo) {
    return viaNo < kViaFirstGenerated ? row.convTarget : 0;
  });
}
