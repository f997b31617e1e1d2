// The polygon selection on signal data: what lies inside or crosses the
// polygon is marked, rats only when locked data is not taken, and the view
// is drawn again only when something was marked.
#include "editor/routing/sig_polygon_select.h"

#include <gtest/gtest.h>

#include <array>

#include "core/editops/sig_polygon_mark.h"
#include "core/nets/sig_via.h"
#include "editor/common/sig_rubbers.h"
#include "tests/editor/routing/route_cmd_fixture.h"

namespace {

using route_commit_test::kNet;

struct PolygonSelect : tolva::test::RouteCmdFixture {
  RubberList* band = nullptr;
  void TearDown() override {
    RubberListFree(nullptr, band, "");
    RouteCmdFixture::TearDown();
  }
  // A closed polygon through the corners as the polyline band holds it.
  void Polygon(std::initializer_list<FmtXY> corners) {
    RubberListFree(nullptr, band, "");
    band = nullptr;
    for (FmtXY c : corners) band = SigPolylineRubberAdd(nullptr, band, c.x, c.y);
  }
  SigVia* ViaOf(int32_t x) {
    SigVia v{};
    v.length = kSigViaBytes;
    v.kind = kSigKindVia;
    v.viaNo = 1;
    v.x = x;
    return static_cast<SigVia*>(DDM_RegistorSigVia(ctx, &v, kNet, "N", "", nullptr));
  }
};

TEST_F(PolygonSelect, WhatLiesInsideOrCrossesIsMarkedAndOnlyThenPainted) {
  ENV_SetRatsDisp(env, 1);
  SigStringData* s = Str({{0, 0}, {10000, 0}, {30000, 0}});
  Rats({0, 5000}, {10000, 5000});
  SigVia* far = ViaOf(90000);
  const size_t before = port.Invalidations().size();
  Polygon({{50000, 50000}, {60000, 50000}, {60000, 60000}});
  EXPECT_EQ(SigPolygonSelect(ctx, band, 0), 0);
  EXPECT_EQ(port.Invalidations().size(), before) << "nothing marked, nothing painted";

  // Around the first segment and the rats' left end; the second segment
  // crosses the right edge.
  Polygon({{-1000, -1000}, {12000, -1000}, {12000, 6000}, {-1000, 6000}});
  EXPECT_EQ(SigPolygonSelect(ctx, band, 1), 2) << "taking locked data: no rats";
  EXPECT_GT(port.Invalidations().size(), before);
  EXPECT_TRUE(SigStringPoint(s, 0)->furtherMarks & (kPolyMarkStraight >> 16));
  EXPECT_TRUE(SigStringPoint(s, 1)->furtherMarks & (kPolyMarkStraight >> 16));
  EXPECT_FALSE(far->status & kPolyMarkRecord);
  EXPECT_EQ(SigPolygonSelect(ctx, band, 0), 3) << "with the rats";
  ENV_SetRatsDisp(env, 0);
  EXPECT_EQ(SigPolygonSelect(ctx, band, 0), 2) << "hidden rats are not marked";
}

TEST_F(PolygonSelect, TheDeleteBandRunsFromTheMiddleOfThePickedSegmentToTheCursor) {
  SigStringData* s = Str({{0, 0}, {10001, 3001}});
  RubberList* l = SigDeleteRubber(ctx, Seg(s, 0));
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->stepCount, 2);
  const RubberStep* st = RubberListSteps(l);
  EXPECT_EQ((std::array<int32_t, 3>{st[0].kind, st[0].x, st[0].y}), (std::array<int32_t, 3>{273, 5000, 1500}));
  EXPECT_EQ(st[1].kind, 402);
  RubberListFree(nullptr, l, "");
  EXPECT_EQ(SigDeleteRubber(ctx, nullptr), nullptr);
}

}  // namespace
