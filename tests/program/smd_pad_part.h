// Parts on the sample board whose pad is a line or a plane: what the SMD arc
// tapers of figure lines and of signal traces run onto.
#pragma once
#include "core/db/figures/figure_line.h"
#include "core/db/figures/via_kind.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_store.h"
#include "tools/sample_board/sample_board.h"

namespace smd_pad_part {

inline constexpr FmtXY kPad{45 * sample_board::kUnitsPerMm, 30 * sample_board::kUnitsPerMm};

// The part of shape key at kPad with its pin 1.
inline void PlacePart(int32_t key) {
  DataPH* part = PDP_AllocNewDataArea_Sym();
  part->cnt = 1;
  auto* s = static_cast<SymbolRec*>(DAM_GetPageData(part));
  *s = SymbolRec{};
  s->shapeKey = key;
  s->x = kPad.x, s->y = kPad.y;
  DataPH* pins = PDP_AllocNewDataArea_Pin(dam_Get_key_of_DataPH(part, 4), 1);
  QNFigRec& pin = static_cast<QNFigRec*>(DAM_GetPageData(pins))[pins->cnt++];
  pin = QNFigRec{};
  pin.kind = kFigKindVia;
  pin.pinNo = 1;
}

// A part at kPad whose shape's pad of pin 1 is a 0.4 mm line of the trace
// row (0.3 mm wide) on the top level.
inline void AddLinePadPart() {
  DataPH* shape = PDP_AllocNewDataArea_Shp();
  const int32_t key = dam_Get_key_of_DataPH(shape, 4);
  DataPH* lines = PDP_AllocNewDataArea_ShpLin(sample_board::kTopLevel, key, 1);
  PDL_MakeNewQNLine(kFigKindLine, &static_cast<QNFigRec*>(DAM_GetPageData(lines))[lines->cnt++],
                    sample_board::kTraceRow, -1, -1, 1, -20000, 0, 20000, 0);
  PlacePart(key);
}

// A part at kPad whose shape's pad of pin 1 is a plane: a 0.8 mm square of
// plane line row 1 about the part's origin, on the top level.
inline void AddPlanePadPart() {
  DataPH* shape = PDP_AllocNewDataArea_Shp();
  const int32_t key = dam_Get_key_of_DataPH(shape, 4);
  constexpr int32_t h = 40000;
  const FmtXY corners[] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
  DataPH* plane = PDP_AllocNewDataArea_ShpPln2(sample_board::kTopLevel, 0, key, 6);
  plane->status |= kShapePlanePad;
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(plane));
  r[0].head = MakePzbHead(kPzbOutlineHead, 1, 5, 0);
  r[0].head.pinNo = 1;
  for (int i = 0; i < 5; ++i) {
    PzbPoint& pt = r[1 + i].pt;
    pt = PzbPoint{};
    pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
    pt.lineNo = 1;
    pt.x = corners[i].x, pt.y = corners[i].y;
    pt.length = 2 * h;
  }
  plane->cnt = 6;
  PlacePart(key);
}

}  // namespace smd_pad_part
