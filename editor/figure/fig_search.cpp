// The record filters shared by the figure, text and plane picks, and the
// page and record of a found figure element.
#include "editor/figure/fig_search.h"

#include "core/base/geometry/coordinates.h"
#include "core/db/figures/via_kind.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_by_flag.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_line_search.h"

namespace {

template <typename K>
FigAt FoundAt(by_flag::Found f) {
  QNFigRec* r = by_flag::RecordAt<K>(f);
  return {r ? dam_GetDataInPage(K::kKind, f.serial) : nullptr, r};
}

}  // namespace

bool PdlLevelOpen(DDMContext* ctx, int16_t level, int locks) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  if (!t) return false;
  if (TLV_Get_DispSts(t, level) & kLevDispHidden) return false;
  return !(locks && TLV_CheckLevelLock(t, level));
}

bool FigRecordFree(uint32_t status) { return !(status & (kFigDeleted | kMarkSelected | kMarkHighlighted)); }

bool PdvShown(DDMContext* ctx, const QNFigRec& via) {
  void* vt = DDM_Open_ViaTable(ctx);
  DataPH* at = DDM_Open_APSizeTable(ctx);
  const QNViaTblRec* row = vt ? TVT_Get_QNViaTblRec(vt, via.tableNo) : nullptr;
  const ViaLayerRec* layers = vt ? TVT_Get_TvtViaLayerTbl(vt) : nullptr;
  if (!row || !layers || !at) return false;
  for (int32_t slot = 0; slot < kViaDispSlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vt, slot);
    if (level <= 0) continue;
    const int32_t apt = TVT_Get_AptNo_Level(layers, row, level);
    const TszTblRec* a = apt > 0 ? TSZ_Get_TszTblRec(at, apt) : nullptr;
    if (a && TSZ_Get_OutWidthXY(a).x > 0) return true;
  }
  return false;
}

FigAt PdvFoundAt(by_flag::Found f) { return FoundAt<FigViaKind>(f); }
FigAt PdlFoundAt(by_flag::Found f) { return FoundAt<FigLineKind>(f); }
QNFigRec* PdlFoundRecord(by_flag::Found f) { return by_flag::RecordAt<FigLineKind>(f); }
by_flag::Found FigFound(DataPH* page, const QNFigRec* rec) {
  return page && rec ? by_flag::FoundAt<FigLineKind>(page, rec) : by_flag::Found{};
}
