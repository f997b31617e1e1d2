// The rats-level flash (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The register broadcasts carry each record with its old via number, so
//     that every other member derives the row again from the same state;
//     the update broadcast gives them the number the pin at that point takes.
//     Register always goes before update.
// (2) Without defined vias the aperture is written into the via row itself.
//     That change is reported like every other: an update of the via table
//     (its page code), level in the level field, the row number as element,
//     the aperture, flag and kind as values, the whole row as payload.
// (3) A design without a usable aperture row has no default aperture: the
//     rows are then left as they are rather than given an aperture word
//     that names no aperture.
#include "core/nets/rats_flash.h"
#include "core/nets/rats_flash_internal.h"

#include "core/concurrent/member_client.h"
#include "core/nets/near_pin_via.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/sym_place.h"
#include "core/nets/via_no_reports_internal.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

namespace {

constexpr uint32_t kRatsDataType = 14;
constexpr int kApertureFlag = 1;
constexpr uint32_t kApertureKind = 2;

int32_t DefViaOf(void* vias, int32_t viaNo) {
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  return row ? TVT_Get_DefViaNo(row) : 0;
}

}  // namespace

void SetRowAperture(DDMContext* ctx, int32_t viaNo, int16_t level, int32_t aperture) {
  void* vias = DDM_Open_ViaTable(ctx);
  QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  if (!row || aperture < 1) return;  // note 3
  if (TVT_SetAptNo_Level(TVT_Get_TvtViaLayerTbl(vias), row, level, kApertureFlag, kApertureKind,
                         uint32_t(aperture)) == -1)
    return;
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeViaTable, 0, level, viaNo, aperture, kApertureFlag,
                  int32_t(kApertureKind), sizeof *row, row);
}

int DDM_SetRatsLevelFlash(DDMContext* ctx, int32_t net, int32_t x, int32_t y, int16_t level, int32_t aperture) {
  if (!ctx || !DDM_Tlv_LevelTypeCheck(ctx, level, kRatsDataType)) return 0;
  const int32_t a = aperture >= 1 ? aperture : DDM_Tsz_Use1stIdx2(ctx);
  const bool defined = DDM_GetDefViaUse(ctx) != 0;

  void* figs = nullptr;
  int32_t index = -1;
  if (QNFigRec* pin = DDM_SigTmpLine_GetSamePntPin(ctx, net, x, y, &figs, &index)) {
    if (defined) {
      const int32_t old = pin->tableNo, d = DefViaOf(DDM_Open_ViaTable(ctx), old);
      DDM_SetPinNewViaNo(ctx, net, pin, d, old, 0, 1, 0);
      if (!KeepPartPinViaNo(ctx, figs, index, pin->tableNo)) return 0;
      ReportPinViaNo(EditSink_Members(), net, d, level, 0, *pin, old, x, y);  // note 1
    } else {
      SetRowAperture(ctx, pin->tableNo, level, a);
    }
  }

  SigVia* via = DDM_SigTmpLine_GetSamePntVia(ctx, net, x, y);
  if (!via) return 1;
  if (defined) {
    const int32_t old = via->viaNo, d = DefViaOf(DDM_Open_ViaTable(ctx), old);
    DDM_SetViaNewViaNo(ctx, net, via, d, old, 0, 1, 0);
    ReportViaViaNo(EditSink_Members(), net, d, 0, 0, 0, *via, old);
  } else {
    SetRowAperture(ctx, via->viaNo, level, a);
  }
  return 1;
}
