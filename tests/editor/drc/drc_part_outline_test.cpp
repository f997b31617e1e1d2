// Part outline shapes: a full circle, closed chains of lines and arcs placed
// with the part, an outline with a gap, the outline level filters (DRC off,
// the layer, the swap level of a mirrored part) and deleted records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/store/page_lists.h"
#include "editor/drc/drc_area.h"
#include "editor/drc/drc_shapes.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

using tables2_test::Put;

constexpr int16_t kOutline = 5, kOutlineBack = 6, kOutlineOff = 7, kWiring = 1;
constexpr int32_t kShape = 40;
constexpr uint32_t kMirror = 1;
constexpr uint32_t Turn(int32_t degrees) { return uint32_t(degrees * 1000) << 8; }

QNFigRec LineRec(FmtXY a, FmtXY b) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 3, -1, -1, -1, a.x, a.y, b.x, b.y);
  return r;
}

// Counter-clockwise from s to e about c.
QNFigRec ArcRec(FmtXY c, int32_t radius, FmtXY s, FmtXY e) {
  QNFigRec r{};
  PDL_MakeNewQNArc(kFigKindArcCcw, &r, 3, -1, -1, -1, kPdlArcGiven, &s, &e, nullptr, &c, &radius);
  return r;
}

struct DrcPartOutline : tables2_test::DesignTables {
  std::vector<DrcFillPiece> shapes;
  int partPage = 0;  // stands for the placed part's page

  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(8);
    for (int16_t k : {kOutline, kOutlineBack, kOutlineOff}) SetLevel(k, k == kOutlineBack ? 2 : 1, 10);
    SetLevel(kWiring, 1, 2);
    for (int16_t k : {kOutline, kOutlineBack, kWiring}) Put<uint32_t>(Level(k), 24, 4);  // DRC on
    Put<int16_t>(Level(kOutline), 32, kOutlineBack);
    Put<int16_t>(Level(kOutlineBack), 32, kOutline);
    TablesUp();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
  }
  void Page(int16_t level, const std::vector<QNFigRec>& recs, int32_t shape = kShape) {
    DataPH* page = PDP_AllocNewDataArea_ShpLin(level, shape, int32_t(recs.size()));
    ASSERT_NE(page, nullptr);
    std::copy(recs.begin(), recs.end(), static_cast<QNFigRec*>(DAM_GetPageData(page)));
    dam_Set_cnt_of_DataPH(page, int32_t(recs.size()));
  }
  int Outline(int16_t layer, uint32_t placement = 0, FmtXY origin = {10000, 20000}) {
    return DrcPart_OutlineShape(ctx, layer, kShape, origin.x, origin.y, placement, &shapes, &partPage, 3);
  }
  // The piece's points, checking that its primitives close end to start.
  static std::vector<FmtXY> Points(const DrcFillPiece& p) {
    std::vector<FmtXY> pts;
    for (size_t k = 0; k < p.prims.size(); ++k) {
      const DRCLA& d = p.prims[k];
      const DRCLA& next = p.prims[(k + 1) % p.prims.size()];
      EXPECT_EQ(d.kind, kDrclaLine);
      EXPECT_EQ(d.flags, 0u);
      EXPECT_EQ(d.x2, next.x1);
      EXPECT_EQ(d.y2, next.y1);
      EXPECT_EQ(d.dx, d.x2 - d.x1);
      EXPECT_EQ(d.dy, d.y2 - d.y1);
      EXPECT_EQ(d.width, 1);
      EXPECT_EQ(d.net, -1);
      EXPECT_EQ(d.pin, -1);
      EXPECT_EQ(d.lineTable, 3);
      pts.push_back({d.x1, d.y1});
    }
    return pts;
  }
};

TEST_F(DrcPartOutline, OneFullCircleGivesAOnePrimitivePiece) {
  Page(kOutline, {ArcRec({0, 0}, 1000, {1000, 0}, {1000, 0})});
  ASSERT_EQ(Outline(0), 1);
  ASSERT_EQ(shapes.size(), 1u);
  const DrcFillPiece& p = shapes[0];
  EXPECT_EQ(p.source, &partPage);
  EXPECT_EQ(p.part, 3);
  EXPECT_EQ(p.level, kOutline);
  EXPECT_EQ(p.Last(), 0);
  EXPECT_EQ(p.secondCount, 0);
  const DRCLA& d = p.prims[0];
  // An arc to the check kernel: read as a line, its ends would be ordered
  // and its centre overwritten by the zero span of a point.
  EXPECT_EQ(d.kind, kDrclaArc);
  EXPECT_EQ(d.flags, kDrclaFlagArc);
  EXPECT_EQ(d.x1, 11000);
  EXPECT_EQ(d.y1, 20000);
  EXPECT_EQ(d.x2, 11000);
  EXPECT_EQ(d.y2, 20000);
  EXPECT_EQ(d.dx, 10000);
  EXPECT_EQ(d.dy, 20000);
  EXPECT_EQ(d.length, 1000);
  EXPECT_EQ(d.width, 1);
}

TEST_F(DrcPartOutline, ClosedLinesArePlacedWithThePart) {
  // Stored out of order and in mixed directions.
  Page(kOutline, {LineRec({0, 0}, {400, 0}), LineRec({400, 200}, {0, 200}), LineRec({400, 0}, {400, 200}),
                  LineRec({0, 0}, {0, 200})});
  ASSERT_EQ(Outline(1, Turn(90)), 1);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].Last(), 3);
  EXPECT_EQ(shapes[0].secondCount, 3);
  std::vector<FmtXY> pts = Points(shapes[0]);
  auto less = [](FmtXY a, FmtXY b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
  std::sort(pts.begin(), pts.end(), less);
  // Turned a quarter counter-clockwise about the part's origin (10000, 20000).
  const std::vector<FmtXY> corners = {{9800, 20000}, {9800, 20400}, {10000, 20000}, {10000, 20400}};
  ASSERT_EQ(pts.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(pts[i].x, corners[i].x);
    EXPECT_EQ(pts[i].y, corners[i].y);
  }
}

TEST_F(DrcPartOutline, ArcsMetAtEitherEndContinueTheChain) {
  // A 400 x 200 rectangle whose right side is a half circle of radius 100.
  // The chain runs from the bottom line's first end round the left side, so
  // it meets an arc stored from (400, 0) to (400, 200) at its second end (the
  // half circle bulges out) and one stored the other way at its first end
  // (counter-clockwise that way it bulges in). The enclosed area shows that
  // the arc's points follow the chain in order.
  const double kHalfDisc = 3.14159265 * 100 * 100 / 2;
  for (bool metAtFirst : {false, true}) {
    shapes.clear();
    const int32_t shape = metAtFirst ? kShape + 1 : kShape;
    const QNFigRec arc = metAtFirst ? ArcRec({400, 100}, 100, {400, 200}, {400, 0})
                                    : ArcRec({400, 100}, 100, {400, 0}, {400, 200});
    Page(kOutline, {LineRec({0, 0}, {400, 0}), arc, LineRec({400, 200}, {0, 200}), LineRec({0, 200}, {0, 0})}, shape);
    ASSERT_EQ(DrcPart_OutlineShape(ctx, 0, shape, 0, 0, 0, &shapes, &partPage, 3), 1);
    ASSERT_EQ(shapes.size(), 1u);
    const std::vector<FmtXY> pts = Points(shapes[0]);
    ASSERT_GT(pts.size(), 5u);  // the arc adds its division points
    double twice = 0;
    for (size_t k = 0; k < pts.size(); ++k) {
      const FmtXY a = pts[k], b = pts[(k + 1) % pts.size()];
      twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    const double expected = 400.0 * 200 + (metAtFirst ? -kHalfDisc : kHalfDisc);
    EXPECT_NEAR(std::abs(twice) / 2, expected, expected * 0.01) << metAtFirst;
  }
}

TEST_F(DrcPartOutline, AGapGivesTwoAndNoPiece) {
  Page(kOutline, {LineRec({0, 0}, {400, 0}), LineRec({400, 0}, {400, 200}), LineRec({400, 200}, {0, 200}),
                  LineRec({0, 200}, {0, 10})});
  EXPECT_EQ(Outline(0), 2);
  EXPECT_TRUE(shapes.empty());
}

TEST_F(DrcPartOutline, OutlineLevelFilters) {
  const std::vector<QNFigRec> square = {LineRec({0, 0}, {100, 0}), LineRec({100, 0}, {100, 100}),
                                        LineRec({100, 100}, {0, 100}), LineRec({0, 100}, {0, 0})};
  Page(kWiring, square);      // not an outline level
  Page(kOutlineOff, square);  // DRC off
  EXPECT_EQ(Outline(0), 0);
  Page(kOutline, square);  // layer 1
  EXPECT_EQ(Outline(2), 0);
  EXPECT_TRUE(shapes.empty());
  EXPECT_EQ(Outline(1), 1);
  EXPECT_EQ(Outline(0), 1);  // layer 0: any outline level
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[1].level, kOutline);
  // Mirrored, the page's level is read as its swap level (layer 2).
  EXPECT_EQ(Outline(1, kMirror), 0);
  EXPECT_EQ(Outline(2, kMirror), 1);
  EXPECT_EQ(shapes.back().level, kOutlineBack);
  const std::vector<FmtXY> pts = Points(shapes.back());
  for (FmtXY p : pts) EXPECT_LE(p.x, 10000);  // x negated about the origin
}

TEST_F(DrcPartOutline, DeletedRecordsArePassedOver) {
  QNFigRec dead = LineRec({5000, 5000}, {6000, 5000});
  dead.status |= kFigDeleted;
  Page(kOutline, {dead, LineRec({0, 0}, {100, 0}), LineRec({100, 0}, {0, 100}), LineRec({0, 100}, {0, 0})});
  ASSERT_EQ(Outline(0), 1);
  EXPECT_EQ(shapes[0].Last(), 2);
  // A second call finds the same outline: the used marks were cleared.
  ASSERT_EQ(Outline(0), 1);
  EXPECT_EQ(shapes[1].Last(), 2);
}

}  // namespace
