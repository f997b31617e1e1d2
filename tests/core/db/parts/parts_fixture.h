// A design in a memory store with its part class page, and helpers that make
// shapes and place parts through the allocators and builders under test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/shape_index.h"
#include "tests/core/db/store/memory_store.h"

namespace parts_test {

struct PadPlan {
  int16_t pinNo;
  const char* name;
  int32_t x, y;
};

struct PartsDesign : tolva::test::MemoryStore {
  TzmcReportRecorder recorder;
  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    TZMC_TestTakeReports();
  }

  // A shape page with one pad page and one line on level 1.
  DataPH* MakeShape(const char* name, const std::vector<PadPlan>& pads) {
    DataPH* shape = PDP_AllocNewDataArea_Shp();
    ShapeRec* s = PdpRecords<ShapeRec>(shape);
    std::strncpy(s->name, name, sizeof s->name - 1);
    int32_t body[4] = {-10000, -20000, 30000, 40000};
    std::memcpy(s->body, body, sizeof body);
    s->height = -1;
    int32_t key = shape->key[3].value;
    DataPH* vias = PDP_AllocNewDataArea_ShpVia(key, int32_t(pads.size()));
    for (const PadPlan& p : pads) {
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
    return shape;
  }

  // A placed part with its pin page and its indexed form.
  DataPH* Place(DataPH* shape, const char* assign, const char* partName, int32_t x = 0, int32_t y = 0,
                PlaceFlags f = 0) {
    DataPH* part = PDP_AllocNewDataArea_Sym();
    PDP_MakeQnSymbolData(ctx, part, shape, partName, assign, x, y, f, kPdpSideFront);
    PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, f);
    EXPECT_EQ(DDM_OneSymAndShpEmulationQN(ctx, part), 1);
    return part;
  }
};

}  // namespace parts_test
