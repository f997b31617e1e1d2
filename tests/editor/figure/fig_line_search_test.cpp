// The figure-line search: cycling picks, collection walks, the variants'
// level, lock and mark rules, the highlight modes, the zoom-dependent
// tolerance and the catches.
#include "editor/figure/fig_line_search.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>
#include <string>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

struct FigLineSearchTest : tolva::test::SelEngineFixture {
  void SetUp() override {
    SelEngineFixture::SetUp();
    PdlSearchResetMarks();
  }
  static int32_t No(const QNFigRec* r) { return r ? r->elementNo : -1; }
  // Point-search arguments as the catches use them, on every level.
  PdlSearchArgs PointArgs(const FmtXY* p, int first = 1) {
    return {ctx, nullptr, first, kPdlKindBoth, 0, kPdlHighlightSkip, 1, 1, kPdlTestPoint, p, 0, nullptr};
  }
  int32_t Catch(FmtXY p) { return No(PdlCatchLine(ctx, 0, kPdlKindBoth, p, 0, nullptr)); }
};

TEST_F(FigLineSearchTest, TwoCrossingLinesAlternateOverSinglePicks) {
  EXPECT_EQ(Catch({0, 0}), -1);  // no lines at all
  const int32_t a = Line(1, -1000, 0, 1000, 0), b = Line(2, 0, -1000, 0, 1000);
  Line(1, 5000, 5000, 6000, 5000);
  const int32_t first = Catch({0, 0});
  const int32_t second = Catch({0, 0});
  EXPECT_EQ(std::set<int32_t>({first, second}), std::set<int32_t>({a, b}));
  EXPECT_EQ(Catch({0, 0}), first);
  EXPECT_EQ(Catch({0, 0}), second);
}

TEST_F(FigLineSearchTest, ACollectionWalkGivesEachBoxHitOnceFromAnyPriorPosition) {
  const int32_t a = Line(1, 100, 100, 200, 100), b = Line(2, 300, 300, 2000, 300);  // b leaves the box
  const int32_t c = Line(1, -500, 500, 1500, 500);                                  // c crosses it
  const int32_t away = Line(1, 5000, 0, 6000, 0);
  const FmtXY box[4] = {{0, 0}, {0, 1000}, {1000, 1000}, {1000, 0}};
  const FmtXY priors[] = {{150, 100}, {1000, 300}, {0, 500}, {5500, 0}, {-9000, -9000}};
  for (FmtXY prior : priors) {
    Catch(prior);  // leaves the shared position somewhere
    PdlSearchArgs args{ctx, nullptr, 1, kPdlKindBoth, 0, kPdlHighlightSkip, 1, 1, kPdlTestBox, box, 0, nullptr};
    std::multiset<int32_t> seen;
    for (QNFigRec* r = PDL_QnLineSearch(args); r && seen.size() < 10; args.first = 0, r = PDL_QnLineSearch(args))
      seen.insert(No(r));
    EXPECT_EQ(seen, std::multiset<int32_t>({a, b, c})) << prior.x << "," << prior.y;
  }
  (void)away;
}

// A caller that moves or deletes what it was given as it walks (a command
// editing each line it collects) still has its walk end at the first hit,
// each other hit given once.
TEST_F(FigLineSearchTest, AWalkEndsAtItsFirstHitAfterTheCallerMovedOrDeletedIt) {
  for (const bool deleteIt : {false, true}) {
    SCOPED_TRACE(deleteIt ? "deleted" : "moved");
    std::set<int32_t> want;
    for (int i = 0; i < 4; ++i) want.insert(Line(1, -1000, i * 100 - 150, 1000, i * 100 - 150));
    const FmtXY box[4] = {{0, -500}, {0, 500}, {100, 500}, {100, -500}};
    PdlSearchArgs args{ctx, nullptr, 1, kPdlKindBoth, 0, kPdlHighlightSkip, 1, 1, kPdlTestBox, box, 0, nullptr};
    std::multiset<int32_t> seen;
    for (QNFigRec* r = PDL_QnLineSearch(args); r && seen.size() < 10; args.first = 0, r = PDL_QnLineSearch(args)) {
      seen.insert(No(r));
      if (seen.size() == 1 && deleteIt) r->status |= kFigDeleted;
      if (seen.size() == 1 && !deleteIt) r->u.ends.y1 = r->u.ends.y2 = 90000;
    }
    EXPECT_EQ(seen, std::multiset<int32_t>(want.begin(), want.end()));
    for (int32_t no : want) LineRec(no).status |= kFigDeleted;
  }
}

TEST_F(FigLineSearchTest, EachVariantKeepsItsLevelLockAndMarkRules) {
  TLV_SetLevStatus(levelTable, 2, kLevStatusLock);
  const int32_t locked = Line(2, 0, 0, 1000, 0);
  const int32_t taperArc = Line(1, 0, 5000, 1000, 5000);
  LineRec(taperArc).status |= kFigArcTaperArc | kFigSignalArcTaper;
  const int32_t taperEnds = Line(1, 0, 9000, 1000, 9000);
  LineRec(taperEnds).status |= kFigArcTaperAtStart;
  using Search = QNFigRec* (*)(const PdlSearchArgs&);
  struct Row {
    const char* name;
    Search search;
    bool locked, taperArc, taperEnds;
  };
  const Row rows[] = {
      {"PDL_QnLineSearch", PDL_QnLineSearch, false, false, true},
      {"PDL_QnLineSearchAll", PDL_QnLineSearchAll, true, false, true},
      {"PDL_QnLineSearchVoid2", PDL_QnLineSearchVoid2, true, true, true},
      {"PDL_QnLineSearchOne", PDL_QnLineSearchOne, true, true, true},
      {"PDL_QnLineSearchUnmarked", PDL_QnLineSearchUnmarked, false, true, false},
  };
  for (const Row& r : rows) {
    for (auto [no, at, expected] : {std::tuple{locked, FmtXY{500, 0}, r.locked},
                                    std::tuple{taperArc, FmtXY{500, 5000}, r.taperArc},
                                    std::tuple{taperEnds, FmtXY{500, 9000}, r.taperEnds}})
      EXPECT_EQ(No(r.search(PointArgs(&at))), expected ? no : -1) << r.name << " " << no;
  }
  const FmtXY at{500, 0};
  EXPECT_EQ(No(PDL_QnLineSearchLineNo(PointArgs(&at), 0)), -1);  // locked levels passed over
  const FmtXY arc{500, 5000};
  EXPECT_EQ(No(PDL_QnLineSearchLineNo(PointArgs(&arc), 0)), taperArc);
  EXPECT_EQ(No(PDL_QnLineSearchLineNo(PointArgs(&arc), 2)), -1);  // the line is row 1
  EXPECT_EQ(No(PdlCatchLineAll(ctx, 0, kPdlKindBoth, at, 0, nullptr)), locked);
  EXPECT_EQ(No(PdlCatchLine(ctx, 0, kPdlKindBoth, at, 0, nullptr)), -1);
}

TEST_F(FigLineSearchTest, LevelsAndKindsFilterAndTheLevelTakingVariantsWriteItBack) {
  SetLevel(3, 5, 2);
  SetLevel(4, 5, 2);  // levels 3 and 4 share layer 5 and data type 2
  const int32_t onThree = Line(3, 0, 0, 1000, 0);
  const FmtXY at{500, 0};
  PdlSearchArgs args = PointArgs(&at);
  args.level = 4;
  EXPECT_EQ(No(PDL_QnLineSearch(args)), -1);
  EXPECT_EQ(No(PDL_QnLineSearchVoid2(args)), onThree);
  int16_t level = 4;
  EXPECT_EQ(No(PDL_QnLineSearchVoid(args, &level)), onThree);
  EXPECT_EQ(level, 3);
  args.level = 0;
  EXPECT_EQ(No(PDL_QnLineSearchOne(args)), onThree);
  EXPECT_EQ(LineRec(onThree).work, 3);
  args.kind = kPdlKindArcs;
  EXPECT_EQ(No(PDL_QnLineSearch(args)), -1);
  args.kind = kPdlKindLines;
  EXPECT_EQ(No(PDL_QnLineSearch(args)), onThree);

  Hide(3);
  EXPECT_EQ(No(PDL_QnLineSearch(args)), -1);
  args.displayedOnly = 0;
  EXPECT_EQ(No(PDL_QnLineSearch(args)), onThree);
}

TEST_F(FigLineSearchTest, HighlightModesSkipReportOrIgnoreAHighlightedLine) {
  const int32_t lit = Line(1, 0, 0, 1000, 0);
  LineRec(lit).status |= kMarkHighlighted;
  const FmtXY at{500, 0};
  PdlSearchArgs args = PointArgs(&at);
  EXPECT_EQ(No(PDL_QnLineSearch(args)), -1);
  args.highlight = kPdlHighlightAny;
  EXPECT_EQ(No(PDL_QnLineSearch(args)), lit);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  args.highlight = kPdlHighlightReport;
  for (int meeting = 1; meeting <= 2; ++meeting) {
    MsgBoxScript::Expect("Lin Sts is Bit_Select ");
    EXPECT_EQ(No(PDL_QnLineSearch(args)), lit);
    ASSERT_EQ(MsgBoxScript::Shown().size(), static_cast<size_t>(meeting));
    EXPECT_EQ(MsgBoxScript::Shown().back().caption, "PDL_QnLineSearch");
  }
  MsgBoxScript::Clear();
}

TEST_F(FigLineSearchTest, TheToleranceIsThreePixelsAtEveryZoom) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 0, -1, -1, -1, -2000000, 0, 2000000, 0);  // row 0: no width
  ASSERT_NE(PDL_InsertNewData(1, &r, nullptr), nullptr);
  struct Case {
    double unitsPerPixel;
    int pixels;
    bool hit;
  };
  // Zoomed in below a unit a pixel, a pick beside the line is a pick on it.
  const Case cases[] = {{0.05, 2, true}, {1, 2, true},    {1, 10, false},    {7, 2, true},     {7, 10, false},
                        {100, 2, true},  {100, 10, false}, {2500, 2, true},  {2500, 10, false}, {40000, 2, true},
                        {40000, 10, false}};
  for (const Case& c : cases) {
    DisplaySC sc{};
    sc.unitsX = sc.unitsY = 100;
    sc.zoom = 100.0 / c.unitsPerPixel;
    const FmtXY at{0, static_cast<int32_t>(c.pixels * c.unitsPerPixel)};
    PdlSearchArgs args = PointArgs(&at);
    args.sc = &sc;
    EXPECT_EQ(PDL_QnLineSearch(args) != nullptr, c.hit) << c.unitsPerPixel << " units a pixel, " << c.pixels << " px";
  }
}

TEST_F(FigLineSearchTest, TheCatchesCollectMaskedHitsOrGiveNull) {
  const long blocks = MemTestLiveBlocks();
  EXPECT_EQ(PdlCatchToList(ctx, 0, 0, 1000, 1000, kPdlKindBoth, 0, 0, 0), nullptr);
  EXPECT_EQ(MemTestLiveBlocks(), blocks);  // no block left behind
  const int32_t a = Line(1, 100, 100, 200, 100), b = Line(1, 100, 300, 200, 300);
  const int32_t c = Line(2, 100, 500, 200, 500);
  LineRec(a).status |= 0x10 | kFigDrcErrorMark;
  LineRec(c).status |= 0x10;
  EXPECT_EQ(PdlCatchToList(ctx, 0, 0, 1000, 1000, kPdlKindBoth, 0, 0x20, 0), nullptr);
  PdlCatchList* list = PdlCatchToList(ctx, 1000, 1000, 0, 0, kPdlKindBoth, 0, 0x10, 0);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 2);
  EXPECT_EQ(std::set<int32_t>({No(PdlCatchListRecord(list, 0)), No(PdlCatchListRecord(list, 1))}),
            std::set<int32_t>({a, c}));
  EXPECT_EQ(list->entries[2].serial, -1);
  MemFree(nullptr, list, "test");
  list = PdlCatchToList(ctx, 0, 0, 1000, 1000, kPdlKindBoth, 1, 0, 0);  // level 1 only
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count, 2);
  MemFree(nullptr, list, "test");

  // The check-mark catch passes over lines without the mark at the point.
  const int32_t over = Line(1, 150, 0, 150, 200);  // crosses a at (150, 100)
  EXPECT_EQ(No(PdlCatchDrcMark(ctx, 0, kPdlKindBoth, {150, 100}, nullptr)), a);
  EXPECT_EQ(No(PdlCatchDrcMark(ctx, 0, kPdlKindBoth, {150, 300}, nullptr)), -1);
  (void)b;
  (void)over;
}

// The walk passes over records whose box cannot meet the target before the
// exact tests; with highlights reported it reads every record in full. On a
// seeded board without highlighted records both must give the same walks.
TEST_F(FigLineSearchTest, TheBoxRejectionNeverChangesAWalk) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> coord(-20000, 20000), size(1, 3000);
  for (int i = 0; i < 300; ++i) {
    QNFigRec r{};
    const int32_t x = coord(rng), y = coord(rng);
    if (i % 3 == 0) {
      FmtXY centre{x, y}, start{}, end{};
      int32_t radius = size(rng);
      ASSERT_EQ(PDL_MakeNewQNArc(kFigKindArcCcw, &r, 1, -1, -1, -1, 0, &start, &end, nullptr, &centre, &radius), 0);
    } else {
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x, y, x + size(rng) - 1500, y + size(rng) - 1500);
    }
    ASSERT_NE(PDL_InsertNewData(static_cast<int16_t>(1 + i % 3), &r, nullptr), nullptr);
  }
  DisplaySC sc{};  // 200 units a pixel: a tolerance of 600 units
  sc.unitsX = sc.unitsY = 200;
  sc.zoom = 1;
  auto walk = [&](int highlight, int test, const FmtXY* geometry) {
    PdlSearchResetMarks();
    PdlSearchArgs a{ctx, &sc, 1, kPdlKindBoth, 0, highlight, 1, 1, test, geometry, 0, nullptr};
    std::vector<int32_t> out;
    for (QNFigRec* r = PDL_QnLineSearchAll(a); r && out.size() < 400; a.first = 0, r = PDL_QnLineSearchAll(a))
      out.push_back(r->elementNo);
    return out;
  };
  int nonEmpty = 0;
  for (int i = 0; i < 60; ++i) {
    const FmtXY p{coord(rng), coord(rng)};
    const int32_t w = size(rng), h = size(rng);
    const FmtXY box[4] = {{p.x, p.y}, {p.x, p.y + h}, {p.x + w, p.y + h}, {p.x + w, p.y}};
    const std::vector<int32_t> points = walk(kPdlHighlightAny, kPdlTestPoint, &p);
    EXPECT_EQ(points, walk(kPdlHighlightReport, kPdlTestPoint, &p)) << i;
    const std::vector<int32_t> boxes = walk(kPdlHighlightAny, kPdlTestBox, box);
    EXPECT_EQ(boxes, walk(kPdlHighlightReport, kPdlTestBox, box)) << i;
    nonEmpty += !points.empty() + !boxes.empty();
  }
  EXPECT_GT(nonEmpty, 20);  // the board is dense enough to compare hits, not only misses
}

// The one-pass collection gives what the repeated calls give, in their order,
// and leaves the cursor and the first-hit mark where they leave them: from a
// cursor anywhere (nowhere, mid-page, each end of a page, the last record),
// for targets near and far, stopped early or not, and after the caller has
// moved a record into the target between two walks.
TEST_F(FigLineSearchTest, TheOnePassCollectionIsTheRepeatedWalk) {
  ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);  // the cursor the walks share, set here
  std::mt19937 rng(11);
  std::uniform_int_distribution<int32_t> coord(-20000, 20000), size(1, 3000);
  for (int i = 0; i < 1500; ++i) {
    const int32_t x = coord(rng), y = coord(rng);
    Line(static_cast<int16_t>(1 + i % 3), x, y, x + size(rng) - 1500, y + size(rng) - 1500);
  }
  // Cursor positions: each end of every page and one record inside it.
  std::vector<EnvSearchCursor> froms{{}};
  int pages = 0;
  for (DataPH* page = dam_NextPage(nullptr, kKindFigLines, 0, 0); page;
       page = dam_NextPage(page, kKindFigLines, 0, 0), ++pages) {
    const int32_t n = dam_Get_cnt_of_DataPH(page);
    for (int32_t i : {0, n / 2, n - 1}) froms.push_back({page->pageNo, i});
  }
  ASSERT_GT(pages, 2);  // page borders to cross
  EnvSearchCursor* cursor = ENV_GetPdlSearchPointer(DDM_Open_EnvironTable(ctx));
  ASSERT_NE(cursor, nullptr);
  auto same = [](const EnvSearchCursor& a, const EnvSearchCursor& b) { return a.page == b.page && a.index == b.index; };

  struct Walked {
    std::vector<int32_t> hits;  // then what calls with first 0 give after it
    EnvSearchCursor at{};
    std::vector<int32_t> after;
  };
  // The rest a caller's further calls give: the walk's end, or its next hits.
  auto rest = [&](PdlSearchArgs a, Walked& w) {
    a.first = 0;
    for (QNFigRec* r = PDL_QnLineSearch(a); r && w.after.size() < 3; r = PDL_QnLineSearch(a)) w.after.push_back(No(r));
  };
  auto repeated = [&](PdlSearchArgs a, EnvSearchCursor from, size_t stopAt) {
    Walked w;
    *cursor = from;
    for (QNFigRec* r = PDL_QnLineSearch(a); r; a.first = 0, r = PDL_QnLineSearch(a)) {
      w.hits.push_back(No(r));
      if (w.hits.size() == stopAt) break;
    }
    w.at = *cursor;
    rest(a, w);
    return w;
  };
  auto onePass = [&](const PdlSearchArgs& a, EnvSearchCursor from, size_t stopAt) {
    Walked w;
    *cursor = from;
    PDL_QnLineSearchEach(a, [&](QNFigRec* r, DataPH* page) {
      EXPECT_EQ(page->pageNo, cursor->page);  // the hit's own page
      w.hits.push_back(No(r));
      return w.hits.size() != stopAt;
    });
    w.at = *cursor;
    rest(a, w);
    return w;
  };
  auto compare = [&](const PdlSearchArgs& a, const std::string& what) {
    size_t hits = 0;
    for (const EnvSearchCursor& from : froms)
      for (size_t stopAt : {size_t{0}, size_t{1}, size_t{2}}) {
        const Walked want = repeated(a, from, stopAt), got = onePass(a, from, stopAt);
        const std::string where = what + " from " + std::to_string(from.page) + ":" + std::to_string(from.index) +
                                  " stop " + std::to_string(stopAt);
        EXPECT_EQ(got.hits, want.hits) << where;
        EXPECT_TRUE(same(got.at, want.at)) << where;
        EXPECT_EQ(got.after, want.after) << where;
        hits += want.hits.size();
      }
    return hits;
  };
  size_t found = 0;
  for (int i = 0; i < 8; ++i) {
    const FmtXY p{coord(rng), coord(rng)};
    const int32_t w = 2000 + size(rng), h = 2000 + size(rng);
    const FmtXY box[4] = {{p.x, p.y}, {p.x, p.y + h}, {p.x + w, p.y + h}, {p.x + w, p.y}};
    found += compare({ctx, nullptr, 1, kPdlKindBoth, 0, kPdlHighlightSkip, 1, 1, kPdlTestBox, box, 0, nullptr},
                     "box " + std::to_string(i));
  }
  EXPECT_GT(found, 100u);  // hits on many pages, not only misses
  const FmtXY far{900000, 900000};
  EXPECT_EQ(compare(PointArgs(&far), "far"), 0u);

  // A line the caller moves into the box between two walks is found by the next.
  const FmtXY box[4] = {{30000, 30000}, {30000, 31000}, {31000, 31000}, {31000, 30000}};
  const PdlSearchArgs a{ctx, nullptr, 1, kPdlKindBoth, 0, kPdlHighlightSkip, 1, 1, kPdlTestBox, box, 0, nullptr};
  EXPECT_TRUE(onePass(a, {}, 0).hits.empty());
  DataPH* first = dam_NextPage(nullptr, kKindFigLines, 0, 0);
  QNFigRec& moved = static_cast<QNFigRec*>(DAM_GetPageData(first))[0];
  moved.u.ends.x1 = moved.u.ends.y1 = 30100;
  moved.u.ends.x2 = moved.u.ends.y2 = 30900;
  const EnvSearchCursor last = froms.back();
  EXPECT_EQ(onePass(a, last, 0).hits, std::vector<int32_t>{moved.elementNo});
  EXPECT_EQ(compare(a, "moved"), 3 * froms.size());  // the one hit, whether stopped or not
}

}  // namespace
