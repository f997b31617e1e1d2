// A design with levels 1-4, one via row shown on the first display slot
// (row 5, aperture 7 of 1000 x 1000) and one shown nowhere (row 6), and
// helpers that insert figure lines, vias and texts and find them again by
// element number. Change reports are recorded.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_page.h"
#include "editor/edit/sel_mark.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/parts/part_marked.h"
#include "editor/planes/plane_marked.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace tolva::test {

struct SelEngineFixture : tables2_test::DesignTables {
  TzmcReportRecorder recorder;
  DataPH* levelTable = nullptr;

  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(16);
    SetAperture(7, 1000, 1000);
    MakeLevels(4);
    tables2_test::Put<int32_t>(Level(1), 12, 1);  // level 1 lands on via layer 1
    TablesUp();
    Via(5)->apt[1] = 7;
    TVT_Get_TvtViaLayerTbl(Vias())[1].layer = 1;  // via layer 1 is a real layer
    levelTable = DDM_Open_LevelTable(ctx);
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    static_cast<PdpClass*>(DAM_GetPageData(PDP_Get_PdpClass()))->nextPartKey = 1;  // 0 is no part
    TZMC_TestSetElementCounter(100);
    TZMC_TestTakeReports();
  }

  int32_t Line(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
    DataPH* page = nullptr;
    EXPECT_NE(PDL_InsertNewData(level, &r, &page), nullptr);
    return r.elementNo;
  }
  int32_t ViaAt(int32_t row, int32_t x, int32_t y, uint32_t status = 0) {
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.tableNo = row;
    r.p.pos.x = x, r.p.pos.y = y;
    r.status = status;
    DataPH* page = nullptr;
    EXPECT_NE(PDV_InsertNewData(&r, &page), nullptr);
    return r.elementNo;
  }
  // A text of w x h with its lower left corner at (x, y).
  int32_t Text(int16_t level, int32_t x, int32_t y, int32_t w, int32_t h) {
    TextRec t{};
    t.kind = kTextKind;
    t.x = x, t.y = y, t.width = w, t.height = h;
    t.corner[0] = {x, y + h}, t.corner[1] = {x, y}, t.corner[2] = {x + w, y + h}, t.corner[3] = {x + w, y};
    DataPH* page = nullptr;
    EXPECT_NE(PDT_InsertNewData(level, &t, &page), nullptr);
    return t.elementNo;
  }

  // A plane on the level: the outline, and an island when given (points
  // relative to the origin (0, 0)); its element number.
  int32_t Plane(int16_t level, const std::vector<FmtXY>& outline, const std::vector<FmtXY>& island = {}) {
    auto contour = [](uint16_t head, const std::vector<FmtXY>& pts) {
      plane_test::Contour c{head, 0, 0, {}};
      for (size_t i = 0; i < pts.size(); ++i)
        c.records.push_back({i == 0 ? kPzbStartPoint : kPzbPoint, pts[i].x, pts[i].y});
      c.records.push_back({kPzbPoint, pts[0].x, pts[0].y});  // closed
      return c;
    };
    std::vector<plane_test::Contour> cs{contour(kPzbOutlineHead, outline)};
    if (!island.empty()) cs.push_back(contour(kPzbIslandHead, island));
    DataPH* p = plane_test::BuildPlanePage(cs, 1, level);
    MinMaxRect r{};
    PZB_ReCalcArea(&r, p);
    dam_Set_area_of_DataPH(p, r.minx, r.miny, r.maxx, r.maxy, nullptr);
    int32_t no = 0;
    TZMC_ReqElementNo(TZMC_GetClient(), &no, 1);
    static_cast<PzbRec*>(DAM_GetPageData(p))[0].head.elementNo = no;
    return no;
  }
  DataPH* PlanePage(int32_t no) {
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
      if (PzbElementNo(p) == no) return p;
    return nullptr;
  }
  int PlaneCount() {
    int n = 0;
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0)) ++n;
    return n;
  }
  // A part of w x h with its lower left corner at (x, y) and one pin at its
  // middle on via row 'row' (6: shown nowhere); its element number.
  int32_t Part(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t status = 0, int32_t row = 5) {
    DataPH* part = PDP_AllocNewDataArea_Sym();
    EXPECT_NE(part, nullptr);
    dam_Set_cnt_of_DataPH(part, 1);
    SymbolRec& s = *PdpSymRecord(part);
    s.head = status;
    s.side = kPdpSideFront;
    const int32_t c[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
    std::copy(c, c + 8, s.body);
    std::copy(c, c + 8, s.padArea);
    s.x = x, s.y = y;
    TZMC_ReqElementNo(TZMC_GetClient(), &s.elementNo, 1);
    DataPH* pins = PDP_AllocNewDataArea_Pin(dam_Get_key_of_DataPH(part, 4), 1);
    EXPECT_NE(pins, nullptr);
    dam_Set_cnt_of_DataPH(pins, 1);
    QNFigRec& pin = *static_cast<QNFigRec*>(DAM_GetPageData(pins));
    pin.kind = kFigKindVia;
    pin.tableNo = row;
    pin.p.pos.x = x + w / 2, pin.p.pos.y = y + h / 2;
    return PdpSymRecord(PartPage(-1, part))->elementNo;
  }
  // The page of the part with the element number (or 'page' itself again).
  DataPH* PartPage(int32_t no, DataPH* page = nullptr) {
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
      if (p == page || (no >= 0 && PdpSymRecord(p)->elementNo == no)) return p;
    return nullptr;
  }
  SymbolRec& PartRec(int32_t no) { return *PdpSymRecord(PartPage(no)); }

  // Every record of the kind with the element number (copies share none).
  template <typename K>
  std::vector<typename K::Rec*> All(int32_t elementNo = -1) {
    std::vector<typename K::Rec*> out;
    by_flag::ForEachRecord<K>([&](DataPH*, int16_t, typename K::Rec& r) {
      if (elementNo < 0 || r.elementNo == elementNo) out.push_back(&r);
      return true;
    });
    return out;
  }
  template <typename K>
  typename K::Rec& One(int32_t elementNo) {
    auto v = All<K>(elementNo);
    EXPECT_EQ(v.size(), 1u) << elementNo;
    return *v.at(0);
  }
  QNFigRec& LineRec(int32_t no) { return One<FigLineKind>(no); }
  QNFigRec& ViaRec(int32_t no) { return One<FigViaKind>(no); }
  TextRec& TextRecOf(int32_t no) { return One<TextMarkKind>(no); }
  // The level of the page holding a line.
  int16_t LevelOfLine(int32_t no) {
    int16_t level = -1;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t l, QNFigRec& r) {
      if (r.elementNo == no) level = l;
      return true;
    });
    return level;
  }

  static SelKindFilter AllKinds(int32_t type = kEditCopyAll) {
    SelKindFilter f{};
    f.editType = type;
    for (int32_t& k : f.kinds) k = 1;
    return f;
  }
};

}  // namespace tolva::test
