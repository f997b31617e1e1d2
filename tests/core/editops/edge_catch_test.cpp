#include "core/editops/edge_catch.h"

#include <gtest/gtest.h>

#include "core/display/display_context.h"
#include "core/nets/sig_register.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

// One straight signal line of 10 mm on level 1; 5 pixels are 5 units.
struct EdgeCatch : tables2_test::DesignTables {
  DisplaySC sc{};
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(4);
    TablesUp();
    WIN_SetLineDispMode(ctx, 1);
    sc.unitsX = sc.unitsY = 1;
    sc.zoom = 1;
    tolva::test::StringBuf s(2);
    s.Add(0x111, 0, 0).Add(0x112, 1000000, 0);
    s.head()->level = 1;
    DAMPageNo no{};
    ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), 3, "N", "", &no), 0);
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

}  // namespace
