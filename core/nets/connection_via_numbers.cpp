// Via numbers at connection points (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Reports go out in a fixed order, register before update, each record
//     as it was before the change (via_no_reports_internal.h); a failed
//     record sends nothing.
// (2) A pin is repainted selected and then plain, so that the view shows the
//     change at once and ends in the pin's normal look.
// (3) The renumbering of a net's vias stops at the first via of a user row
//     in the walk over every net, even one of another net: a design whose
//     vias still use user rows is not in the defined-via mode for this walk.
// (4) A via or pin whose row is missing is passed over.
#include "core/nets/connection_via_numbers.h"

#include "core/base/res/string_table.h"
#include "core/base/view/view_port.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/text_checks.h"
#include "core/nets/near_pin_via.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_lines.h"
#include "core/nets/via_no_reports_internal.h"
#include "core/select/pad_check.h"
#include "core/select/select_strings.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

namespace {

constexpr int32_t kGeneratedRows = 1024;
constexpr uint32_t kPinSelected = 0x40000000u;
constexpr uint32_t kPaintVia = kPageCodeSigVia | 1;
constexpr uint32_t kPaintPin = 0x740A1;
constexpr int kConnectedPad = 1;
constexpr int kPlanePad = 3;

const QNViaTblRec* RowOf(DDMContext* ctx, int32_t viaNo) {
  void* vias = DDM_Open_ViaTable(ctx);
  return vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
}
int32_t DefViaOf(DDMContext* ctx, int32_t viaNo) {
  const QNViaTblRec* row = RowOf(ctx, viaNo);
  return row ? TVT_Get_DefViaNo(row) : 0;
}

void NoFlashBox(plat::Hwnd window) {
  plat::MessageBox(window, QNT_LoadString(kIdsDefViaNoFlash), QNT_LoadString(kIdsViaNoUpdateCaption),
                   plat::MB_OK | plat::MB_ICONSTOP);
}

// How a via's row is derived: plain, or with the planes of the net.
struct Derive {
  bool planes = false;
  int32_t planeSwitch = 0;
};

// The via step: 1 done or nothing to do, 0 failed after the box.
int RenumberVia(DDMContext* ctx, plat::Hwnd window, int32_t net, int16_t level, SigVia& via, Derive how) {
  const int32_t old = via.viaNo, d = DefViaOf(ctx, old);
  if (d == 0) return 1;
  const int r = how.planes ? DDM_SetViaNewViaNo_PlnCheck(ctx, net, &via, d, old, level, 1, how.planeSwitch, 1)
                           : DDM_SetViaNewViaNo(ctx, net, &via, d, old, level, 1, 1);
  if (r == 0 || r == -1) {
    NoFlashBox(window);
    return 0;
  }
  ReportViaViaNo(EditSink_Members(), net, d, level, 1, 0, via, old);  // note 1
  DDMLBlock<1> block{};
  if (DDM_SigViaToDDMV_Rec(ctx, &via, &block)) VPT_SendPaint(window, kPaintVia, &block);
  return 1;
}

// The pin step: 1 done or nothing to do, 0 failed (the box only for a
// derivation without pad).
int RenumberPin(DDMContext* ctx, plat::Hwnd window, int32_t net, int16_t level, QNFigRec& pin, void* page,
                int32_t index, int32_t x, int32_t y) {
  const int32_t old = pin.tableNo, d = DefViaOf(ctx, old);
  if (d == 0) return 1;
  if (DDM_SetPinNewViaNo(ctx, net, &pin, d, old, level, 1, 1) == -1) {
    NoFlashBox(window);
    return 0;
  }
  if (!KeepPartPinViaNo(ctx, page, index, pin.tableNo)) return 0;
  ReportPinViaNo(EditSink_Members(), net, d, level, 1, pin, old, x, y);  // note 1
  pin.status |= kPinSelected;                        // note 2
  VPT_SendPaint(window, kPaintPin, &pin);
  pin.status &= ~kPinSelected;
  VPT_SendPaint(window, kPaintPin, &pin);
  return 1;
}

// The connected pad of generated row viaNo on the level, or 0.
int32_t LevelPad(DDMContext* ctx, int32_t viaNo, int16_t level) {
  const QNViaTblRec* row = viaNo >= kGeneratedRows ? RowOf(ctx, viaNo) : nullptr;
  DataPH* levels = DDM_Open_LevelTable(ctx);
  void* vias = DDM_Open_ViaTable(ctx);
  void* defVias = DDM_Open_DefViaTable(ctx);
  if (!row || !levels || !vias || !defVias || TLV_Get_Layer(levels, level) <= 0) return 0;
  const int32_t layer = TLV_GetViaLayerIdx(levels, level);
  const ViaLayerRec* layerRow = layer > 0 ? TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(vias), layer) : nullptr;
  const int32_t h = layerRow ? TVT_GetViaLayerDefViaLevNo(layerRow) : 0;
  if (h <= 0) return 0;
  const DefViaTblRec* def = TDV_Get_DefViaTblRec(defVias, TVT_Get_DefViaNo(row));
  const bool plane = TLV_GetPosiNega(levels, level) != 0 && Moji_DispStrCheck(TDV_Get_DefViaLevName(defVias, h));
  return TDV_GetAptNo(def, h, plane ? kPlanePad : kConnectedPad);
}

bool InLevelPad(DDMContext* ctx, int32_t viaNo, int16_t level, int32_t cx, int32_t cy, int32_t x, int32_t y) {
  const int32_t pad = LevelPad(ctx, viaNo, level);
  return pad > 0 && DDM_PointInPadCheck(ctx, x, y, level, cx, cy, 0, pad) != 0;
}

struct Found {
  SigVia* via = nullptr;
  QNFigRec* pin = nullptr;
  void* page = nullptr;
  int32_t index = -1;
};

Found NearVia(DDMContext* ctx, int32_t net, int32_t x, int32_t y) {
  return Found{DDM_SigTmpLine_GetSamePntVia(ctx, net, x, y)};
}
Found NearPin(DDMContext* ctx, int32_t net, int32_t x, int32_t y) {
  Found f;
  f.pin = DDM_SigTmpLine_GetSamePntPin(ctx, net, x, y, &f.page, &f.index);
  return f;
}

// Via, then pin: the shared course of the plain and the level variants.
int ViaThenPin(DDMContext* ctx, plat::Hwnd window, int32_t net, int16_t level, int32_t x, int32_t y, Found via,
               Found pin) {
  if (via.via && !RenumberVia(ctx, window, net, level, *via.via, {})) return 0;
  if (pin.pin) return RenumberPin(ctx, window, net, level, *pin.pin, pin.page, pin.index, x, y);
  return 1;
}

}  // namespace

int DDM_SigTmpLine_DefViaViaNoUpdate(DDMContext* ctx, plat::Hwnd window, int32_t net, int16_t level, int32_t x,
                                     int32_t y) {
  if (!ctx) return 0;
  const Found via = NearVia(ctx, net, x, y);
  return ViaThenPin(ctx, window, net, level, x, y, via, NearPin(ctx, net, x, y));
}

int DDM_SigTmpLine_DefViaViaNoUpdate_Level(DDMContext* ctx, plat::Hwnd window, int32_t net, int16_t level, int32_t x,
                                           int32_t y) {
  if (!ctx) return 0;
  Found pin;
  pin.pin = DDM_SigTmpLine_GetLevelPadPin(ctx, net, level, x, y, &pin.page, &pin.index);
  return ViaThenPin(ctx, window, net, level, x, y, Found{DDM_SigTmpLine_GetLevelPadVia(ctx, net, level, x, y)}, pin);
}

int DDM_SigTmpLine_DefViaViaNoUpdate_PlnCheck(DDMContext* ctx, plat::Hwnd window, int32_t net, int16_t level,
                                              int32_t planeSwitch, int32_t x, int32_t y) {
  if (!ctx) return 0;
  SigVia* via = DDM_SigTmpLine_GetSamePntVia(ctx, net, x, y);
  if (via && DefViaOf(ctx, via->viaNo) != 0) {
    if (!RenumberVia(ctx, window, net, level, *via, {true, planeSwitch})) return 0;
    return via->viaNo;
  }
  Found pin = NearPin(ctx, net, x, y);
  if (!pin.pin || DefViaOf(ctx, pin.pin->tableNo) == 0) return 1;
  if (!RenumberPin(ctx, window, net, level, *pin.pin, pin.page, pin.index, x, y)) return 0;
  return pin.pin->tableNo;
}

int DDM_ViaPinExistReMakeDefVia(DDMContext* ctx, plat::Hwnd window, int32_t net, int32_t x, int32_t y) {
  if (!ctx) return 0;
  Found pin = NearPin(ctx, net, x, y);
  if (pin.pin) return RenumberPin(ctx, window, net, 0, *pin.pin, pin.page, pin.index, x, y);
  SigVia* via = DDM_SigTmpLine_GetSamePntVia(ctx, net, x, y);
  return via ? RenumberVia(ctx, window, net, 0, *via, {}) : 0;
}

int DDM_ViaPinExistCheckGet(DDMContext* ctx, plat::Hwnd, int32_t net, int32_t x, int32_t y, int32_t, int32_t* viaNo) {
  SigVia* via = ctx && viaNo ? DDM_SigTmpLine_GetSamePntVia(ctx, net, x, y) : nullptr;
  if (!via) return 0;
  if (*viaNo != 0) {
    via->viaNo = *viaNo;
    TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeSigVia, 1, 0, 0, 0, 0, 0, sizeof *via, via);
  } else {
    *viaNo = via->viaNo;
  }
  return 1;
}

int DDM_SetViaNewViaNolgnet(DDMContext* ctx, int32_t net) {
  if (!ctx) return 0;
  int result = 0;
  ForEachLiveVia(ctx, [&](SigVia& via, const NetGrpData& grp) {
    const QNViaTblRec* row = RowOf(ctx, via.viaNo);
    if (!row) return false;  // note 4
    const uint16_t mode = uint16_t(TVT_Get_SetMode(row) >> 8);
    if (mode == 3 || mode == 4) return false;
    if (via.viaNo < kGeneratedRows) return true;  // note 3
    if (grp.netNo != net) return false;
    const int32_t old = via.viaNo, d = TVT_Get_DefViaNo(row);
    const int r = DDM_SetViaNewViaNo(ctx, net, &via, d, old, 0, 1, 1);
    if (r == 0 || r == -1) {
      result = 1;
      return true;
    }
    ReportViaViaNo(EditSink_Members(), net, d, 0, 1, 0, via, old);
    return false;
  });
  return result;
}

SigVia* DDM_SigTmpLine_GetLevelPadVia(DDMContext* ctx, int32_t net, int16_t level, int32_t x, int32_t y) {
  SigVia* found = nullptr;
  if (ctx)
    ForEachLiveViaOfNet(ctx, net, [&](SigVia& via, const NetGrpData&) {
      if (!InLevelPad(ctx, via.viaNo, level, via.x, via.y, x, y)) return false;
      found = &via;
      return true;
    });
  return found;
}

QNFigRec* DDM_SigTmpLine_GetLevelPadPin(DDMContext* ctx, int32_t net, int16_t level, int32_t x, int32_t y,
                                        void** pinFigurePage, int32_t* index) {
  QNFigRec* found = nullptr;
  if (ctx)
    ForEachPresentPin(ctx, [&](QNFigRec& pin, void* page, int32_t i) {
      if (pin.lgNet != net || !InLevelPad(ctx, pin.tableNo, level, pin.p.pos.x, pin.p.pos.y, x, y)) return false;
      found = &pin;
      if (pinFigurePage) *pinFigurePage = page;
      if (index) *index = i;
      return true;
    });
  return found;
}
