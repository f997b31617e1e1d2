// The record filters shared by the figure, text and plane picks, and the
// page and record of a found figure element.
#include "editor/figure/fig_search.h"

#include <algorithm>

#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_kinds.h"

namespace {

// A miss leaves both pointers null, because the page is fetched by the serial in f only after the
// record has been resolved.
template <typename K>
FigAt FoundAt(by_flag::Found f) {
  QNFigRec* r = by_flag::RecordAt<K>(f);
  return {r ? dam_GetDataInPage(K::kKind, f.serial) : nullptr, r};
}

}  // namespace

// With no level table the level counts as closed. A hidden level is refused whatever locks says,
// and the lock is consulted only when locks is nonzero.
bool PdlLevelOpen(DDMContext* ctx, int16_t level, int locks) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  if (!t) return false;
  if (TLV_Get_DispSts(t, level) & kLevDispHidden) return false;
  return !(locks && TLV_CheckLevelLock(t, level));
}

bool FigRecordFree(uint32_t status) { return !(status & (kFigDeleted | kMarkSelected | kMarkHighlighted)); }

// Width and height are maximised separately, so the result may match no single pad: 40 x 10 on one
// slot and 20 x 30 on another give 40 x 30.
FmtXY PdvShownPadSize(DDMContext* ctx, const QNFigRec& via) {
  FmtXY most{0, 0};
  void* vt = ctx ? DDM_Open_ViaTable(ctx) : nullptr;
  DataPH* at = ctx ? DDM_Open_APSizeTable(ctx) : nullptr;
  const QNViaTblRec* row = vt ? TVT_Get_QNViaTblRec(vt, via.tableNo) : nullptr;
  const ViaLayerRec* layers = vt ? TVT_Get_TvtViaLayerTbl(vt) : nullptr;
  if (!row || !layers || !at) return most;
  for (int32_t slot = 0; slot < kViaDispSlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vt, slot);
    // An unset slot is passed over without ending the loop, so later slots still count.
    if (level <= 0) continue;
    const int32_t apt = TVT_Get_AptNo_Level(layers, row, level);
    const TszTblRec* a = apt > 0 ? TSZ_Get_TszTblRec(at, apt) : nullptr;
    const FmtXY size = a ? TSZ_Get_OutWidthXY(a) : FmtXY{0, 0};
    if (size.x <= 0) continue;
    most.x = std::max(most.x, size.x);
    // A pad of 50 x 0 enters as 50 x 50, so a pad stored without a height still gives a usable
    // box.
    most.y = std::max(most.y, size.y < 1 ? size.x : size.y);
  }
  return most;
}

bool PdvShown(DDMContext* ctx, const QNFigRec& via) { return PdvShownPadSize(ctx, via).x > 0; }

FigAt PdvFoundAt(by_flag::Found f) { return FoundAt<FigViaKind>(f); }
FigAt PdlFoundAt(by_flag::Found f) { return FoundAt<FigLineKind>(f); }
QNFigRec* PdlFoundRecord(by_flag::Found f) { return by_flag::RecordAt<FigLineKind>(f); }
by_flag::Found FigFound(DataPH* page, const QNFigRec* rec) {
  return page && rec ? by_flag::FoundAt<FigLineKind>(page, rec) : by_flag::Found{};
}
