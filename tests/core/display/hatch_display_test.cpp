/*
 * Follows plane pages through their way to the display: a page is placed (moved, mirrored) into an
 * image, the image is turned into outline records, and the hatching calls fill a temporary record
 * with outlines, hatch lines or both. Pages built by Plane are found through the store, so some
 * tests never pass them on. Calls that take a record hand one back, and the tests go on with the
 * returned pointer until they end it; placed images are released separately with MemFree.
 */
#include "core/display/hatch_display.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/planes/plane_page.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/display/redraw_fixture.h"

namespace {

using plane_test::Contour;
constexpr uint16_t kP = kPzbPoint, kS = kPzbStartPoint, kCcw = kPzbArcCcw;

// Plane line 1 takes aperture 7 (300 round); level 2 is the swap level of 1.
struct HatchDisplay : tolva::test::RedrawFixture {
  void SetUp() override {
    RedrawFixture::SetUp();
    tables2_test::Put<int16_t>(Level(1), 32, 2);
    // These are raw byte offsets into the level and plane line tables, so a change of either row
    // layout has to be repeated here.
    char* row = static_cast<char*>(DDM_Open_PlaneLineTable(ctx)) + kDataPHBytes + 16 + 72;
    tables2_test::Put<int32_t>(row, 4, 7);
    tables2_test::Put<int32_t>(row, 10, 300);
  }
  // The first two points coincide, the second being the start point, and the contour stops at the
  // fourth corner without returning to the first.
  static Contour Square(int32_t s) {
    return {kPzbOutlineHead, 0, 0, {{kP, 0, 0}, {kS, 0, 0}, {kP, s, 0}, {kP, s, s}, {kP, 0, s}}};
  }
  // A plane page on level 1 (the store lists it in its level page).
  DataPH* Plane(const std::vector<Contour>& c, int16_t level = 1) {
    DataPH* h = plane_test::BuildPlanePage(c, 1, level);
    PZB_ReCalcArea(reinterpret_cast<MinMaxRect*>(h->area), h);
    return h;
  }
  // Uses EXPECT because a fatal gtest assertion cannot stand in a function that returns a value.
  // The caller ends the record with DDM_FigPlace_TmpDispEnd.
  HatchiDispRec* Record() {
    HatchiDispRec* r = DDM_FigPlane_TmpDispStart(ctx);
    EXPECT_NE(r, nullptr);
    return r;
  }
  static std::vector<int> Kinds(const HatchiDispRec* r) {
    std::vector<int> k;
    for (int32_t i = 0; i < r->count; ++i) k.push_back(r->rec[i].kind);
    return k;
  }
};

TEST_F(HatchDisplay, OutlinesOfCirclesSquaresAndArcEndedContours) {
  struct Case {
    const char* name;
    Contour contour;
    // A line gives kind 1297 and a counter-clockwise arc 1314. The last case has one line, (0, 0)
    // to (100, 0), then the arc, with no closing line after it.
    std::vector<int> kinds;
  } cases[] = {
      {"circle", {kPzbOutlineHead, 0, 0, {{kP, 100, 0}, {kS, 100, 0}, {kCcw, 0, 0, 100}}}, {1314}},
      {"square: closed by a line", Square(1000), {1297, 1297, 1297, 1297}},
      {"ending in an arc: not closed", {kPzbOutlineHead, 0, 0, {{kP, 0, 0}, {kS, 0, 0}, {kP, 100, 0}, {kCcw, 50, 0, 50}}},
       {1297, 1314}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataPH* image = DDM_HatchiDisp_PlaneMrrRot(ctx, Plane({c.contour}), 0, 0, 0);
    ASSERT_NE(image, nullptr);
    HatchiDispRec* r = DDM_HatchiDisp_Plane2Outline(ctx, Record(), 1, 1, image);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Kinds(r), c.kinds);
    if (c.kinds.size() == 4) {  // the closing line ends where the contour began
      EXPECT_EQ(r->rec[3].u.ends.x2, 0);
      EXPECT_EQ(r->rec[3].u.ends.y2, 0);
    }
    DDM_FigPlace_TmpDispEnd(ctx, r);
    MemFree(nullptr, image, nullptr);
  }
}

TEST_F(HatchDisplay, AResetRecordKeepsItsEmptyExtent) {
  HatchiDispRec* r = Record();
  // Starts at a value other than 0, so the check below proves that the call itself resets the
  // warning.
  int32_t warning = 5;
  r = DDM_QnPlaneHatchingDisp(ctx, ctx, HatchDispParam{4, 1, 1}, r, &warning);
  EXPECT_EQ(warning, 0);
  EXPECT_EQ(DDM_HatchiDisp_GetHatchiLineCnt(r), 0);
  EXPECT_EQ(r->reserved, 1);
  EXPECT_EQ(r->value, 4);
  LtrbRect e{};
  DDM_HatchiDisp_GetHatchiLineRect(&e, r);
  // The empty extent is inside out: left and bottom hold the largest value, right and top the
  // smallest, so the first real point replaces all four sides. Top is the larger y.
  EXPECT_EQ(e.left, 0x7FFFFFFF);
  EXPECT_EQ(e.top, int32_t(0x80000000));
  EXPECT_EQ(e.right, int32_t(0x80000000));
  EXPECT_EQ(e.bottom, 0x7FFFFFFF);
  DDM_FigPlace_TmpDispEnd(ctx, r);
}

TEST_F(HatchDisplay, TheDisplayShowsOneFormAndPrintingBoth) {
  DataPH* plane = Plane({Square(10000)});
  int32_t warning = 0;
  HatchiDispRec* r = DDM_QnPlaneHatchingDisp(ctx, ctx, HatchDispParam{1, 1, 1}, Record(), &warning);
  EXPECT_EQ(Kinds(r), (std::vector<int>{1297, 1297, 1297, 1297}));
  // The extent holds the plane line drawn along the outline (or along the
  // inward offset of the offset method).
  EXPECT_LE(r->rect.left, 0);
  EXPECT_GE(r->rect.top, 10000);
  // The same record is passed again and must not keep its four outline lines: if it did, the
  // printed count below could not be hatches + 4.
  r = DDM_QnPlaneHatchingDisp(ctx, ctx, HatchDispParam{1, 0, 1}, r, &warning);
  const int32_t hatches = r->count;
  EXPECT_GT(hatches, 4);
  DDM_FigPlace_TmpDispEnd(ctx, r);
  const DspRect clip{-100000, 100000, 100000, -100000};
  r = DDM_QnPlaneHatchingDispForPrint_fig(ctx, ctx, HatchDispParam{1, 1, 1}, Record(), &warning, clip, plane);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->count, hatches + 4);
  DDM_FigPlace_TmpDispEnd(ctx, r);
  const DspRect away{200000, 300000, 300000, 200000};
  EXPECT_EQ(DDM_QnPlaneHatchingDispForPrint_fig(ctx, ctx, HatchDispParam{1, 1, 1}, Record(), &warning, away, plane),
            nullptr);
  EXPECT_EQ(warning, 0);
}

TEST_F(HatchDisplay, ZeroWidthPlaneLinesWarnAndLeaveThePlaneOut) {
  Plane({Square(10000)});
  SetAperture(7, 0, 0);
  int32_t warning = 0;
  HatchiDispRec* r = DDM_QnPlaneHatchingDisp(ctx, ctx, HatchDispParam{1, 1, 1}, Record(), &warning);
  EXPECT_EQ(warning, -1);
  EXPECT_EQ(r->count, 0);
  DDM_FigPlace_TmpDispEnd(ctx, r);
}

TEST_F(HatchDisplay, PlacingMirroredOnceSwapsLevelAndArcsButBothMirrorsKeepThem) {
  const DataPH* plane = Plane({{kPzbOutlineHead, 0, 0, {{kP, 0, 0}, {kS, 0, 0}, {kP, 100, 0}, {kCcw, 50, 0, 50}}}});
  struct Case {
    PlaceFlags place;
    int level;
    uint16_t arc;
  } cases[] = {{0, 1, kCcw}, {1, 2, kPzbArcCw}, {2, 2, kPzbArcCw}, {3, 1, kCcw}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    DataPH* image = DDM_HatchiDisp_PlaneMrrRot(ctx, plane, 1000, 0, c.place);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(dam_Get_key_of_DataPH(image, 1), c.level);
    const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(image));
    EXPECT_EQ(recs[4].pt.kind, c.arc);
    // recs[0] is the contour head, so recs[3] is the point (100, 0) and recs[4] the arc. Placed at
    // 1000, the point lands on 1100, or on 900 when bit 0 mirrors x.
    EXPECT_EQ(recs[3].pt.x, (c.place & 1) ? 900 : 1100);
    MemFree(nullptr, image, nullptr);
  }
}

}  // namespace
