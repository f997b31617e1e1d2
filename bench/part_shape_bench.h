// The part shape the part benchmarks place, pick and move: 100 numbered
// pads in a 10 x 10 grid 1 mm apart and 100 lines on level 1, its body
// 10 x 10 mm.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"

namespace bench {

inline constexpr int kShapePins = 100;

// The shape's page (its key 4 names it); the program stops when the store
// cannot hold it.
inline DataPH* HundredPinShape() {
  DataPH* shape = PDP_AllocNewDataArea_Shp();
  if (!shape) std::exit(1);
  dam_Set_cnt_of_DataPH(shape, 1);
  auto* s = static_cast<ShapeRec*>(DAM_GetPageData(shape));
  std::strcpy(s->name, "B100");
  const int32_t body[4] = {0, 0, 1000000, 1000000};
  std::memcpy(s->body, body, sizeof body);
  s->height = -1;
  const int32_t key = dam_Get_key_of_DataPH(shape, 4);
  DataPH* vias = PDP_AllocNewDataArea_ShpVia(key, kShapePins);
  DataPH* lines = PDP_AllocNewDataArea_ShpLin(1, key, kShapePins);
  if (!vias || !lines) std::exit(1);
  auto* v = static_cast<QNFigRec*>(DAM_GetPageData(vias));
  auto* l = static_cast<QNFigRec*>(DAM_GetPageData(lines));
  for (int k = 0; k < kShapePins; ++k) {
    v[k] = QNFigRec{};
    v[k].status = kPdpPinPad;
    v[k].kind = kFigKindVia, v[k].tableNo = 1, v[k].p.pos = {100000 * (k % 10), 100000 * (k / 10)};
    v[k].pinNo = int16_t(k + 1);
    std::snprintf(v[k].u.via.name, sizeof v[k].u.via.name, "%d", k + 1);
    v[k].phNet = v[k].lgNet = -1;
    l[k] = QNFigRec{};
    l[k].kind = kFigKindLine, l[k].tableNo = 1, l[k].pinNo = -1;
    l[k].u.ends = {10000 * k, 0, 10000 * k, 500000};
  }
  dam_Set_cnt_of_DataPH(vias, kShapePins);
  dam_Set_cnt_of_DataPH(lines, kShapePins);
  return shape;
}

}  // namespace bench
