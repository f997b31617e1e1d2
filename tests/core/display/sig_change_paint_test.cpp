/*
 * Paints a changed signal line into a recording device context and checks the result code, the
 * line call and the pen, brush and raster operation it was drawn with. The fixture ties a work
 * record to one row of the line table, and the tests vary that row, the level bits and the
 * record's status before painting. The recording grows until it is cleared, so the table test
 * clears it ahead of each case. The last test calls the pen selection directly, to follow one pen
 * from creation to release.
 */
#include "core/display/sig_change_paint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dc_recording.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

// Line row 5 on level 3 (level colour 4), one design unit a pixel.
struct SigChangePaint : tables2_test::DesignTables {
  plat::RecordingDc dc;
  DisplaySC sc{};
  EdtChnWorkRec work{};

  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(8);
    TablesUp();
    ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);
    sc.dc = &dc;
    sc.colourFlag = sc.paletteFlag = 1;
    sc.unitsX = sc.unitsY = 1;
    sc.zoom = 1.0;
    work.fig.tableNo = 5;
    work.fig.u.ends = {0, 0, 100, 0};
  }
  ZLinTbl* Row() {
    // The rows start 16 bytes past the page header and are 72 bytes each, so row 5 lies 360 bytes
    // further on. It must stay the row named by work.fig.tableNo, or the tests would edit a row
    // the painter does not read.
    return reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 +
                                      size_t(5) * 72);
  }
  // The entry of the drawn line, or null when nothing was drawn.
  const plat::RecordingDc::Entry* Drawn() const {
    auto it = std::find_if(dc.Entries().begin(), dc.Entries().end(),
                           [](const auto& e) { return e.call.rfind("LineTo", 0) == 0; });
    return it == dc.Entries().end() ? nullptr : &*it;
  }
};

TEST_F(SigChangePaint, PenTableByWidthModeAndStatus) {
  struct Case {
    int32_t width;
    uint16_t rowMode;  // the row's own mode: 1 filled, 2 thin, 3 outline
    uint32_t status;
    uint16_t levelBits;
    int result;
    int penWidth;
    bool hollow;
    // Palette colours carry 0x1000000 with the index in the low bits: 0x1000004 is the level's
    // colour 4, while selected and deleted lines take index 0.
    plat::ColorRef colour;
    int rop;
    unsigned style;
  };
  const Case cases[] = {
      {10, 3, 0, 0, 1, 0, true, 0x1000004, plat::R2_MERGEPEN, plat::PS_SOLID},             // outline
      {10, 1, 0, 0, 1, 0, false, 0x1000004, plat::R2_MERGEPEN, plat::PS_SOLID},            // filled, a straight line
      {10, 2, 0, 0, 0, 0, false, 0, 0, 0},                                                 // no pen for other modes
      {2, 2, 0, 0, 1, 2, false, 0x1000004, plat::R2_MERGEPEN, plat::PS_SOLID},             // thin: the width
      {2, 3, kFigInUse, 0, 1, 2, false, 0x1000000, plat::R2_COPYPEN, plat::PS_SOLID},      // selected
      {2, 3, kFigDeleted, 0x4000, 1, 2, false, 0x1000000, plat::R2_COPYPEN, plat::PS_DASH}, // dashed level
  };
  for (const Case& c : cases) {
    dc.Clear();
    Row()->aptNo = 0;
    Row()->width = c.width;
    Row()->dispMode = c.rowMode;
    tables2_test::Put<uint16_t>(Level(3), 16, c.levelBits);
    work.fig.status = c.status;
    EXPECT_EQ(DDM_EdtChnSigPaintLine(ctx, ctx, &sc, 3, &work, 0), c.result) << c.width << ' ' << c.rowMode;
    EXPECT_EQ(work.fig.kind, 0);
    const auto* e = Drawn();
    if (!c.result) {
      EXPECT_EQ(e, nullptr);
      continue;
    }
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->call, "LineTo 100 0");
    // A pen of width 0 is recorded with width 1, hence the lower bound.
    EXPECT_EQ(e->pen.width, std::max(c.penWidth, 1)) << c.width << ' ' << c.rowMode;
    EXPECT_EQ(e->pen.color, c.colour);
    EXPECT_EQ(e->pen.style & plat::PS_STYLE_MASK, c.style);
    EXPECT_EQ(e->rop, c.rop);
    if (c.hollow) {
      EXPECT_TRUE(e->brush.null);
    }
  }
}

TEST_F(SigChangePaint, AHiddenLevelDrawsNothing) {
  Row()->aptNo = 0;
  Row()->width = 2;
  tables2_test::Put<uint16_t>(Level(3), 16, 0x8000);
  // The result is the level's own 0x8000 bit, so a nonzero result does not mean that a line was
  // drawn.
  EXPECT_EQ(DDM_EdtChnSigPaintLine(ctx, ctx, &sc, 3, &work, 0), 0x8000);
  EXPECT_TRUE(dc.Calls().empty());
}

TEST_F(SigChangePaint, ThePenIsMadeOnlyWhenAskedAndReleasedWithCodeZero) {
  Row()->aptNo = 0;
  Row()->width = 2;
  DrawState ds = NewDrawState();
  ds.dataCode = kPageCodeFigLinePage;
  ds.level = 3;
  ds.tableRow = 5;
  ds.halfWidth = 2;
  ASSERT_EQ(DDM_EdtChnSigPenSet(ctx, &sc, &ds, &work.fig), 1);
  // With changed cleared and the same fields in the state, the second call below keeps the pen,
  // and the count of selections stays at 1.
  EXPECT_EQ(ds.changed, 0);
  const auto selections = [&] { return std::count(dc.Calls().begin(), dc.Calls().end(), "SelectObject pen"); };
  EXPECT_EQ(selections(), 1);
  ASSERT_EQ(DDM_EdtChnSigPenSet(ctx, &sc, &ds, &work.fig), 1);
  EXPECT_EQ(selections(), 1);
  ds.dataCode = 0;
  ASSERT_EQ(DDM_EdtChnSigPenSet(ctx, &sc, &ds, nullptr), 1);
  EXPECT_EQ(ds.createdPen, plat::GdiObject{});
}

}  // namespace
