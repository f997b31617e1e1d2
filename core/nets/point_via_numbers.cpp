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
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/point_pin_via_checks.h"
#include "core/nets/via_no_reports_internal.h"
#include "core/select/select_strings.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"
#include "platform/msgbox.h"

namespace {

// Row 1023 is still a user row, row 1024 the first generated one; only generated rows are derived
// again here.
constexpr int32_t kGeneratedRows = 1024;
constexpr uint16_t kSetModeNeverUpdated = 4;
constexpr uint16_t kSetModeAnyNet = 3;
// Only the via update honours this bit; the pad check further down counts a marked via like any
// other.
constexpr uint32_t kViaSkipMark = 0x4;
constexpr int32_t kNoNet = -1;

bool At(int32_t px, int32_t py, int32_t x, int32_t y) { return IsEqualPoint(px, py, x, y) != 0; }

// Null also when the via table does not open, so callers test the row before asking for its set
// mode.
const QNViaTblRec* RowOf(DDMContext* ctx, int32_t viaNo) {
  void* vias = DDM_Open_ViaTable(ctx);
  return vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
}

// The high byte alone selects the mode: 0x0312 gives 3, whatever the low byte holds.
uint16_t SetModeHigh(const QNViaTblRec* row) { return uint16_t(TVT_Get_SetMode(row) >> 8); }

// A level table that does not open counts as no via layer, which makes the pin update answer 1 at
// the first pin it considers.
bool LevelHasViaLayer(DDMContext* ctx, int16_t level) {
  DataPH* levels = DDM_Open_LevelTable(ctx);
  return levels && TLV_GetViaLayerIdx(levels, level) > 0;
}

// Present pins and live vias exactly at the point.
template <typename Fn>
bool ForEachPinAt(DDMContext* ctx, int32_t x, int32_t y, Fn fn) {
  // The callback's true ends the walk and becomes the result; a pin off the point yields false and
  // the walk goes on.
  return ForEachPresentPin(ctx, [&](QNFigRec& pin, void* page, int32_t i) {
    return At(pin.p.pos.x, pin.p.pos.y, x, y) && fn(pin, page, i);
  });
}
template <typename Fn>
bool ForEachViaAt(DDMContext* ctx, int32_t x, int32_t y, Fn fn) {
  return ForEachLiveVia(ctx,
                        [&](SigVia& via, const NetGrpData& grp) { return At(via.x, via.y, x, y) && fn(via, grp); });
}

void NoFlashMessage(DDMContext* ctx, unsigned icon) {
  plat::MessageBox(DDM_GetOwnerWnd(ctx), QNT_LoadString(kIdsDefViaNoFlash), QNT_LoadString(kIdsSelWarningCaption),
                   plat::MB_OK | icon);
}

// Derives the generated row of a pin of the net again and reports it (note
// 1); false when the derivation or the part's pin page failed.
bool RenumberPin(DDMContext* ctx, int32_t net, int16_t level, QNFigRec& pin, void* page, int32_t index) {
  // The old number is taken before the derivation replaces it, since the report needs both. For
  // 0x00050400 the high half is 5; a number from 1024 to 65535 gives 0.
  const int32_t old = pin.tableNo;
  const int32_t high = int32_t(uint32_t(old) >> 16);
  if (DDM_SetPinNewViaNo(ctx, pin.lgNet, &pin, high, old, level, 1, 0) < 1) {
    NoFlashMessage(ctx, plat::MB_ICONINFORMATION);
    return false;
  }
  // The part's own pin must take the new number before anything is reported, so a failure here
  // sends no report.
  if (!KeepPartPinViaNo(ctx, page, index, pin.tableNo)) return false;
  ReportPinViaNo(EditSink_Members(), net, high, level, 0, pin, old, pin.p.pos.x, pin.p.pos.y);  // note 1
  return true;
}

}  // namespace

// The element number is written only after a successful derivation, and a later pin overwrites an
// earlier one; with none derived the caller's value stays as it was.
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
      // Ending with 0 keeps a failed derivation apart from a missing pad, so the combined update
      // still goes on to the vias.
      if (!RenumberPin(ctx, net, level, pin, page, index)) return true;  // result stays 0
      if (pinElement) *pinElement = pin.elementNo;
      row = RowOf(ctx, pin.tableNo);
    }
    // Without a via layer the pin's net does not matter. With one, only a pin without net can give
    // 1: on a 3xx row with no pad on the level it does, while a pin of the net just lets the walk
    // continue.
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
    // This stands before the net test, so a user-row via of another net ends the search as well.
    if (via.viaNo < kGeneratedRows) return true;  // a user row ends the search
    if (grp.netNo != net) return false;
    // Both numbers are read before the derivation, which may give the via another row.
    const int32_t old = via.viaNo, d = TVT_Get_DefViaNo(row);
    const int r = DDM_SetViaNewViaNo(ctx, net, &via, d, old, level, 1, 1);
    // Vias handled earlier in the walk keep their new rows and have already been reported when a
    // later one fails.
    if (r == 0 || r == -1) {
      result = 1;
      return true;
    }
    ReportViaViaNo(EditSink_Members(), net, d, level, 1, 0, via, old);
    if (viaElement) *viaElement = via.elementNo;
    return false;
  });
  return result;
}

int DDM_SigPlace_PntViaNoUpdate(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level, int32_t* pinElement,
                                int32_t* viaElement, int viaFlag) {
  // A pin lacking its pad leaves the vias at the point untouched.
  if (DDM_SigPlace_PinViaNoUpdate(ctx, net, x, y, level, pinElement) == 1) return kPntViaNoPinLacksPad;
  // The via update shows no message itself, so it is shown here; the return value stays 0 and does
  // not tell the caller of the failure.
  if (viaFlag && DDM_SigPlace_SigViaNoUpdate(ctx, net, x, y, level, viaElement) == 1)
    NoFlashMessage(ctx, plat::MB_ICONSTOP);
  return 0;
}

int DDM_SigPlace_PinPadLackCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level) {
  if (!ctx) return 0;
  return ForEachPinAt(ctx, x, y,
                      [&](QNFigRec& pin, void*, int32_t) {
                        const QNViaTblRec* row = RowOf(ctx, pin.tableNo);
                        const bool ours =
                            pin.lgNet == net || (pin.lgNet == kNoNet && row && SetModeHigh(row) == kSetModeAnyNet);
                        // A pin of the net whose row is missing counts as lacking a pad, because
                        // the row test gives 0 for it; the pin update passes such a pin over
                        // instead. A pin without net needs its row to count at all.
                        return ours && !DDM_ViaRowPadOnLevel(ctx, pin.tableNo, level);
                      })
             ? 1
             : 0;
}

// One via of the net with a pad is enough, even if others at the point have none; a missing row
// counts as no pad.
int DDM_SigPlace_ViaPadOnLevelCheck(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level) {
  if (!ctx) return 0;
  return ForEachViaAt(ctx, x, y,
                      [&](SigVia& via, const NetGrpData& grp) {
                        return grp.netNo == net && DDM_ViaRowPadOnLevel(ctx, via.viaNo, level);
                      })
             ? 1
             : 0;
}
