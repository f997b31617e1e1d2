// The pad outline of a via about to be placed (see fig_via_rubber.h).
//
// The pad is that of the first via display slot (0, 1, 2 in turn) whose
// level gives the via's row an aperture; a slot without a level ends the
// search, so nothing shows when slot 0 has none. Unlike the outline of a via
// carried by a move (fig_rubber.cpp), an oblong pad shows as the circle of
// its width, and there is no drill-hole stand-in.
#include "editor/figure/fig_via_rubber.h"

#include "core/base/rubber/rubber_steps.h"
#include "core/tables/aperture_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr char kCaption[] = "PdlMakeViaRubber";
constexpr int32_t kSearchedSlots = 3;

// The aperture row of the via's pad, or null.
TszTblRec* PadAperture(void* vias, int32_t viaNo) {
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  DataPH* sizes = TSZ_Get_TszClass();
  if (!row || !sizes) return nullptr;
  for (int32_t slot = 0; slot < kSearchedSlots; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (level < 1) return nullptr;
    if (const int32_t apt = TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias), row, level); apt >= 1)
      return TSZ_Get_TszTblRec(sizes, apt);
  }
  return nullptr;
}

RubberList* Outline(void* vias, int32_t viaNo, int32_t dx, int32_t dy) {
  const TszTblRec* apt = PadAperture(vias, viaNo);
  if (!apt) return nullptr;
  const FmtXY size = TSZ_Get_OutWidthXY(apt);
  const uint16_t shape = TSZ_Get_ShpCode(apt);
  if (size.x < 1 || shape > 7) return nullptr;
  const int32_t w2 = size.x / 2;
  if (shape % 2 == 0) {
    RubberList* list = RubberListNew(3, kCaption);
    if (!list) return nullptr;
    RubberStepWriter out{list};
    out.Put(RUBBER_REL_MOVE, 0, w2 - dx, -dy);
    out.Put(RUBBER_REL_ARC_CCW, w2, -dx, -dy);
    out.Put(RUBBER_REL_LINE, 0, w2 - dx, -dy);
    return list;
  }
  const int32_t h2 = (size.y < 1 ? size.x : size.y) / 2;
  RubberList* list = RubberListNew(5, kCaption);
  if (!list) return nullptr;
  RubberStepWriter out{list};
  out.Put(RUBBER_REL_MOVE, 0, -w2 - dx, -h2 - dy);
  out.Put(RUBBER_REL_LINE, 0, w2 - dx, -h2 - dy);
  out.Put(RUBBER_REL_LINE, 0, w2 - dx, h2 - dy);
  out.Put(RUBBER_REL_LINE, 0, -w2 - dx, h2 - dy);
  out.Put(RUBBER_REL_LINE, 0, -w2 - dx, -h2 - dy);
  return list;
}

}  // namespace

RubberList* PdlMakeViaRubber(int32_t dx, int32_t dy) {
  void* vias = TVT_Get_TvtClass();
  return vias ? Outline(vias, TVT_Get_ActiveQNViaNo(vias), dx, dy) : nullptr;
}

RubberList* PdlMakeViaRubber2(int32_t dx, int32_t dy, int32_t viaNo) {
  return Outline(TVT_Get_TvtClass(), viaNo, dx, dy);
}
