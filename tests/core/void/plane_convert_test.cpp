/*
 * Checks the conversion between stored plane pages and contour regions in both directions.
 * PlanePageToNuri turns a page's figures into one region, under a placement word and a shift,
 * while NurisToPlanePages writes a set of regions out as pages. Most tests build a page from point
 * lists, convert it and compare the vertices in order, so the starting vertex and the direction
 * count as well as the shape. Regions, sets and page lists are freed by the test that obtained
 * them.
 */
#include "core/void/plane_convert.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/store/page_lists.h"
#include "tests/core/void/plane_fixture.h"
#include "tests/core/void/void_fixtures.h"
#include "tests/support/test_env.h"

namespace {

using namespace void_test;

struct PlaneConvert : PlaneDesign {};

// The figure has five records after its head but gives four vertices, because the first point
// record repeats the start point. The box follows from corner plus side, so maxy is 200 + 1000 =
// 1200.
TEST_F(PlaneConvert, ASquareBecomesOneOutlineOfLines) {
  DataPH* page = Page({SquareFigure(kPzbOutlineHead, 100, 200, 1000)});
  Nuri* r = PlanePageToNuri(ctx, 0, 0, 0, DAM_GetPageData(page));
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->count, 1);
  Heiro* h = (*r)[0];
  EXPECT_EQ(h->role, kHeiroOutline);
  EXPECT_EQ(Points(h), (std::vector<Pt>{{100, 200}, {1100, 200}, {1100, 1200}, {100, 1200}}));
  EXPECT_EQ(Kinds(h), (std::vector<int32_t>(4, kHeiroLine)));
  EXPECT_EQ(h->box.minx, 100);
  EXPECT_EQ(h->box.maxy, 1200);
  NuriFree(r);
}

TEST_F(PlaneConvert, IslandsFollowTheOutlineAsHoles) {
  Figure island = SquareFigure(kPzbIslandHead, 0, 0, 100);
  island.ox = 300;  // points are relative to their figure's origin
  island.oy = 400;
  DataPH* page = Page({SquareFigure(kPzbOutlineHead, 0, 0, 1000), island});
  Nuri* r = PlanePageToNuri(ctx, 0, 0, 0, DAM_GetPageData(page));
  ASSERT_EQ(r->count, 2);
  EXPECT_EQ((*r)[0]->role, kHeiroOutline);
  EXPECT_EQ((*r)[1]->role, kHeiroHole);
  // The island's first stored point is (0, 0), so (300, 400) can only come from adding the
  // figure's origin.
  EXPECT_EQ(Points((*r)[1])[0], (Pt{300, 400}));
  NuriFree(r);
}

TEST_F(PlaneConvert, AnArcRecordAfterTheLastPointClosesWithAnArc) {
  for (auto [code, kind] : {std::pair{kCcw, kHeiroArcCcw}, std::pair{kCw, kHeiroArcCw}}) {
    // The arc record holds a centre and radius but no end point. Coming last, it describes the
    // closing edge from (0, 1000) back to (0, 0), so the arc belongs to vertex 3, where that edge
    // begins, and vertex 2 keeps its straight side.
    DataPH* page = Page({{kPzbOutlineHead, 0, 0, {{kP, 0, 0}, {kS, 0, 0}, {kP, 1000, 0}, {kP, 1000, 1000}, {kP, 0, 1000},
                                            {code, 0, 500, 500}}}});
    Nuri* r = PlanePageToNuri(ctx, 0, 0, 0, DAM_GetPageData(page));
    const HeiroVertex& last = (*(*r)[0])[3];
    EXPECT_EQ(last.kind, kind);
    EXPECT_EQ((Pt{last.cx, last.cy}), (Pt{0, 500}));
    EXPECT_EQ(last.radius, 500);
    EXPECT_EQ((*(*r)[0])[2].kind, kHeiroLine);
    NuriFree(r);
  }
}

// A single mirror flips the direction of travel, so the points must come back in reverse to stay
// counterclockwise: the last corner (100, 1000) becomes (-100, 1000) and leads the list. Two
// mirrors amount to a half turn and a rotation keeps the direction, so those cases keep the stored
// order.
TEST_F(PlaneConvert, APlacementThatMirrorsOnceReversesTheContours) {
  DataPH* page = Page({SquareFigure(kPzbOutlineHead, 100, 0, 1000)});
  struct Case {
    uint32_t word;
    std::vector<Pt> want;
  } cases[] = {
      {kPlaceMirrorX, {{-100, 1000}, {-1100, 1000}, {-1100, 0}, {-100, 0}}},
      {kPlaceMirrorX | kPlaceMirrorY, {{-100, 0}, {-1100, 0}, {-1100, -1000}, {-100, -1000}}},
      {MakePlaceFlags(0, 90000), {{0, 100}, {0, 1100}, {-1000, 1100}, {-1000, 100}}},
  };
  for (const Case& c : cases) {
    Nuri* r = PlanePageToNuri(ctx, c.word, 5000, 0, DAM_GetPageData(page));
    std::vector<Pt> want = c.want;
    // The shift applies after mirroring and turning; applied before, the 5000 would itself be
    // mirrored or turned.
    for (Pt& p : want) p.x += 5000;
    EXPECT_EQ(Points((*r)[0]), want) << c.word;
    NuriFree(r);
  }
}

TEST_F(PlaneConvert, RegionsAreWrittenAsPagesAndReadBackEqual) {
  Heiro* h = Contour({{0, 0}, {1000, 0}, {1000, 1000, kHeiroArcCcw, 500, 1000, 500}, {0, 1000}});
  Nuris* s = NurisAppendHeiro(nullptr, h);
  PlanePageList* list = NurisToPlanePages(ctx, 3, 9, 5, 77, s, 1);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 1);
  DataPH* page = dAM_GetPage(dam(), (*list)[0].pageNo);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->cnt, 7);
  EXPECT_EQ(page->key[0].value, 3);
  EXPECT_EQ(page->key[2].value, 9);
  EXPECT_EQ(page->area[0], 0);
  EXPECT_EQ(page->area[3], 1500);  // the top of the half circle
  const PzbRec* r = Recs(page);
  EXPECT_EQ(r[0].head.kind, kPzbOutlineHead);
  // The head counts the records after itself, so it says 6 where the page's cnt, which includes
  // the head, is 7.
  EXPECT_EQ(+r[0].head.n, 6);
  EXPECT_EQ(+r[0].head.n2, 6);
  EXPECT_EQ(+r[0].head.lineNo, 5);
  EXPECT_EQ(+r[0].head.pinNo, -1);
  EXPECT_EQ(+r[0].head.hatchAngle, 77);
  EXPECT_EQ(+r[0].head.phNet, -1);
  std::vector<uint16_t> kinds;
  // An arc record sits between the records of its two end points, so the four vertices become a
  // repeated start point, four points and one arc.
  for (int i = 1; i < 7; ++i) kinds.push_back(r[i].pt.kind);
  EXPECT_EQ(kinds, (std::vector<uint16_t>{kP, kS, kP, kP, kCcw, kP}));
  EXPECT_EQ(+r[5].pt.length, 500);
  EXPECT_EQ(+r[5].pt.x, 500);
  EXPECT_EQ(+r[2].pt.length, 1000);  // side lengths are recomputed
  Nuri* back = PlanePageToNuri(ctx, 0, 0, 0, r);
  ASSERT_EQ(back->count, 1);
  EXPECT_EQ(Points((*back)[0]), Points(h));
  EXPECT_EQ(Kinds((*back)[0]), Kinds(h));
  EXPECT_EQ((*(*back)[0])[2].radius, 500);
  NuriFree(back);
  PlanePageListFree(list);
  NurisFree(s);
}

TEST_F(PlaneConvert, EveryRegionGivesAPageAndAnEmptySetNone) {
  Nuris* s = NurisAppendHeiro(nullptr, Rect(0, 0, 10, 10));
  s = NurisAppend(s, NuriAppend(nullptr, nullptr, 1));  // a region without contours is skipped
  s = NurisAppend(s, Region({Rect(0, 0, 100, 100), Rect(10, 10, 20, 20, kHeiroHole)}));
  PlanePageList* list = NurisToPlanePages(ctx, 1, 0, 1, 0, s, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 2);
  // With a last argument of 0 the pages come back as blocks with page number 0 instead of stored
  // pages. Freeing the list does not free these blocks, so the loop below does that first.
  DataPH* copy = (*list)[1].block;
  EXPECT_EQ((*list)[1].pageNo, 0u);
  EXPECT_EQ(copy->dataCode, kPageCodePlanePage);
  EXPECT_EQ(copy->cnt, 12);
  EXPECT_EQ(Recs(copy)[6].head.kind, kPzbIslandHead);
  for (int32_t i = 0; i < list->count; ++i) MemFree(nullptr, (*list)[i].block, nullptr);
  PlanePageListFree(list);
  NurisFree(s);
  Nuris* empty = NurisAppend(nullptr, nullptr);
  EXPECT_EQ(NurisToPlanePages(ctx, 1, 0, 1, 0, empty, 1), nullptr);
  NurisFree(empty);
}

TEST_F(PlaneConvert, BrokenCountsStopTheWalkInsideThePage) {
  DataPH* page = Page({SquareFigure(kPzbOutlineHead, 0, 0, 1000)});
  page->cnt = 1 << 30;  // beyond what the page holds
  // This count is still below the false cnt, so comparing the two would not stop the walk; only
  // the real size of the page can.
  Recs(page)[0].head.n = 1 << 29;
  Nuri* r = PlanePageToNuri(ctx, 0, 0, 0, DAM_GetPageData(page));
  ASSERT_NE(r, nullptr);
  NuriFree(r);
  r = PlanePageToNuriRegular(ctx, DAM_GetPageData(page));
  ASSERT_NE(r, nullptr);
  NuriFree(r);
}

// A store too small for the second region's page: the first page goes again.
TEST(PlaneConvertStore, APageTheStoreCannotMakeUndoesTheCall) {
  LeakCheck leaks;
  WPSHandle store = WPS_OpenInMemory(1048576);
  DDMContext* ctx = DDM_Open(store);
  Nuris* s = NurisAppendHeiro(nullptr, Rect(0, 0, 10, 10));
  Heiro* big = nullptr;
  // Alternating y between 0 and 1 keeps neighbouring edges off a common line, so all 40000
  // vertices are real corners.
  for (int i = 0; i < 40000; ++i) big = HeiroAppend(big, MakeHeiroVertex(i, i % 2, kHeiroLine, 0, 0, 0));
  s = NurisAppendHeiro(s, big);
  tolva::test::MsgBoxScript::Expect("ＷＰＳ");  // the store's own message
  EXPECT_EQ(NurisToPlanePages(ctx, 1, 0, 1, 0, s, 1), nullptr);
  EXPECT_EQ(dam_NextPage(nullptr, kKindPlanes, 0, 0), nullptr);
  NurisFree(s);
  DDM_Close(ctx);
  WPS_Close(store);
}

}  // namespace
