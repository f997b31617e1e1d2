/*
 * Collects the pads of one via, layer by layer, from the via, via layer and aperture size tables,
 * and formats each as six text cells. ViaPadList_Build copies plain values into the rows, so
 * ViaPad_Cells needs no design context.
 */
#include "editor/info/via_pad_model.h"

#include "core/base/geometry/geometry_types.h"
#include "core/tables/aperture_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "editor/info/elem_frame.h"
#include "editor/common/via_detail_rec.h"

namespace {

constexpr uint16_t kRoundShape = 1;

std::string UseText(uint32_t use) {
  switch (use) {
    case 1: return "ﾗﾝﾄﾞ";
    case 2: return "ｻｰﾏﾙ";
    case 3: return "ｸﾘｱ";
    default: return "---";
  }
}

}  // namespace

std::vector<ViaPadRow> ViaPadList_Build(int32_t viaNo) {
  std::vector<ViaPadRow> rows;
  ElemWorkContext c;
  void* vias = c.ctx ? DDM_Open_ViaTable(c.ctx) : nullptr;
  const QNViaTblRec* via = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  ViaLayerRec* layers = vias ? TVT_Get_TvtViaLayerTbl(vias) : nullptr;
  DataPH* sizes = c.ctx ? DDM_Open_APSizeTable(c.ctx) : nullptr;
  if (!via || !layers) return rows;
  // Here i is the number of a via layer row, not a layer number; the same i picks the aperture in
  // the via's record. Rows without a positive layer number or aperture are left out.
  for (int32_t i = 1; i <= 128; ++i) {
    const ViaLayerRec* l = TVT_GetViaLayerRec(layers, i);
    const int32_t apt = TVT_Get_AptNo(via, i);
    if (!l || TVT_GetViaLayerLayerNo(l) <= 0 || apt <= 0) continue;
    ViaPadRow r;
    r.layer = TVT_GetViaLayerLayerNo(l);
    r.aptNo = apt;
    // A missing size record does not drop the row: it stays with its zero defaults and shows
    // widths of 0.000 and the use "---".
    if (const TszTblRec* s = sizes ? TSZ_Get_TszTblRec(sizes, apt) : nullptr) {
      const FmtXY w = TSZ_Get_OutWidthXY(s);
      r.x = w.x, r.y = w.y;
      r.shape = TSZ_Get_ShpCode(s);
      r.use = TSZ_Get_Classification(s);
      r.dcode = TszRec_GetDcode(s);
    }
    rows.push_back(r);
  }
  return rows;
}

std::vector<std::string> ViaPad_Cells(const ViaPadRow& r) {
  // A round pad stored as X 0.6 mm and Y 0 shows 0.600 in both columns; other shapes show their Y
  // of 0 unchanged.
  const int32_t y = r.y == 0 && r.shape == kRoundShape ? r.x : r.y;
  // A positive D-code is shown as a number, 0 as blank and a negative one as automatic.
  std::string dcode = r.dcode > 0 ? ElemFormat(" %5d  ", r.dcode) : r.dcode == 0 ? " 空白   " : " 自動   ";
  return {ElemFormat("   %3d    ", r.layer), ElemFormat("   L%3d    ", r.aptNo),
          ElemFormat(" %7.3f ", r.x / kUnitsPerMm), ElemFormat("%7.3f ", y / kUnitsPerMm), UseText(r.use), dcode};
}
