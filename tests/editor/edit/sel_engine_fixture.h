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
#include "editor/edit/sel_mark.h"
#include "editor/figure/fig_kinds.h"
#include "editor/parts/text_kind_marks.h"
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
