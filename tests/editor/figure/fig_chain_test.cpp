// Chains of figure lines: the end-point search, the step to the next line
// through a junction and what holds a junction, and the chain joining two
// picked lines.
#include "editor/figure/fig_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/flash_lists.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "editor/figure/fig_chain_collect.h"
#include "editor/figure/fig_cross.h"
#include "editor/figure/fig_line_search.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_via_search.h"
#include "editor/figure/pin_marked.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

struct FigChainTest : tolva::test::SelEngineFixture {
  PdlChainItem* list = nullptr;

  void SetUp() override {
    SelEngineFixture::SetUp();
    ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);
    SetLevel(1, 1, 2);  // level 1 on layer 1, the layer of via layer 1: pins have pads there
    TVT_Get_TvtViaLayerTbl(Vias())[1].levelCode = 2;
    PdlSearchResetMarks();
    PdlChainResetMarks();
  }
  void TearDown() override {
    PdlChainFree(list);
    SelEngineFixture::TearDown();
  }
  by_flag::Found At(int32_t no) {
    by_flag::Found out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH* p, int16_t, QNFigRec& r) {
      if (r.elementNo != no) return true;
      out = by_flag::FoundAt<FigLineKind>(p, &r);
      return false;
    });
    return out;
  }
  // The list of the picked lines, first and second.
  void Pick(int32_t first, int32_t second) {
    list = PdlChainPut(list, 0, At(first));
    list = PdlChainPut(list, 1, At(second));
    ASSERT_NE(list, nullptr);
  }
  int32_t No(int32_t i) { return PdlFoundRecord(list[i].at)->elementNo; }
  // Every {element number, end index} an end-point walk at p gives.
  std::set<std::pair<int32_t, int32_t>> EndsAt(int16_t level, FmtXY p) {
    std::set<std::pair<int32_t, int32_t>> got;
    DataPH* page = nullptr;
    int32_t end = -1;
    for (int first = 1; QNFigRec* r = PdlSearchEndPoint(ctx, first, level, p, &page, &end); first = 0) {
      EXPECT_TRUE(got.insert({r->elementNo, end}).second) << "given twice: " << r->elementNo;
      if (got.size() > 10) break;
    }
    return got;
  }
};

TEST_F(FigChainTest, TheEndPointSearchGivesEachLineEndingOnThePointOnce) {
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 1000, 1000);
  const int32_t arc = Line(1, 1000, -1000, 1001, 0);  // one unit off: taken at its end
  Line(1, 1000, 2, 3000, 3000);                       // two units off
  Line(1, 0, 500, 2000, 500);                          // passes by, no end there
  Line(2, 1000, 0, 1000, -800);                        // another level
  const int32_t lit = Line(1, 1000, 0, 0, 1000), chosen = Line(1, 1000, 0, 500, 500);
  LineRec(lit).status |= kMarkHighlighted;
  LineRec(chosen).status |= kMarkSelected;
  const std::set<std::pair<int32_t, int32_t>> want{{a, 1}, {b, 0}, {arc, 1}};
  EXPECT_EQ(EndsAt(1, {1000, 0}), want);
  // From a position left by a pick elsewhere the walk gives the same.
  PdlCatchLine(ctx, 0, kPdlKindBoth, {2000, 500}, 0, nullptr);
  EXPECT_EQ(EndsAt(1, {1000, 0}), want);
  // Repeated first calls cycle through them.
  std::set<int32_t> cycled;
  for (int i = 0; i < 3; ++i) cycled.insert(PdlSearchEndPoint(ctx, 1, 1, {1000, 0}, nullptr, nullptr)->elementNo);
  EXPECT_EQ(cycled, (std::set<int32_t>{a, b, arc}));
  EXPECT_TRUE(EndsAt(3, {1000, 0}).empty());
}

TEST_F(FigChainTest, TwoPicksJoinAlongTheLinesBetweenThem) {
  // A runs into B runs into C, every end on the next start.
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 2000, 0), c = Line(1, 2000, 0, 3000, 0);
  Line(1, 0, 5000, 1000, 5000);  // elsewhere
  struct Case {
    const char* what;
    int32_t first, second;
    std::vector<int32_t> order;
    int32_t forward;  // every item's
  };
  const Case cases[] = {
      // Leaving A by its end point reaches B at its start, then C.
      {"from A to C", c, a, {c, a, b}, 1},
      // Leaving C by its end point meets nothing; by its start it reaches
      // B and A at their end points.
      {"from C to A", a, c, {a, c, b}, 0},
  };
  for (const Case& k : cases) {
    Pick(k.first, k.second);
    ASSERT_EQ(PdlPairSameLevel(ctx, 2, list, 1, 1), 3) << k.what;
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(No(i), k.order[i]) << k.what << " item " << i;
      EXPECT_EQ(list[i].forward, k.forward) << k.what << " item " << i;
      EXPECT_EQ(list[i].reversed, 1 - k.forward) << k.what << " item " << i;
    }
  }
}

TEST_F(FigChainTest, ListsThatCannotJoin) {
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 2000, 0);
  const int32_t other = Line(2, 1000, 0, 1000, 1000);
  list = PdlChainPut(list, 0, At(a));
  EXPECT_EQ(PdlPairSameLevel(ctx, 1, list, 1, 1), 1) << "a single item";
  EXPECT_EQ(PdlPairSameLevel(ctx, 0, list, 1, 1), -1) << "no item";
  Pick(a, other);
  EXPECT_EQ(PdlPairSameLevel(ctx, 2, list, 1, 1), -1) << "two levels";
  // Lines that do not meet: both walks stop.
  const int32_t far = Line(1, 5000, 0, 6000, 0);
  Pick(a, far);
  EXPECT_EQ(PdlPairSameLevel(ctx, 2, list, 0, 0), 0);
  // A ring not passing through the first pick comes back to the second.
  const int32_t ring = Line(1, 10000, 0, 11000, 0);
  Line(1, 11000, 0, 10500, 1000), Line(1, 10500, 1000, 10000, 0);
  Pick(far, ring);
  EXPECT_EQ(PdlPairSameLevel(ctx, 2, list, 0, 0), 0);
  (void)b;
}

TEST_F(FigChainTest, WhatHoldsAJunction) {
  // A ends at (1000, 0) where B starts; what else is there decides.
  struct Case {
    const char* what;
    int via, pin, branch;  // a via / a pin this far off the junction (-1 none); a third line there
    int viaCheck, pinCheck;
    int step;  // PdlNextInChain's answer
  };
  const Case cases[] = {
      {"nothing else", -1, -1, 0, 1, 1, 1},
      {"a branch", -1, -1, 1, 0, 0, -3},
      {"a via on it", 0, -1, 0, 1, 1, -2},
      {"a via 99 units off", 99, -1, 0, 1, 0, -2},
      {"a via 100 units off", 100, -1, 0, 1, 1, 1},
      {"a via, checks off", 0, -1, 0, 0, 0, 1},
      {"a pin on it", -1, 0, 0, 1, 1, -1},
      {"a pin, pin check off", -1, 0, 0, 1, 0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 2000, 0);
    std::vector<int32_t> extra;
    if (k.branch) extra.push_back(Line(1, 1000, 0, 1000, 1000));
    if (k.via >= 0) ViaAt(5, 1000 + k.via, 0);
    if (k.pin >= 0) Part(1000 + k.pin - 500, -500, 1000, 1000);  // its pin in the middle
    Pick(a, b);
    int32_t end = 0;  // B left by its start point
    by_flag::Found next;
    EXPECT_EQ(PdlNextInChain(ctx, k.viaCheck, k.pinCheck, list[1], 1, &end, &next), k.step);
    if (k.step == 1) {
      EXPECT_EQ(PdlFoundRecord(next)->elementNo, a);
      EXPECT_EQ(end, 1) << "A is met at its end point";
      EXPECT_EQ(PdlPairSameLevel(ctx, 2, list, k.viaCheck, k.pinCheck), 2);
    } else {
      EXPECT_EQ(PdlPairSameLevel(ctx, 2, list, k.viaCheck, k.pinCheck), 0);
    }
    // The next case starts on an empty level.
    for (int32_t no : {a, b}) LineRec(no).status |= kFigDeleted;
    for (int32_t no : extra) LineRec(no).status |= kFigDeleted;
    by_flag::ForEachRecord<FigViaKind>([](DataPH*, int16_t, QNFigRec& r) { return r.status |= kFigDeleted, true; });
    by_flag::ForEachRecord<PinKind>([](DataPH*, int16_t, QNFigRec& r) { return r.status |= kFigDeleted, true; });
  }
}

// The element numbers of what a collection gave, entry 0 apart.
struct Collected {
  int32_t first = -1;
  std::set<int32_t> rest;
  bool operator==(const Collected&) const = default;
};
Collected Numbers(int32_t n, QNFigRec* const* records) {
  Collected c;
  for (int32_t i = 0; i < n; ++i) i == 0 ? void(c.first = records[i]->elementNo) : void(c.rest.insert(records[i]->elementNo));
  return c;
}

TEST_F(FigChainTest, TheLinesAtAPickedEnd) {
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 1000, 1000), c = Line(1, 2000, 0, 1000, 0);
  const int32_t arc = Line(1, 2000, 0, 1000, 0);  // the upper half circle round (1500, 0)
  QNFigRec& r = LineRec(arc);
  r.kind = kFigKindArcCcw, r.p.centre.x = 1500, r.p.centre.y = 0, r.length = 500;
  Line(1, 1001, 0, 1001, 900);    // one unit off the end
  Line(2, 1000, 0, 1000, -1000);  // another level
  DataPH* pages[8] = {};
  QNFigRec* records[8] = {};
  FmtXY end{};
  int16_t level = -7;
  struct Case {
    const char* what;
    FmtXY pick;
    int all;
    int32_t capacity;
    Collected want;
    FmtXY end;
    int16_t level;
  };
  const Case cases[] = {
      {"lines at the nearer end", {800, 0}, 0, 8, {a, {b, c}}, {1000, 0}, -7},
      {"as near to both ends: the end point", {500, 0}, 0, 8, {a, {b, c}}, {1000, 0}, -7},
      {"nothing at the start", {100, 0}, 0, 8, {a, {}}, {0, 0}, -7},
      {"arcs too, with the level", {800, 0}, 1, 8, {a, {b, c, arc}}, {1000, 0}, 1},
      {"the capacity stops it, no level", {800, 0}, 1, 2, {a, {}}, {1000, 0}, -7},
  };
  for (const Case& k : cases) {
    level = -7, end = {};
    const int32_t n = k.all ? PdlCollectAtEndAll(ctx, k.pick, 0, k.capacity, pages, records, &end, &level)
                            : PdlCollectAtEnd(ctx, k.pick, 0, k.capacity, pages, records, &end);
    Collected got = Numbers(n, records);
    if (k.capacity == 2) {
      EXPECT_EQ(n, 2) << k.what;
      got.rest.clear();
    }
    EXPECT_EQ(got, k.want) << k.what;
    EXPECT_EQ(end.x, k.end.x) << k.what;
    EXPECT_EQ(end.y, k.end.y) << k.what;
    EXPECT_EQ(level, k.level) << k.what;
  }
  EXPECT_EQ(PdlCollectAtEnd(ctx, {500, 3000}, 0, 8, pages, records, &end), 0);
}

TEST_F(FigChainTest, ThroughAViaAtThePickedEnd) {
  // Level 2 on via layer 2, where the via row has a pad too.
  SetLevel(2, 2, 2);
  TVT_Get_TvtViaLayerTbl(Vias())[2].layer = 2;
  TVT_Get_TvtViaLayerTbl(Vias())[2].levelCode = 2;
  tables2_test::Put<int32_t>(Level(2), 12, 2);
  Via(5)->apt[2] = 7;
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 1000, 1000);
  const int32_t up = Line(2, 1000, 0, 1000, -1000);
  const int32_t on3 = Line(3, 1000, 0, 2000, 0);  // no pad on level 3
  const int32_t longLine = Line(4, 0, 5000, 1000000, 5000);
  DataPH* pages[8] = {};
  QNFigRec* records[8] = {};
  FmtXY end{};
  EXPECT_EQ(Numbers(PdlCollectThroughVia(ctx, {800, 0}, 8, pages, records, &end), records), (Collected{a, {b}}))
      << "no via: the picked level only";
  const int32_t away = ViaAt(5, 1100, 0);
  EXPECT_EQ(Numbers(PdlCollectThroughVia(ctx, {800, 0}, 8, pages, records, &end), records), (Collected{a, {b}}))
      << "a via 100 units off is not the end's";
  ViaRec(away).status |= kFigDeleted;
  const int32_t via = ViaAt(5, 1050, 0);
  EXPECT_EQ(Numbers(PdlCollectThroughVia(ctx, {800, 0}, 8, pages, records, &end), records),
            (Collected{a, {via, b, up}}));
  EXPECT_EQ(end.x, 1000);
  // A free flash at the via's centre joins and opens its level to the walk.
  QNFigRec flash{};
  flash.kind = kFigKindFlash;
  flash.tableNo = 4;
  flash.p.pos = {1050, 0};
  flash.elementNo = 900;
  ASSERT_NE(TmpList_Append(3, &flash, nullptr), nullptr);
  EXPECT_EQ(Numbers(PdlCollectThroughVia(ctx, {800, 0}, 8, pages, records, &end), records),
            (Collected{a, {via, 900, b, up, on3}}));
  EXPECT_EQ(PdlCollectThroughVia(ctx, {500000, 5000}, 8, pages, records, &end), 0) << "ends 5 mm off";
  EXPECT_EQ(Numbers(PdlCollectThroughVia(ctx, {1000000 - 254000, 5000}, 8, pages, records, &end), records).first,
            longLine);

  int32_t marks[kPdlLevelMarks] = {};
  PdvAptNoByLevel(ViaRec(via), marks);
  EXPECT_EQ(marks[1], 7);
  EXPECT_EQ(marks[2], 7);
  EXPECT_EQ(marks[3], -1);
  QNFigRec mirrored = ViaRec(via);
  mirrored.status |= kFigMirrored, mirrored.tableNo = 1024;
  int32_t untouched[kPdlLevelMarks] = {};
  PdvAptNoByLevel(mirrored, untouched);
  EXPECT_EQ(untouched[1], 0) << "a mirrored row of 1024 or above writes nothing";
}

}  // namespace

namespace {

// What crosses a line in its box: the line across it, not the line itself
// nor a parallel one beside it; a line with nothing across it gives no list.
TEST_F(FigChainTest, TheCrossingCollectionsListWhatCrossesALineInItsBox) {
  const int32_t a = Line(1, 0, 0, 2000, 0), across = Line(1, 1000, -500, 1000, 500);
  Line(1, 0, 300, 2000, 300);  // parallel: no crossing
  const int32_t alone = Line(1, 5000, 5000, 6000, 5000);
  for (auto collect : {PdlCrossPointsAll, PdlCrossPointsAll2}) {
    PdlCatchList* got = collect(ctx, &LineRec(a));
    ASSERT_NE(got, nullptr);
    std::vector<int32_t> nos;
    for (int32_t i = 0; i < got->count; ++i) nos.push_back(PdlCatchListRecord(got, i)->elementNo);
    EXPECT_EQ(nos, std::vector<int32_t>{across});
    MemFree(nullptr, got, "test");
    EXPECT_EQ(collect(ctx, &LineRec(alone)), nullptr);
  }
}


// The one-pass end-point collection gives what the repeated calls give, in
// their order, and leaves the cursor and the first-hit mark where they do:
// from a cursor nowhere, on another level's page, or at either end or the
// middle of each of the level's pages; at junctions of many, one and no
// lines; stopped early or not; and a line written between two walks is found.
TEST_F(FigChainTest, TheOnePassEndPointCollectionIsTheRepeatedWalk) {
  const FmtXY junctions[3] = {{0, 0}, {50000, 0}, {0, 50000}};
  for (int i = 0; i < 900; ++i) {
    const FmtXY j = junctions[i % 3];
    const int16_t level = static_cast<int16_t>(1 + (i / 3) % 2);
    if (i % 7 == 0) Line(level, j.x, j.y, j.x + 100 + i, j.y + 7 * i);  // at the junction
    else if (i % 7 == 1) Line(level, j.x - 300 - i, j.y - i, j.x, j.y);
    else Line(level, 200000 + i * 10, i * 10, 200100 + i * 10, i * 10);  // elsewhere
  }
  Line(1, 90000, 90000, 91000, 90000);  // alone at (90000, 90000)
  EnvSearchCursor& cursor = *ENV_GetPdlSearchPointer(DDM_Open_EnvironTable(ctx));
  std::vector<EnvSearchCursor> froms{{}};
  for (DataPH* page = dam_NextPage(nullptr, kKindFigLines, 0, 0); page; page = dam_NextPage(page, kKindFigLines, 0, 0)) {
    const int32_t n = dam_Get_cnt_of_DataPH(page);
    for (int32_t i : {0, n / 2, n - 1}) froms.push_back({page->pageNo, i});
  }
  ASSERT_GT(froms.size(), 10u);
  struct Walked {
    std::vector<std::pair<int32_t, int32_t>> hits;  // element, touching end
    EnvSearchCursor at{};
    std::vector<int32_t> after;
  };
  auto rest = [&](int16_t level, FmtXY p, Walked& w) {
    for (QNFigRec* r; w.after.size() < 3 && (r = PdlSearchEndPoint(ctx, 0, level, p, nullptr, nullptr));)
      w.after.push_back(r->elementNo);
  };
  size_t total = 0;
  for (int16_t level : {int16_t{1}, int16_t{2}})
    for (FmtXY p : {junctions[0], junctions[1], junctions[2], FmtXY{90000, 90000}, FmtXY{-777, 777}})
      for (const EnvSearchCursor& from : froms)
        for (size_t stopAt : {size_t{0}, size_t{1}, size_t{2}}) {
          Walked want, got;
          cursor = from;
          DataPH* page = nullptr;
          int32_t end = 0;
          for (int first = 1; QNFigRec* r = PdlSearchEndPoint(ctx, first, level, p, &page, &end); first = 0) {
            want.hits.push_back({r->elementNo, end});
            if (want.hits.size() == stopAt) break;
          }
          want.at = cursor;
          rest(level, p, want);
          cursor = from;
          PdlSearchEndPointEach(ctx, level, p, [&](QNFigRec* r, DataPH*, int32_t e) {
            got.hits.push_back({r->elementNo, e});
            return got.hits.size() != stopAt;
          });
          got.at = cursor;
          rest(level, p, got);
          const std::string where = "L" + std::to_string(level) + " " + std::to_string(p.x) + "," + std::to_string(p.y) +
                                    " from " + std::to_string(from.page) + ":" + std::to_string(from.index) + " stop " +
                                    std::to_string(stopAt);
          ASSERT_EQ(got.hits, want.hits) << where;
          ASSERT_TRUE(got.at.page == want.at.page && got.at.index == want.at.index) << where;
          ASSERT_EQ(got.after, want.after) << where;
          total += want.hits.size();
        }
  EXPECT_GT(total, 1000u);  // junctions of many lines, not only misses

  const int32_t added = Line(2, 90000, 90000, 92000, 92000);
  std::vector<int32_t> seen;
  cursor = froms.back();
  PdlSearchEndPointEach(ctx, 2, {90000, 90000}, [&](QNFigRec* r, DataPH*, int32_t) {
    seen.push_back(r->elementNo);
    return true;
  });
  EXPECT_EQ(seen, std::vector<int32_t>{added});
}

}  // namespace

namespace {

// The join of two picks looks its junctions up in an index of the level's
// ends; the plain walk (PdlFindJoin both ways, the fewer lines kept) is what
// it must answer, down to where it leaves the search cursor.
struct JoinOverIndex : FigChainTest {
  std::vector<int32_t> chain;
  std::vector<int32_t> ring;
  int32_t filler1 = 0, filler2 = 0;

  EnvSearchCursor& Cursor() { return *ENV_GetPdlSearchPointer(DDM_Open_EnvironTable(ctx)); }

  void SetUp() override {
    FigChainTest::SetUp();
    // Lines far off on levels 1 and 2 between the chain's, so the chain
    // spreads over many pages of the level.
    int32_t filler = 0;
    auto fill = [&](int n) {
      for (int i = 0; i < n; ++i, ++filler) {
        const int32_t y = 100000 + filler * 1000;
        const int32_t no = Line(static_cast<int16_t>(1 + filler % 2), 0, y, 500, y);
        (filler % 2 ? filler2 : filler1) = no;
      }
    };
    // A zigzag chain of 12 along x; line 4 starts one unit off line 3's
    // end, line 7 runs backwards.
    FmtXY at{0, 0};
    for (int i = 0; i < 12; ++i) {
      fill(60);
      FmtXY next{at.x + 1000, at.y + (i % 2 ? 500 : -500)};
      FmtXY from = i == 4 ? FmtXY{at.x + 1, at.y} : at;
      chain.push_back(i == 7 ? Line(1, next.x, next.y, from.x, from.y) : Line(1, from.x, from.y, next.x, next.y));
      at = next;
    }
    // What the step passes over at joints: another level, a deleted line.
    Line(2, 3000, -500, 3000, 5000);
    LineRec(Line(1, 5000, -500, 5000, 5000)).status |= kFigDeleted;
    // A ring of six.
    const FmtXY corners[] = {{50000, 0}, {51000, 0}, {52000, 0}, {52000, 1000}, {51000, 1000}, {50000, 1000}};
    for (int i = 0; i < 6; ++i) {
      fill(30);
      ring.push_back(Line(1, corners[i].x, corners[i].y, corners[(i + 1) % 6].x, corners[(i + 1) % 6].y));
    }
    // A spur at a corner: the walk the long way round stops at the branch.
    Line(1, 52000, 1000, 52000, 5000);
  }

  struct Result {
    int32_t n;
    std::vector<std::vector<int32_t>> items;  // element, forward, reversed
    DAMPageNo cursorPage;
    int32_t cursorIndex;
    std::vector<int32_t> nextPicks;  // what picks after the join give
    bool operator==(const Result&) const = default;
    friend void PrintTo(const Result& r, std::ostream* os) {
      *os << "n " << r.n << ", items";
      for (const auto& i : r.items) *os << " " << i[0] << (i[1] ? "f" : "") << (i[2] ? "r" : "");
      *os << ", cursor " << r.cursorPage << ":" << r.cursorIndex << ", picks";
      for (int32_t no : r.nextPicks) *os << " " << no;
    }
  };

  Result Outcome(int32_t n, PdlChainItem* l) {
    Result r{n, {}, Cursor().page, Cursor().index, {}};
    for (int32_t i = 0; i < std::max(n, 2); ++i) {
      const QNFigRec* rec = PdlFoundRecord(l[i].at);
      r.items.push_back({rec ? rec->elementNo : -1, l[i].forward, l[i].reversed});
    }
    // A collection walk going on from the join's last mark, then fresh picks
    // where several lines meet: both read the cursor the join left.
    DataPH* page = nullptr;
    for (QNFigRec* rec = PdlSearchEndPoint(ctx, 0, 1, {1000, -500}, &page, nullptr); rec && r.nextPicks.size() < 8;
         rec = PdlSearchEndPoint(ctx, 0, 1, {1000, -500}, &page, nullptr))
      r.nextPicks.push_back(rec->elementNo);
    for (int i = 0; i < 3; ++i)
      if (QNFigRec* rec = PdlSearchEndPoint(ctx, 1, 1, {51000, 0}, nullptr, nullptr))
        r.nextPicks.push_back(rec->elementNo);
    return r;
  }

  Result Indexed(int32_t first, int32_t second, EnvSearchCursor start) {
    Pick(first, second);
    Cursor() = start;
    const int32_t n = PdlPairSameLevel(ctx, 2, list, 1, 1);  // before reading the list: it may move
    return Outcome(n, list);
  }

  Result Plain(int32_t first, int32_t second, EnvSearchCursor start) {
    Pick(first, second);
    PdlChainItem* other = nullptr;
    other = PdlChainPut(other, 0, list[0].at);
    other = PdlChainPut(other, 1, list[1].at);
    Cursor() = start;
    const int16_t level = LevelOfLine(first);
    const int32_t ahead = PdlFindJoin(ctx, 2, list, level, 1, 1, 1);
    const int32_t back = PdlFindJoin(ctx, 2, other, level, 0, 1, 1);
    const bool takeBack = back > 0 && (ahead <= 0 || back < ahead);
    Result r = takeBack ? Outcome(back, other) : Outcome(ahead, list);
    PdlChainFree(other);
    return r;
  }
};

TEST_F(JoinOverIndex, TheJoinAnswersAsThePlainWalkFromAnyCursor) {
  struct Pair {
    const char* what;
    int32_t first, second;
  };
  const Pair pairs[] = {
      {"chain, end to start", chain[11], chain[0]},
      {"chain, start to end", chain[0], chain[11]},
      {"chain, middle", chain[2], chain[9]},
      {"neighbours", chain[5], chain[6]},
      {"ring, short way round", ring[0], ring[2]},
      {"ring and chain", chain[0], ring[3]},
  };
  // Where the cursor starts: nowhere, on a line of the level, on another
  // level's line.
  std::vector<std::pair<const char*, EnvSearchCursor>> starts{{"no cursor", {}}};
  for (int32_t no : {filler1, chain[6], filler2}) {
    PdlSearchResetMarks();
    DataPH* page = nullptr;
    const QNFigRec& r = LineRec(no);
    ASSERT_NE(PdlCatchLine(ctx, LevelOfLine(no), kPdlKindBoth, {r.u.ends.x1, r.u.ends.y1}, 0, &page), nullptr);
    starts.push_back({"a pick", Cursor()});
  }
  for (const Pair& p : pairs)
    for (const auto& [where, start] : starts) {
      SCOPED_TRACE(std::string(p.what) + ", " + where);
      const Result plain = Plain(p.first, p.second, start);
      PdlChainFree(list);
      EXPECT_EQ(Indexed(p.first, p.second, start), plain);
      PdlChainFree(list);
    }
  Pick(chain[11], chain[0]);
  EXPECT_EQ(PdlPairSameLevel(ctx, 2, list, 1, 1), 12) << "the whole chain";
}

TEST_F(JoinOverIndex, ALineWrittenAfterAJoinIsSeenByTheNext) {
  Pick(chain[11], chain[0]);
  ASSERT_EQ(PdlPairSameLevel(ctx, 2, list, 1, 1), 12);
  PdlChainFree(list);
  // A branch at the joint of lines 5 and 6 stops both ways.
  const int32_t branch = Line(1, 6000, 0, 6000, 9000);
  Pick(chain[11], chain[0]);
  EXPECT_EQ(PdlPairSameLevel(ctx, 2, list, 1, 1), 0);
  PdlChainFree(list);
  // Deleted again, the chain joins again; a line on the start of line 4,
  // one unit off line 3's end, makes that joint a branch.
  LineRec(branch).status |= kFigDeleted;
  Pick(chain[11], chain[0]);
  EXPECT_EQ(PdlPairSameLevel(ctx, 2, list, 1, 1), 12);
  PdlChainFree(list);
  Line(1, 4001, 0, 4001, -9000);
  Pick(chain[11], chain[0]);
  EXPECT_EQ(PdlPairSameLevel(ctx, 2, list, 1, 1), 0);
}

}  // namespace
