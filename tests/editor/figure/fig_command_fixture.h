// The figure commands through the command thread: the figure paint design
// (levels 1-8 with level 1 and 2 on layers 1 and 2 of data type 2, line row 5
// active, via row 5 active with aperture 7 on levels 1 and 2) with a view
// of 100 design units a pixel, the class page, the minimum line length 1000,
// recorded change reports, and helpers that store lines, vias and free
// flashes and find them again.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/level_table_internal.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace tolva::test {

struct FigCommandFixture : CommandThread<FigPaintFixture> {
  TzmcReportRecorder recorder;
  char panelMarks[kPanelCount] = {};

  void SetUp() override {
    CommandThread::SetUp();
    PdlWorkFree(nullptr);  // each command allocates its own
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &panelMarks[i];
    ViewWndState* v = port.State();
    v->unitsPerPixel = v->unitsPerPixelY = 100;
    v->x1 = -10000, v->y1 = 5000, v->x2 = 10000, v->y2 = -5000;
    ENV_SetLineLenMin(env, 1000);
    ASSERT_EQ(PDL_ModuleInit(ctx), 1);
    SetLevel(2, 2, 2);
    tables2_test::Put<int32_t>(Level(2), 12, 2);  // level 2 lands on via layer 2
    TVT_Get_TvtViaLayerTbl(Vias())[2].layer = 2;
    Via(5)->apt[2] = 7;
    TVT_Set_ActiveQNViaNo(Vias(), 5);
    tLL_SetActiveLTblNo(TLL_Get_TllClass(), 5);
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
    TZMC_TestSetElementCounter(100);
    TZMC_TestTakeReports();
  }

  PanelRecord* FigValues() { return PANEL_Record(main.get(), kFigValuesPanelNo); }
  int16_t ActiveLevel() { return TLV_GetActiveLevel(DDM_Open_LevelTable(ctx)); }
  // Levels 1 and 2 designated for the continuous line.
  void Designate(std::initializer_list<int16_t> levels) {
    DataPH* t = DDM_Open_LevelTable(ctx);
    // Only levels on a copper layer can be designated: give each one.
    int32_t rows = 0;
    LevelRec* row = TLV_LevelRows(t, &rows);
    uint32_t pos = 1;
    for (int16_t l : levels) {
      if (l <= rows && row[l].layer == 0) row[l].layer = l;
      TLV_SetLevStatus(t, l, kLevStatusListed | pos++);
    }
    PanelSet(FigValues(), fig_values::kDesignatedLevelCount, static_cast<int32_t>(levels.size()));
  }

  int32_t Line(int16_t level, FmtXY a, FmtXY b) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, a.x, a.y, b.x, b.y);
    DataPH* page = nullptr;
    EXPECT_NE(PDL_InsertNewData(level, &r, &page), nullptr);
    return r.elementNo;
  }
  // An arc of the kind with line row 5, its ends, centre and radius as given.
  int32_t Arc(int16_t level, int16_t kind, FmtXY centre, FmtXY s, FmtXY e, int32_t radius) {
    QNFigRec r{};
    PDL_MakeNewQNArc(kind, &r, 5, -1, -1, -1, kPdlArcGiven, &s, &e, nullptr, &centre, &radius);
    DataPH* page = nullptr;
    EXPECT_NE(PDL_InsertNewData(level, &r, &page), nullptr);
    return r.elementNo;
  }
  int32_t ViaAt(FmtXY at, uint32_t status = 0) {
    QNFigRec r = ViaRec(at.x, at.y, status);
    DataPH* page = nullptr;
    EXPECT_NE(PDV_InsertNewData(&r, &page), nullptr);
    return r.elementNo;
  }

  struct Found {
    int16_t level;
    QNFigRec rec;
  };
  // Every live record of the kind family, with its page's level.
  template <typename K>
  std::vector<Found> Live() {
    std::vector<Found> out;
    by_flag::ForEachRecord<K>([&](DataPH*, int16_t level, QNFigRec& r) {
      if (!FigIsDeleted(r)) out.push_back({level, r});
      return true;
    });
    return out;
  }
  std::vector<Found> Lines() { return Live<FigLineKind>(); }
  std::vector<Found> Vias2() { return Live<FigViaKind>(); }
  QNFigRec* Find(int32_t elementNo) {
    QNFigRec* hit = nullptr;
    auto look = [&](DataPH*, int16_t, QNFigRec& r) {
      if (r.elementNo == elementNo) hit = &r;
      return true;
    };
    by_flag::ForEachRecord<FigLineKind>(look);
    by_flag::ForEachRecord<FigViaKind>(look);
    return hit;
  }

  std::vector<PortCall> Beeps() { return ui->Calls(PortCall::kBeep); }
  static std::vector<std::pair<int, uint32_t>> Ops(const std::vector<TzmcReport>& reports) {
    std::vector<std::pair<int, uint32_t>> out;
    for (const TzmcReport& r : reports) out.push_back({r.operation, r.dataCode});
    return out;
  }
};

}  // namespace tolva::test
