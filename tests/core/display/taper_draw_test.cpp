/*
 * Paints a page of two tapers and counts the calls that reach the recording context, in all and in
 * the highlight colour. Between paints the tests change only the tapers' status and level and the
 * ignore mode. Both tapers have the same shape, so each should add the same number of calls. The
 * draw state is kept from paint to paint, so anything one taper left behind in it would show in
 * the counts.
 */
#include <gtest/gtest.h>

#include "core/db/figures/fig_taper.h"
#include "core/display/page_draw.h"
#include "tests/core/display/redraw_fixture.h"

namespace {

// Two straight figure tapers on level 1, along y = 0 and y = 100000, each
// from far out on x to a pad of half width 30000 at x = 0 (two fan lines).
struct TaperDraw : tolva::test::RedrawFixture {
  DrawState ds = NewDrawState();
  void* page = nullptr;
  const DspRect clip{-1000000, 1000000, 1000000, -1000000};

  void SetUp() override {
    RedrawFixture::SetUp();
    page = DDM_CreateFigTaperPage(ctx);
    ASSERT_NE(page, nullptr);
    for (int32_t i = 0; i < 2; ++i) {
      const int32_t y = 100000 * i;
      DDM_MakeFmtFigTaper(ctx, 1, 5, 0, 0, kFigTaperStraight, 500000, y, 0, y, 0, 0, 0, 10000, 0, y, 30000,
                          kFigTaperAtFirst,
                          FigTaperPageRecord(page, i));
    }
    DAM_SetCount(dam(), page, 2);
    ds.dataCode = 0xA50E0;
  }
  FigTaperRec* Taper(int i) { return FigTaperPageRecord(page, i); }
  int Highlighted() const {
    int n = 0;
    for (const auto& e : dc.Entries())
      if (e.pen.color == kToolHighlight && (e.call.rfind("LineTo", 0) == 0 || e.call.rfind("Polygon", 0) == 0)) ++n;
    return n;
  }
};

TEST_F(TaperDraw, EachTaperIsPaintedWithItsOwnState) {
  DDM_DrawFigTaperPage(ctx, ctx, &sc, &ds, clip, page);
  const int both = Drawn();
  ASSERT_GT(both, 0);
  dc.Clear();
  Taper(1)->status = 0x2;  // in use: left to its painter
  DDM_DrawFigTaperPage(ctx, ctx, &sc, &ds, clip, page);
  const int one = Drawn();
  EXPECT_EQ(one * 2, both);
  dc.Clear();
  // Taper 1 still has status 0x2 here, so this count comes from taper 0 alone.
  Taper(0)->status = 0x4;  // highlighted: only its own fan
  DDM_DrawFigTaperPage(ctx, ctx, &sc, &ds, clip, page);
  const int alone = Highlighted();
  EXPECT_GT(alone, 0);
  dc.Clear();
  Taper(1)->status = 0;
  DDM_DrawFigTaperPage(ctx, ctx, &sc, &ds, clip, page);
  // Taper 1 is painted again but adds nothing highlighted: the highlight of taper 0 must not carry
  // over to it.
  EXPECT_EQ(Highlighted(), alone);
  EXPECT_EQ(Drawn(), both);
}

TEST_F(TaperDraw, HiddenLevelsShowOnlyHighlightedTapersInIgnoreModeTwo) {
  Taper(0)->level = Taper(1)->level = 3;
  Taper(0)->status = 0x4;
  DDM_DrawFigTaperPage(ctx, ctx, &sc, &ds, clip, page);
  EXPECT_EQ(Drawn(), 0);
  ENV_SetDispLevelIgnoreMode(ctx, 2);
  DDM_DrawFigTaperPage(ctx, ctx, &sc, &ds, clip, page);
  EXPECT_GT(Drawn(), 0);
  // Taper 1 is on the same hidden level without the highlight, so any call from it would make the
  // counts differ.
  EXPECT_EQ(Drawn(), Highlighted());
}

}  // namespace
