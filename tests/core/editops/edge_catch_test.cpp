#include "core/editops/edge_catch.h"

#include <gtest/gtest.h>

#include "core/display/display_context.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "core/tables/via_table_internal.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/line_row_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

// One straight signal line of 10 mm on level 1; 5 pixels are 5 units.
struct EdgeCatch : tables2_test::DesignTables {
  DisplaySC sc{};
  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(8);
    MakeLevels(4);
    TablesUp();
    WIN_SetLineDispMode(ctx, 1);
    sc.unitsX = sc.unitsY = 1;
    sc.zoom = 1;
    Line(0, 0, 3, "N");
  }
  // A 10 mm line from x 0 at height y of line-table row 'row' in the net.
  void Line(int32_t y, int32_t row, int32_t net, const char* name) {
    tolva::test::StringBuf s(2);
    s.Add(0x111, 0, y).Add(0x112, 1000000, y);
    s.head()->level = 1;
    s.head()->lineNo = row;
    DAMPageNo no{};
    ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), net, name, "", &no), 0);
  }
};

TEST_F(EdgeCatch, ALineEndWithinTwoMillimetresIsTaken) {
  struct Case {
    FmtXY p;
    int hit;
    FmtXY want;
  } cases[] = {
      {{900000, 3}, 1, {1000000, 0}},  // 1 mm from the end, on the body
      {{150000, 0}, 1, {0, 0}},        // 1.5 mm from the start
      {{700000, 0}, 0, {700000, 0}},   // 3 mm from the nearer end
      {{900000, 50}, 0, {900000, 50}}, // beside the body
  };
  for (const Case& c : cases) {
    FmtXY p = c.p;
    EXPECT_EQ(Edge_Catch4Signal(ctx, &sc, &p, 0), c.hit) << c.p.x;
    EXPECT_EQ(p.x, c.want.x);
    EXPECT_EQ(p.y, c.want.y);
  }
  WIN_SetLineDispMode(ctx, 0);
  FmtXY p{900000, 0};
  EXPECT_EQ(Edge_Catch4Signal(ctx, &sc, &p, 0), 0);
}

// A 2 mm wide line: the catch measures from its drawn edge, and a page is
// only passed over when the point lies beyond the width too.
TEST_F(EdgeCatch, AWideLineIsCaughtAtItsDrawnEdge) {
  SetAperture(3, 2000, 2000);
  tolva::test::SetLineAperture(ctx, 1, 3);
  ASSERT_NO_FATAL_FAILURE(Line(500000, 1, 4, "W"));
  struct Case {
    FmtXY p;
    int hit;
  } cases[] = {
      {{900000, 501003}, 1},  // within half the width and the 5 units of the catch
      {{900000, 498997}, 1},
      {{900000, 501010}, 0},  // past both
  };
  for (const Case& c : cases) {
    FmtXY p = c.p;
    EXPECT_EQ(Edge_Catch4Signal(ctx, &sc, &p, 0), c.hit) << c.p.y;
    EXPECT_EQ(p.x, c.hit ? 1000000 : 900000);
  }
}

// A via of row 1 at the origin whose pad on level 1 (display slot 0) is
// aperture 3, 2000 wide.
struct ViaCatch : tables2_test::DesignTables {
  DisplaySC sc{};
  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(8);
    MakeLevels(4);
    SetLevel(1, 1, 2);
    tables2_test::Put<int32_t>(Level(1), 12, 1);
    TablesUp();
    WIN_SetViaDispMode(ctx, 1);
    VT_Head(DDM_Open_ViaTable(ctx))->slots[0].level = 1;
    TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), 1)->apt[1] = 3;
    sc.unitsX = sc.unitsY = 1;
    sc.zoom = 1;
    SigVia v{};
    v.length = kSigViaBytes;
    v.kind = kSigKindVia;
    v.viaNo = 1;
    DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, 3, "N", "", 4));
    ASSERT_NE(DDM_RegistorSigVia(ctx, &v, 3, "N", "", nullptr), nullptr);
  }
};

TEST_F(ViaCatch, ASquarePadOfHeightZeroIsCaughtAsASquareARoundOneByDistance) {
  struct Case {
    uint16_t shape;
    FmtXY p;
    int hit;
  } cases[] = {
      {1, {995, 995}, 1},  // square: (2000 + 5) / 2 = 1002 either way
      {1, {1010, 0}, 0},
      {0, {995, 995}, 0},  // round: 1407 from the centre
      {0, {700, 700}, 1},
  };
  for (const Case& c : cases) {
    SetAperture(3, 2000, 0, c.shape);
    FmtXY p = c.p;
    EXPECT_EQ(Edge_Catch4SigVia(ctx, &sc, &p, 0), c.hit) << c.shape << " " << c.p.x;
    EXPECT_EQ(p.x, c.hit ? 0 : c.p.x);
  }
  WIN_SetViaDispMode(ctx, 0);
  FmtXY p{0, 0};
  EXPECT_EQ(Edge_Catch4SigVia(ctx, &sc, &p, 0), 0);
}

}  // namespace
