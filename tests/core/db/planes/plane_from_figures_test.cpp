/*
 * Turns chains of line and arc figures into plane records and checks them at two levels. The first
 * tests write a single contour into a plain buffer through Write and need no page store. The last
 * ones hand a set of chains to the page-making call, which needs the system and plane-line tables
 * up and an active plane-line chosen. Chains hold pointers to the figures, so the figure vectors
 * must stay alive and unresized until the call returns.
 */
#include "core/db/planes/plane_from_figures.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "tests/core/db/planes/plane_fixture.h"

namespace {

using planes_test::PlanePage;

// Inside out, so the first point met replaces all four limits.
constexpr MinMaxRect kEmpty{150000000, 150000000, -150000000, -150000000};

// The length is 1000 whatever the ends are. That suits the square's sides; no test checks the
// length of a line that differs.
QNFigRec Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  QNFigRec f{};
  f.kind = kFigKindLine;
  f.length = 1000;
  f.u.ends = {x1, y1, x2, y2};
  return f;
}

// For an arc, length holds the radius.
QNFigRec Arc(int16_t kind, int32_t cx, int32_t cy, int32_t r, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  QNFigRec f{};
  f.kind = kind;
  f.length = r;
  f.p.centre = {cx, cy};
  f.u.ends = {x1, y1, x2, y2};
  return f;
}

// The contour written from one chain into a fresh buffer.
struct Written {
  std::vector<PzbRec> r;
  int32_t end;
  MinMaxRect rect = kEmpty;
};

// Asks for the record count first, then makes room for that many and the head. The count is one
// closing record, one for each line and two for each arc (its start point and centre), so four
// lines give 5 and a buffer of 6. The index passed in must end up equal to the returned one.
Written Write(std::vector<QNFigRec>& figs) {
  std::vector<QNFigRec*> ptrs;
  for (QNFigRec& f : figs) ptrs.push_back(&f);
  PdlChain chain{int32_t(ptrs.size()), ptrs.data()};
  Written w;
  int32_t n = PZB_PDLChainRecords(&chain);
  // Zeroed, so a record that is skipped shows as kind 0.
  w.r.assign(size_t(n + 1), PzbRec{});
  int32_t index = 0;
  w.end = PZB_SetPDLOnePolygonToPZB(w.r.data(), &index, kPzbOutlineHead, 7, 900, n, &chain, &w.rect);
  EXPECT_EQ(index, w.end);
  return w;
}

void ExpectPoint(const PzbRec& r, uint16_t kind, int32_t x, int32_t y) {
  EXPECT_EQ(r.pt.kind, kind);
  EXPECT_EQ(r.pt.x, x);
  EXPECT_EQ(r.pt.y, y);
  EXPECT_EQ(r.pt.lineNo, 7);
}

TEST(PlaneFromFigures, FourLinesMakeASquareWhicheverWayTheSecondRuns) {
  // The second line is stored with its ends either way round; the records must follow the walk
  // along the chain and come out the same.
  for (bool reversed : {false, true}) {
    std::vector<QNFigRec> figs{Line(0, 0, 1000, 0), reversed ? Line(1000, 1000, 1000, 0) : Line(1000, 0, 1000, 1000),
                               Line(1000, 1000, 0, 1000), Line(0, 1000, 0, 0)};
    Written w = Write(figs);
    EXPECT_EQ(w.end, 6);
    EXPECT_EQ(w.r[0].head.kind, kPzbOutlineHead);
    EXPECT_EQ(w.r[0].head.n, 5);
    EXPECT_EQ(w.r[0].head.n2, 5);
    EXPECT_EQ(w.r[0].head.pinNo, -1);
    EXPECT_EQ(w.r[0].head.phNet, -1);
    EXPECT_EQ(w.r[0].head.hatchAngle, 900);
    EXPECT_EQ(w.r[0].head.ox, 0);
    ExpectPoint(w.r[1], kPzbPoint, 0, 0);
    EXPECT_EQ(w.r[1].pt.length, 0);
    ExpectPoint(w.r[2], kPzbStartPoint, 0, 0);
    ExpectPoint(w.r[3], kPzbPoint, 1000, 0);
    ExpectPoint(w.r[4], kPzbPoint, 1000, 1000);
    ExpectPoint(w.r[5], kPzbPoint, 0, 1000);
    EXPECT_EQ(w.r[3].pt.length, 1000);
    EXPECT_EQ(w.rect.minx, 0);
    EXPECT_EQ(w.rect.maxy, 1000);
  }
}

// A half circle over the top of (500, 0) between two lines along y = 0.
TEST(PlaneFromFigures, AnArcsCentreKindFollowsItsKindAndDirection) {
  struct Case {
    int16_t kind;
    bool backwards;
    uint16_t centre;
  } cases[] = {{kFigKindArcCw, false, kPzbArcCw},
               {kFigKindArcCw, true, kPzbArcCcw},
               {kFigKindArcCcw, false, kPzbArcCcw},
               {kFigKindArcCcw, true, kPzbArcCw}};
  for (const Case& c : cases) {
    // The backwards arc swaps its stored ends while the contour still walks from (0, 0) to (1000,
    // 0), so the arc is passed against its own direction and the centre kind flips.
    QNFigRec arc = c.backwards ? Arc(c.kind, 500, 0, 500, 1000, 0, 0, 0) : Arc(c.kind, 500, 0, 500, 0, 0, 1000, 0);
    std::vector<QNFigRec> figs{Line(1000, -100, 0, -100), Line(0, -100, 0, 0), arc, Line(1000, 0, 1000, -100)};
    Written w = Write(figs);
    EXPECT_EQ(w.end, 7);
    ExpectPoint(w.r[4], kPzbPoint, 0, 0);
    ExpectPoint(w.r[5], c.centre, 500, 0);
    EXPECT_EQ(w.r[5].pt.length, 500);
    // The arc's start point carries the radius as well as the centre.
    EXPECT_EQ(w.r[4].pt.length, 500);
    ExpectPoint(w.r[6], kPzbPoint, 1000, 0);
    // Over the top when the contour runs clockwise, under the line otherwise.
    EXPECT_EQ(w.rect.maxy, c.centre == kPzbArcCw ? 500 : 0) << c.kind << c.backwards;
    EXPECT_EQ(w.rect.miny, c.centre == kPzbArcCw ? -100 : -500) << c.kind << c.backwards;
  }
}

TEST(PlaneFromFigures, AFullCircleCountsAsTakenBackwards) {
  // With both ends at (500, 0) the ends cannot tell the direction, and the kind comes out flipped.
  for (auto [kind, centre] : {std::pair{kFigKindArcCw, kPzbArcCcw}, std::pair{kFigKindArcCcw, kPzbArcCw}}) {
    std::vector<QNFigRec> figs{Arc(kind, 0, 0, 500, 500, 0, 500, 0)};
    Written w = Write(figs);
    EXPECT_EQ(w.r[0].head.n, 3);
    ExpectPoint(w.r[2], kPzbStartPoint, 500, 0);
    ExpectPoint(w.r[3], centre, 0, 0);
    ExpectPoint(w.r[1], kPzbPoint, 500, 0);
    // The only point on the contour is (500, 0), so this limit must come from centre and radius.
    EXPECT_EQ(w.rect.minx, -500);
    EXPECT_EQ(w.rect.maxy, 500);
  }
}

TEST(PlaneFromFigures, AnotherKindTakesItsRecordUnwritten) {
  QNFigRec via{};
  via.kind = kFigKindVia;
  std::vector<QNFigRec> figs{Line(0, 0, 1000, 0), via, Line(1000, 0, 0, 0)};
  Written w = Write(figs);
  // Head, closing record and three figures: the via is counted although nothing is written for it.
  EXPECT_EQ(w.end, 5);
  EXPECT_EQ(w.r[3].pt.kind, 0);
  ExpectPoint(w.r[4], kPzbPoint, 1000, 0);
}

struct PlaneFromFiguresPage : PlanePage {
  void SetUp() override {
    PlanePage::SetUp();
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TPL_ModuleInit(ctx, 0), 1);
    tPL_SetActiveLTblNo(TPL_Get_TplClass(), 3);
  }
};

TEST_F(PlaneFromFiguresPage, AnOutlineAndAnIslandBecomeANewPlane) {
  std::vector<QNFigRec> outline{Line(0, 0, 10000, 0), Line(10000, 0, 10000, 10000),
                                Arc(kFigKindArcCcw, 5000, 10000, 5000, 10000, 10000, 0, 10000), Line(0, 10000, 0, 0)};
  std::vector<QNFigRec> island{Line(1000, 1000, 2000, 1000), Line(2000, 1000, 1000, 2000), Line(1000, 2000, 1000, 1000)};
  std::vector<QNFigRec*> a, b;
  for (QNFigRec& f : outline) a.push_back(&f);
  for (QNFigRec& f : island) b.push_back(&f);
  PdlChain chains[2] = {{int32_t(a.size()), a.data()}, {int32_t(b.size()), b.data()}};
  const PdlChain* list[2] = {&chains[0], &chains[1]};
  // The 4 turns up as the page's first key and 4242 as the outline head's element number; 2 is the
  // number of chains.
  PdlPolygonSet set{4, 2, 4242, list};
  MinMaxRect rect = kEmpty;
  DataPH* h = APL_PZB_PDLtoPZB(&set, 0, &rect);
  ASSERT_NE(h, nullptr);
  PzbRec* r = Recs(h);
  // The outline has three lines and an arc, 1 + 3 + 2 = 6 records after its head; the island has
  // three lines, so 4. Its head therefore sits at index 7 and its start point at 9.
  EXPECT_EQ(h->cnt, (6 + 1) + (4 + 1));
  EXPECT_EQ(h->key[0].value, 4);
  EXPECT_EQ(h->key[2].value, -1);
  EXPECT_EQ(r[0].head.n, 6);
  EXPECT_EQ(r[0].head.lineNo, 3);
  EXPECT_EQ(r[0].head.elementNo, 4242);
  EXPECT_EQ(r[7].head.kind, kPzbIslandHead);
  EXPECT_EQ(r[7].head.n, 4);
  EXPECT_EQ(r[9].pt.kind, kPzbStartPoint);
  EXPECT_EQ(h->area[0], 0);
  EXPECT_EQ(h->area[1], 0);
  EXPECT_EQ(h->area[2], 10000);
  EXPECT_EQ(h->area[3], 15000);  // the arc's top
}

// With a count of 0 the list may be null; the result is null and not an empty page.
TEST_F(PlaneFromFiguresPage, ASetWithoutChainsMakesNoPage) {
  PdlPolygonSet set{1, 0, 1, nullptr};
  MinMaxRect rect = kEmpty;
  EXPECT_EQ(APL_PZB_PDLtoPZB(&set, 0, &rect), nullptr);
}

}  // namespace
