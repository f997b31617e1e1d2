// A design with every drawing table, levels 1-8 (level 3 hidden), line row 5
// of width 10, aperture 7 a 300 round pad, and a recording context of one
// unit a pixel over (-100, 50)-(100, -50), for the redraw, part and
// work-list tests. Pages are made in the store and listed as the design
// lists them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/db/figures/figure_record.h"
#include "core/db/pages/environ_access.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/display/draw_tools.h"
#include "core/display/redraw.h"
#include "platform/dc_recording.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace tolva::test {

struct RedrawFixture : tables2_test::DesignTables {
  plat::RecordingDc dc;
  DisplaySC sc{};
  EnvironTable* env = nullptr;

  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(16);
    SetAperture(7, 300, 0);
    MakeLevels(8);
    Hide(3);
    TablesUp();
    env = NewEnvTable(ctx);
    DDM_TablePageList_Add(ctx, DDM_Open_EnvironTable(ctx));
    NewTable(0x2300, 64);
    ENV_SetZoom(env, 1.0);
    WIN_SetLineDispMode(ctx, 1);
    LineRow(5)->width = 10;
    LineRow(5)->aptNo = 0;
    sc.dc = &dc;
    sc.colourFlag = sc.paletteFlag = 1;
    sc.unitsX = sc.unitsY = 1;
    sc.zoom = 1.0;
    sc.x1 = -100, sc.y1 = 50, sc.x2 = 100, sc.y2 = -50;
  }
  ZLinTbl* LineRow(int32_t k) {
    return reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                      size_t(k) * 72);
  }
  static QNFigRec Line(int32_t x1, int32_t x2, uint32_t status = 0) {
    QNFigRec r{};
    r.status = status;
    r.kind = kFigKindLine;
    r.tableNo = 5;
    r.u.ends.x1 = x1;
    r.u.ends.x2 = x2;
    return r;
  }
  static QNFigRec Flash(int32_t apt, int32_t x) {
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.tableNo = apt;
    r.p.pos.x = x;
    return r;
  }
  // A page of records in the store (DAM code damCode), key 1 = key1.
  template <typename T>
  DataPH* StorePage(uint32_t damCode, uint32_t code, const std::vector<T>& recs, int32_t key1, size_t lead = 0) {
    void* data = DAM_CreatePage(dam(), damCode, code, uint32_t(lead + std::max<size_t>(recs.size(), 1) * sizeof(T)));
    DataPH* h = DAM_GetPageHeader(data);
    if (!recs.empty()) std::memcpy(static_cast<char*>(data) + lead, recs.data(), recs.size() * sizeof(T));
    h->cnt = int32_t(recs.size());
    dam_Set_key_of_DataPH(h, 1, key1);
    return h;
  }
  // The same, listed in the level page of 'level'.
  template <typename T>
  DataPH* LevelData(int32_t level, uint32_t damCode, uint32_t code, const std::vector<T>& recs, int32_t key1) {
    DataPH* h = StorePage(damCode, code, recs, key1);
    const DAMPageNo no = h->pageNo;
    EXPECT_GT(DDM_AddPageToLevelPage(ctx, DAM_GetPageData(h), level), 0);
    return dAM_GetPage(dam(), no);
  }
  // The level page of 'level' (first one listed with it).
  LevelPage* LevelPageOf(int16_t level) {
    PCBInfData* root = DDM_Open_PCBInfData(ctx);
    for (int32_t i = 0; i < root->lists[2].count; ++i) {
      auto* lp = static_cast<LevelPage*>(DAM_GetPage(dam(), DDM_PCBInf_GetEntry(root, 2, i)));
      if (lp && lp->level == level) return lp;
    }
    return nullptr;
  }
  int Count(const char* kind) const {
    return static_cast<int>(std::count_if(dc.Calls().begin(), dc.Calls().end(),
                                          [&](const std::string& c) { return c.rfind(kind, 0) == 0; }));
  }
  int Drawn() const { return Count("LineTo") + Count("Polygon") + Count("Ellipse") + Count("FillPath"); }
};

}  // namespace tolva::test
