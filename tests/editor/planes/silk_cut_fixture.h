// The silk-cut tests' design: the figure paint design with the minimum line
// length 1000, the figure class page, recorded change reports and helpers that
// store silk lines and arcs and list the live ones of a level.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/environ_access.h"
#include "editor/figure/fig_kinds.h"
#include "editor/planes/silk_cut_geometry.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace tolva::test {

struct SilkCutFixture : FigPaintFixture {
  TzmcReportRecorder recorder;

  void SetUp() override {
    FigPaintFixture::SetUp();
    ENV_SetLineLenMin(env, 1000);
    ASSERT_EQ(PDL_ModuleInit(ctx), 1);
    TZMC_TestSetElementCounter(100);
    TZMC_TestTakeReports();
  }

  static QNFigRec LineRec(FmtXY a, FmtXY b, uint32_t status = 0) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 5, -1, -1, -1, a.x, a.y, b.x, b.y);
    r.status = status;
    return r;
  }
  static QNFigRec ArcRec(int16_t kind, FmtXY c, int32_t radius, FmtXY s, FmtXY e, uint32_t status = 0) {
    QNFigRec r{};
    PDL_MakeNewQNArc(kind, &r, 5, -1, -1, -1, kPdlArcGiven, &s, &e, nullptr, &c, &radius);
    r.status = status;
    return r;
  }
  // Stores the record on the level; the target that names it.
  SilkCutTarget Put(int16_t level, QNFigRec r) {
    DataPH* page = nullptr;
    QNFigRec* at = PDL_InsertNewData(level, &r, &page);
    EXPECT_NE(at, nullptr);
    return SilkCut_Target(page, static_cast<int32_t>(at - static_cast<QNFigRec*>(DAM_GetPageData(page))));
  }
  // The live records of the level, oldest first.
  static std::vector<QNFigRec> Live(int16_t level) {
    std::vector<QNFigRec> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t l, QNFigRec& r) {
      if (l == level && !(r.status & kFigDeleted)) out.push_back(r);
      return true;
    });
    return out;
  }
};

}  // namespace tolva::test
