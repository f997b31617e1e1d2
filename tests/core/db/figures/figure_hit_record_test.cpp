#include <gtest/gtest.h>

#include "core/db/figures/figure_hit.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/record_bytes.h"
#include "core/tables/line_table.h"
#include "core/tables/system_table.h"
#include "tests/core/db/store/memory_store.h"

namespace {

// A design whose line-table row 1 is 200 units wide.
struct FigureHit : tolva::test::MemoryStore {
  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TLL_ModuleInit(ctx, 0), 1);
    auto* rows = reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16);
    for (ZLinTbl* row : {rows, rows + 1}) {
      row->aptNo = 0;
      row->width = 200;
    }
  }
  QNFigRec Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
    return r;
  }
  QNFigRec Arc(int16_t kind, FmtXY s, FmtXY e, FmtXY c, int32_t radius) {
    QNFigRec r{};
    PDL_MakeNewQNArc(kind, &r, 1, -1, -1, -1, kPdlArcGiven, &s, &e, nullptr, &c, &radius);
    return r;
  }
};

TEST_F(FigureHit, LinesHitAtTheirEndsFirstAndAlongTheBodyWithHalfTheWidth) {
  ASSERT_EQ(TLL_Get_ZLinWidth(TLL_Get_TllClass(), 1), 200);
  const QNFigRec l = Line(0, 0, 10000, 0);
  struct Case {
    FmtXY p;
    int hit;
  } cases[] = {
      {{0, 0}, 1},         // on the start, also on the body
      {{10000, 50}, 2},    // near the end
      {{5000, 105}, 3},    // 15 units beside the line's edge: 5 + 100 reach
      {{5000, 106}, 0},
      {{-200, 0}, 0},      // beyond the start and its reach
  };
  for (const Case& c : cases) EXPECT_EQ(pDL_PointOnLine(0, c.p, 5, 5, &l), c.hit) << c.p.x << "," << c.p.y;
}

TEST_F(FigureHit, ArcsTestTheirCircleBoxBeforeTheWidthIsAdded) {
  // Counterclockwise quarter from (10000, 0) to (0, 10000) about the origin.
  const QNFigRec ccw = Arc(kFigKindArcCcw, {10000, 0}, {0, 10000}, {0, 0}, 10000);
  const QNFigRec cw = Arc(kFigKindArcCw, {0, 10000}, {10000, 0}, {0, 0}, 10000);
  struct Case {
    FmtXY p;
    int hit;
  } cases[] = {
      {{10015, 5000}, 0},  // 15 outside the circle's box: missed, though within half the width
      {{7071, 7071}, 3},   // on the body
      {{7130, 7130}, 3},   // 83 beyond the radius: within 5 + 100
      {{-7071, -7071}, 0}, // on the circle, off the quarter
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pDL_PointOnArc(0, c.p, 5, 5, &ccw), c.hit) << c.p.x << "," << c.p.y;
    EXPECT_EQ(pDL_PointOnArc(0, c.p, 5, 5, &cw), c.hit) << "clockwise " << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(pDL_PointOnArc(0, FmtXY{10000, 50}, 5, 5, &ccw), 1);
  EXPECT_EQ(PDL_OnArcPointCheck(&cw, 7071, 7071), 0);
  EXPECT_NE(PDL_OnArcPointCheck(&cw, -7071, 7071), 0);
}

TEST_F(FigureHit, PolygonTests) {
  const FmtXY square[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  const QNFigRec inside = Line(500, 500, 5000, 500);
  const QNFigRec endInside = Line(5000, 500, 500, 500);
  const QNFigRec through = Line(-500, 500, 1500, 600);
  const QNFigRec apart = Line(3000, 0, 4000, 0);
  const QNFigRec nearBy = Line(-500, 1500, -100, 1100);  // in the grown box, crossing no edge
  EXPECT_EQ(pDL_LineInBox(0, 4, square, 10, 10, &inside), 1);
  EXPECT_EQ(pDL_LineInBox(0, 4, square, 10, 10, &endInside), 2);
  EXPECT_EQ(pDL_LineInBox(0, 4, square, 10, 10, &through), 3);
  EXPECT_EQ(pDL_LineInBox(0, 4, square, 10, 10, &apart), 0);
  EXPECT_EQ(pDL_LineInBox(0, 4, square, 1000, 1000, &nearBy), 0);
  // The arc bulges over the closing edge x = 0; its clockwise twin bulges away.
  const QNFigRec arc = Arc(kFigKindArcCcw, {-200, 200}, {-200, 800}, {-200, 500}, 300);
  const QNFigRec arcAway = Arc(kFigKindArcCw, {-200, 200}, {-200, 800}, {-200, 500}, 300);
  EXPECT_EQ(pDL_ArcInBox(0, 4, square, 10, 10, &arc), 3);
  EXPECT_EQ(pDL_ArcInBox(0, 4, square, 10, 10, &arcAway), 0);
}

}  // namespace
