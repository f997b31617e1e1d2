// Pins and vias exactly at a routing point (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The reports are those of via_no_reports_internal.h; the pin's element
//     word is the high half of its old via number.
// (2) A pin or via whose via row is missing is passed over: its set mode,
//     and so whether it may be changed at all, is unknown.
#include "core/nets/point_via_numbers.h"

#include "core/base/geometry/coordinates.h"
#include "core/base/res/string_table.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/point_pin_via_checks.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/nets/via_no_reports_internal.h"
#include "core/select/select_strings.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"
#include "platform/msgbox.h"

namespace {

constexpr int32_t kGeneratedRows = 1024;
constexpr uint16_t kSetModeNeverUpdated = 4;
constexpr uint16_t kSetModeAnyNet = 3;
constexpr uint32_t kViaSkipMark = 0x4;
constexpr int32_t kNoNet = -1;

bool At(int32_t px, int32_t py, int32_t x, int32_t y) { return IsEqualPoint(px, py, x, y) != 0; }

const QNViaTblRec* RowOf(DDMContext* ctx, int32_t viaNo) {
  void* vias = DDM_Open_ViaTable(ctx);
  return vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
}

uint16_t SetModeHigh(const QNViaTblRec* row) { return uint16_t(TVT_Get_SetMode(row) >> 8); }

bool LevelHasViaLayer(DDMContext* ctx, int16_t level) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  return levels && TLV_GetViaLayerIdx(levels, level) > 0;
}

bool PinPresent(const QNFigRec& pin) { return !(pin.status & kFigDeleted) || (pin.status & kFigHeldByOther); }

// Calls fn(pin, page, index) for every present pin figure record at the
// point, over every placed part in list order, until fn returns true.
template <typename Fn>
bool ForEachPinAt(DDMContext* ctx, int32_t x, int32_t y, Fn fn) {
  bool stop = false;
  for (int32_t k = 0, n = SymPartCount(ctx); k < n && !stop; ++k) {
    SymPlace* part = SymPartAt(ctx, k);
    if (!part) continue;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      for (int32_t i = 0, m = PinRecCount(ctx, page); !stop && i < m; ++i) {
        auto* pin = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, i));
        if (pin && PinPresent(*pin) && At(pin->p.pos.x, pin->p.pos.y, x, y)) stop = fn(*pin, page, i);
      }
    });
  }
  return stop;
}

// Calls fn(via, group) for every signal via at the point not deleted, over
// every net group in list order, until fn returns true.
template <typename Fn>
bool ForEachViaAt(DDMContext* ctx, int32_t x, int32_t y, Fn fn) {
  for (int32_t g = 0, n = NetListCount(ctx); g < n; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp) continue;
    for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
      void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia);
      for (int32_t r = 0, m = page ? SigPageCount(ctx, page) : 0; r < m; ++r) {
        auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
        if (!via || via->kind != kSigKindVia) break;
        if (!(via->status & kSigStsDeleted) && At(via->x, via->y, x, y) && fn(*via, *grp)) return true;
      }
    }
  }
  return false;
}

void NoFlashMessage(DDMContext* ctx, unsigned icon) {
  plat::MessageBox(DDM_GetOwnerWnd(ctx), QNT_LoadString(kIdsDefViaNoFlash), QNT_LoadString(kIdsSelWarningCaption),
                   plat::MB_OK | icon);
}

// Derives the generated row of a pin of the net again and reports it (note
// 1); false when the derivation or the part's pin page failed.
bool RenumberPin(DDMContext* ctx, int32_t net, int16_t level, QNFigRec& pin, void* page, int32_t index) {
  const int32_t old = pin.tableNo;
  const int32_t high = int32_t(uint32_t(old) >> 16);
  if (DDM_SetPinNewViaNo(ctx, pin.lgNet, &pin, high, old, level, 1, 0) < 1) {
    NoFlashMessage(ctx, plat::MB_ICONINFORMATION);
    return false;
  }
  if (!KeepPartPinViaNo(ctx, page, index, pin.tableNo)) return false;
  ReportPinViaNo(net, high, level, 0, pin, old, pin.p.pos.x, pin.p.pos.y);  // note 1
  return true;
}

}  // namespace

int DDM_SigPlace_PinViaNoUpdate(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level,
                                int32_t* pinElement) {
  if (!ctx) return 0;
  const bool viaLayer = LevelHasViaLayer(ctx, level);
  int result = 0;
  ForEachPinAt(ctx, x, y, [&](QNFigRec& pin, void* page, int32_t index) {
    const QNViaTblRec* row = RowOf(ctx, pin.tableNo);
    if (!row || SetModeHigh(row) == kSetModeNeverUpdated) return false;  // note 2
    const bool anyNetRow = SetModeHigh(row) == kSetModeAnyNet;
    if (pin.lgNet == net && pin.tableNo >= kGeneratedRows) {
      if (!RenumberPin(ctx, net, level, pin, page, index)) return true;  // result stays 0
      if (pinElement) *pinElement = pin.elementNo;
      row = RowOf(ctx, pin.tableNo);
    }
    if (!viaLayer || (pin.lgNet == kNoNet && anyNetRow && !DDM_ViaRowPadOnLevel(ctx, pin.tableNo, level))) {
      result = 1;
      return true;
    }
    return false;
  });
  return result;
}

int DDM_SigPlace_SigViaNoUpdate(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level,
                                int32_t* viaElement) {
  if (!ctx) return 0;
  int result = 0;
  ForEachViaAt(ctx, x, y, [&](SigVia& via, const NetGrpData& grp) {
    if (via.status & kViaSkipMark) return false;
    const QNViaTblRec* row = RowOf(ctx, via.viaNo);
    if (!row || SetModeHigh(row) == kSetModeNeverUpdated || SetModeHigh(row) == kSetModeAnyNet) return false;
    if (via.viaNo < kGeneratedRows) return true;  // a user row ends the search
    if (grp.netNo != net) return false;
    const int32_t old = via.viaNo, d = TVT_Get_DefViaNo(row);
    const int r = DDM_SetViaNewViaNo(ctx, net, &via, d, old, level, 1, 1);
    if (r == 0 || r == -1) {
      result = 1;
      return true;
    }
    ReportViaViaNo(net, d, level, 1, 0, via, old);
    if (viaElement) *viaElement = via.elementNo;
    return false;
  });
  return result;
}

int DDM_SigPlace_PntViaNoUpdate(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level,
                                int32_t* pinElement, int32_t* viaElement, int viaFlag) {
  if (DDM_SigPlace_PinViaNoUpdate(ctx, net, x, y, level, pinElement) == 1) return kPntViaNoPinLacksPad;
  if (viaFlag && DDM_SigPlace_SigViaNoUpdate(ctx, net, x, y, level, viaElement) == 1)
    NoFlashMessage(ctx, plat::MB_ICONSTOP);
  return 0;
}

int DDM_SigPlace_PinPadLackCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level) {
  if (!ctx) return 0;
  return ForEachPinAt(ctx, x, y, [&](QNFigRec& pin, void*, int32_t) {
           const QNViaTblRec* row = RowOf(ctx, pin.tableNo);
           const bool ours = pin.lgNet == net || (pin.lgNet == kNoNet && row && SetModeHigh(row) == kSetModeAnyNet);
           return ours && !DDM_ViaRowPadOnLevel(ctx, pin.tableNo, level);
         })
             ? 1
             : 0;
}

int DDM_SigPlace_ViaPadOnLevelCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level) {
  if (!ctx) return 0;
  return ForEachViaAt(ctx, x, y, [&](SigVia& via, const NetGrpData& grp) {
           return grp.netNo == net && DDM_ViaRowPadOnLevel(ctx, via.viaNo, level);
         })
             ? 1
             : 0;
}
