// A design for the figure taper tests: the catch tests' tables with a test
// view, line row 1 10000 wide, and helpers that store figure lines on a level
// and straight tapers on them.
#pragma once
#include <algorithm>
#include <vector>

#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "tests/core/display/display_fixture.h"
#include "tests/core/select/select_fixture.h"
#include "tests/core/tables/line_row_fixture.h"

namespace fig_taper_test {

struct FigTaperDesign : select_test::SelectDesign {
  std::vector<uint32_t> paintedStatus;  // first line's status of each taper paint (any mode)
  std::vector<uint32_t> paintCodes;

  void SetUp() override {
    SelectDesign::SetUp();
    ENV_SetLineLenMin(env, 1);
    tolva::test::SetUpTestView(port, env);
    SetAperture(1, 10000, 10000);
    tolva::test::SetLineAperture(ctx, 1, 1);
    port.SetPaintHandler([this](uint32_t code, const void* item) -> intptr_t {
      if ((code & ~0xFu) == kPageCodeFigTaper && item) {
        paintCodes.push_back(code);
        paintedStatus.push_back(DDML_Records(static_cast<const DDMLHead*>(item))[0].fig.status);
      }
      return 1;
    });
    TZMC_TestTakeReports();
  }
  // The view's last invalidation is one rectangle reaching over the design
  // point.
  void ExpectLastRepaintOver(FmtXY p) {
    ASSERT_FALSE(port.Invalidations().empty());
    const auto& rect = port.Invalidations().back().rect;
    ASSERT_TRUE(rect.has_value());
    DisplaySC* sc = DSP_GetDisplaySC(view, nullptr, nullptr);
    ASSERT_NE(sc, nullptr);
    const FmtXY d = DSP_LPtoDPz(sc, p.x, p.y);
    const plat::Point at = sc->dc->LPtoDP(plat::Point{d.x, d.y});
    DSP_ReleaseSC(view, sc);
    EXPECT_LE(std::min(rect->left, rect->right), at.x);
    EXPECT_GE(std::max(rect->left, rect->right), at.x);
    EXPECT_LE(std::min(rect->top, rect->bottom), at.y);
    EXPECT_GE(std::max(rect->top, rect->bottom), at.y);
  }
  // A straight line of row 1 on the level; its place (page data, index).
  struct At {
    DAMPageNo page;
    int32_t index;
  };
  At AddLine(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
    DataPH* page = nullptr;
    QNFigRec* rec = PDL_InsertNewData(level, &r, &page);
    EXPECT_NE(rec, nullptr);
    void* data = DAM_GetPageData(page);
    return {No(data), int32_t(rec - static_cast<QNFigRec*>(data))};
  }
  QNFigRec* Line(At at) { return static_cast<QNFigRec*>(DAM_GetPage(dam(), at.page)) + at.index; }
  // A straight taper of the line at 'pad' (half width 30000) toward 'far'.
  FigTaperRec* AddTaper(At at, int16_t level, FmtXY pad, FmtXY far, uint32_t status, int32_t elementNo) {
    FigTaperRec t{};
    DDM_MakeFmtFigTaper(ctx, level, 1, 0, 0, kFigTaperStraight, far.x, far.y, pad.x, pad.y, 0, 0, 0, 5000, pad.x,
                        pad.y, 30000, status, &t);
    t.elementNo = elementNo;
    return DDM_RegistorFigTaper(ctx, &t, level, &Line(at)->taperPage);
  }
};

}  // namespace fig_taper_test
