/*
 * Thin lookups over the level, via, line, pin and taper data that turn a missing table or record
 * into a plain answer (shown, false, 0 or null), so callers need no null checks of their own.
 */
#include "core/db/figures/figure_record.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/net_data_common_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"

bool LevelShown(DataPH* levels, int16_t level) { return !levels || !(TLV_Get_DispSts(levels, level) & kLevDispHidden); }

bool AnyViaDisplayLevel(DDMContext* ctx) {
  void* vias = DDM_Open_ViaTable(ctx);
  for (int s = 0; vias && s < kViaDispSlots; ++s)
    if (TVT_Get_QNVia_DspLevel(vias, s) > 0) return true;
  return false;
}

int32_t LineRowWidth(DDMContext* ctx, int32_t lineNo) {
  void* lines = DDM_Open_LineLineTable(ctx);
  return lines ? TLL_Get_ZLinWidth(lines, lineNo) : 0;
}

bool PinOfRef(DDMContext* ctx, const PinRef* ref, SymPin** pin, QNFigRec** figure) {
  *pin = DDM_GetSymPinRec(ctx, *ref);
  // The lookup also hands back the figure's page and index; both are dropped here.
  void* page = nullptr;
  int32_t index = 0;
  *figure = reinterpret_cast<QNFigRec*>(DDM_GetQnPin_FromPinRef(ctx, ref, &page, &index));
  // Both outputs are written even on false, so one may be set while the other is null.
  return *pin && *figure;
}

QNFigRec* PinFigureOf(DDMContext* ctx, const void* pinRef) {
  SymPin* pin = nullptr;
  QNFigRec* figure = nullptr;
  return PinOfRef(ctx, static_cast<const PinRef*>(pinRef), &pin, &figure) ? figure : nullptr;
}

bool SetTaperBits(DDMContext* ctx, const SigPoint* point, uint32_t side, uint32_t bits, bool on, bool markedOnly) {
  SigTaper* t = DDM_SigTaper_GetTaperData(ctx, point, side);
  // With markedOnly, a first taper lacking kTaperStsWork ends the call; no later taper is tried.
  if (!t || (markedOnly && !(t->status & kTaperStsWork))) return false;
  SetBits(t->status, bits, on);
  return true;
}
