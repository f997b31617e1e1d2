// Small designs for the merge's tests, built through the design's own calls:
// shapes with pads and a line, placed parts, and net groups.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/db/parts/part_build.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_pages.h"

namespace merge_frame_test {

struct Pad {
  int16_t pinNo;
  const char* name;
  int32_t x, y;
};

// A shape with its pads and one line on level 1.
inline DataPH* MergeShape(DAMHandle* dam, const char* name, const std::vector<Pad>& pads) {
  DataPH* shape = PDP_AllocNewDataArea_Shp();
  ShapeRec* s = PdpRecords<ShapeRec>(shape);
  std::strncpy(s->name, name, sizeof s->name - 1);
  const int32_t body[4] = {-10000, -20000, 30000, 40000};
  std::memcpy(s->body, body, sizeof body);
  s->height = -1;
  const int32_t key = shape->key[3].value;
  const DAMPageNo shapeNo = shape->pageNo;
  DataPH* vias = PDP_AllocNewDataArea_ShpVia(key, int32_t(pads.size()));
  for (const Pad& p : pads) {
    QNFigRec& r = PdpRecords<QNFigRec>(vias)[vias->cnt++];
    r = QNFigRec{};
    r.status = kPdpPinPad;
    r.kind = kFigKindVia;
    r.tableNo = 1;
    r.p.pos = {p.x, p.y};
    std::strncpy(r.u.via.name, p.name, 13);
    r.phNet = r.lgNet = -1;
    r.pinNo = p.pinNo;
  }
  DataPH* lines = PDP_AllocNewDataArea_ShpLin(1, key, 1);
  QNFigRec& l = PdpRecords<QNFigRec>(lines)[lines->cnt++];
  l = QNFigRec{};
  l.kind = kFigKindLine;
  l.tableNo = 1;
  l.u.ends = {-10000, -20000, 30000, 40000};
  l.phNet = l.lgNet = -1;
  l.pinNo = -1;
  return dAM_GetPage(dam, shapeNo);
}
inline DataPH* MergeTwoPadShape(DAMHandle* dam, const char* name) {
  return MergeShape(dam, name, {{1, "1", -5000, 0}, {2, "2", 5000, 0}});
}

// A placed part of the shape with its pins and its indexed form.
inline bool MergePlace(DDMContext* ctx, DataPH* shape, const char* assign, int32_t x = 0, int32_t y = 0,
                       PlaceFlags f = 0) {
  DAMHandle* dam = DDM_GetDamHandle(ctx);
  const DAMPageNo shapeNo = shape->pageNo;
  DataPH* part = PDP_AllocNewDataArea_Sym();
  PDP_MakeQnSymbolData(ctx, part, dAM_GetPage(dam, shapeNo), "PN", assign, x, y, f, kPdpSideFront);
  PDP_MakeQnSymbolViaData(ctx, part, dAM_GetPage(dam, shapeNo), x, y, f);
  return DDM_OneSymAndShpEmulationQN(ctx, part) == 1;
}

inline bool MergeNet(DDMContext* ctx, int32_t no, const char* name) {
  NetGrpData* g = DDM_NetGrpCreate(ctx, no, name, "", 0);
  return g && DDM_PCBInf_AddNetPage(ctx, g) != 0;
}

}  // namespace merge_frame_test
