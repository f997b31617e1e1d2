// The figure-line search through the picks' index of the figure-line pages:
// on a board the size of the ten-times board it answers as the whole walk
// (hits, ties cycled, the cursor), and it follows each write made between
// two picks, or is built again when the store was opened anew.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/page_lists.h"
#include "core/select/kind_pick_index.h"
#include "editor/figure/fig_line_search.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

constexpr int32_t kMm = 100000;

// The view's mapping of the picks: 200 units a pixel, a tolerance of 600.
DisplaySC Mapping() {
  DisplaySC sc{};
  sc.unitsX = sc.unitsY = 200;
  sc.zoom = 1;
  return sc;
}

// A call's hit and the cursor it leaves.
struct Step {
  int32_t no;
  DAMPageNo page;
  int32_t index;
  bool operator==(const Step&) const = default;
};

void PrintTo(const Step& s, std::ostream* os) { *os << s.no << "@" << s.page << ":" << s.index; }

struct FigPickIndex : tolva::test::SelEngineFixture {
  EnvSearchCursor* cursor = nullptr;
  DisplaySC sc = Mapping();

  void SetUp() override {
    storeBytes = 256 * 1048576;
    SelEngineFixture::SetUp();
    ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);
    cursor = ENV_GetPdlSearchPointer(DDM_Open_EnvironTable(ctx));
    ASSERT_NE(cursor, nullptr);
    PdlSearchResetMarks();
  }

  // Three calls of a walk from the cursor 'from' (a first call, then two
  // more): the hits and the cursor after each. The highlight mode that
  // reports highlighted records reads every record in full, past the index;
  // the board has none, so it answers as the whole walk.
  std::vector<Step> Walk(bool whole, int test, const FmtXY* geometry, EnvSearchCursor from) {
    PdlSearchResetMarks();
    *cursor = from;
    PdlSearchArgs a{ctx, &sc, 1, kPdlKindBoth, 0, whole ? kPdlHighlightReport : kPdlHighlightAny,
                    1, 1, test, geometry, 0, nullptr};
    std::vector<Step> out;
    for (int call = 0; call < 3; ++call, a.first = 0) {
      const QNFigRec* r = PDL_QnLineSearchAll(a);
      out.push_back({r ? r->elementNo : -1, cursor->page, cursor->index});
    }
    return out;
  }
  int32_t Pick(FmtXY p) {
    PdlSearchArgs a{ctx, &sc, 1, kPdlKindBoth, 0, kPdlHighlightAny, 1, 1, kPdlTestPoint, &p, 0, nullptr};
    const QNFigRec* r = PDL_QnLineSearch(a);
    return r ? r->elementNo : -1;
  }
  static QNFigRec* Find(int32_t no) {
    for (DataPH* page = dam_NextPage(nullptr, kKindFigLines, 0, 0); page;
         page = dam_NextPage(page, kKindFigLines, 0, 0)) {
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
      for (int32_t i = 0, n = dam_Get_cnt_of_DataPH(page); i < n; ++i)
        if (recs[i].elementNo == no) return &recs[i];
    }
    return nullptr;
  }
};

// 100,000 lines and arcs over a 488 mm board on four levels, with four lines
// stacked on one another (ties); many points and boxes, from cursors
// anywhere: each answer is the whole walk's, and the index is built once.
TEST_F(FigPickIndex, OnTheTenTimesBoardTheIndexAnswersAsTheWholeWalk) {
  std::mt19937 rng(17);
  const int32_t board = 488 * kMm;
  std::uniform_int_distribution<int32_t> at(0, board), len(-2 * kMm, 2 * kMm), radius(kMm / 10, 2 * kMm);
  std::vector<FmtXY> ends;
  for (int i = 0; i < 100000; ++i) {
    QNFigRec r{};
    const int32_t x = at(rng), y = at(rng);
    if (i % 10 == 0) {
      FmtXY centre{x, y}, start{}, end{};
      int32_t rad = radius(rng);
      ASSERT_EQ(PDL_MakeNewQNArc(kFigKindArcCcw, &r, 1, -1, -1, -1, 0, &start, &end, nullptr, &centre, &rad), 0);
      ends.push_back({x + rad, y});
    } else {
      const int32_t x2 = x + len(rng), y2 = i % 3 ? y : y + len(rng);
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x, y, x2, y2);
      ends.push_back({x2, y2});
    }
    ASSERT_NE(PDL_InsertNewData(static_cast<int16_t>(1 + i % 4), &r, nullptr), nullptr);
  }
  const FmtXY tie{board / 2, board / 2};
  for (int16_t level = 1; level <= 4; ++level) Line(level, tie.x - kMm, tie.y, tie.x + kMm, tie.y);

  std::vector<EnvSearchCursor> froms{{}};
  for (DataPH* page = dam_NextPage(nullptr, kKindFigLines, 0, 0); page && froms.size() < 4;
       page = dam_NextPage(page, kKindFigLines, 0, 0))
    froms.push_back({page->pageNo, dam_Get_cnt_of_DataPH(page) / 2});
  std::vector<FmtXY> points{tie};
  for (size_t i = 0; i < 60; ++i) {
    const FmtXY e = ends[i * 997 % ends.size()];
    points.push_back(e);
    points.push_back({e.x + 599, e.y - 601});  // just inside and outside the tolerance
    points.push_back({at(rng), at(rng)});
  }

  Pick(tie);  // the build
  const uint64_t builds = KindPickIndexBuilds(kKindFigLines);
  int hits = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const FmtXY p = points[i];
    const FmtXY box[4] = {{p.x, p.y}, {p.x, p.y + kMm}, {p.x + kMm, p.y + kMm}, {p.x + kMm, p.y}};
    const EnvSearchCursor from = froms[i % froms.size()];
    const auto pointWalk = Walk(false, kPdlTestPoint, &p, from);
    EXPECT_EQ(pointWalk, Walk(true, kPdlTestPoint, &p, from)) << "point " << i;
    const auto boxWalk = Walk(false, kPdlTestBox, box, from);
    EXPECT_EQ(boxWalk, Walk(true, kPdlTestBox, box, from)) << "box " << i;
    hits += (pointWalk[0].no >= 0) + (boxWalk[0].no >= 0);
  }
  EXPECT_GT(hits, 100);  // hits to compare, not only misses
  EXPECT_EQ(KindPickIndexBuilds(kKindFigLines), builds);
}

// Each write between two picks is seen by the next one; those the journal
// can follow build nothing again.
TEST_F(FigPickIndex, EveryWriteBetweenTwoPicksIsSeenByTheNext) {
  for (int i = 0; i < 3000; ++i) Line(int16_t(1 + i % 4), i * 1000, 0, i * 1000 + 500, 0);
  const int32_t moved = Line(1, 0, 50 * kMm, kMm, 50 * kMm);
  const int32_t gone = Line(2, 0, 60 * kMm, kMm, 60 * kMm);
  ASSERT_EQ(Pick({kMm / 2, 50 * kMm}), moved);  // the build
  const uint64_t builds = KindPickIndexBuilds(kKindFigLines);
  struct Case {
    std::string what;
    std::function<void()> write;
    FmtXY at;
    std::function<int32_t()> want;
  };
  int32_t added = -1;
  const Case cases[] = {
      {"a line moved in place", [&] { Find(moved)->u.ends.y1 = Find(moved)->u.ends.y2 = 70 * kMm; },
       {kMm / 2, 70 * kMm}, [&] { return moved; } },
      {"and moved again", [&] { Find(moved)->u.ends.x2 = 5 * kMm; }, {4 * kMm, 70 * kMm}, [&] { return moved; }},
      {"its old place", [] {}, {kMm / 2, 50 * kMm}, [] { return -1; } },
      {"a line deleted", [&] { Find(gone)->status |= kFigDeleted; }, {kMm / 2, 60 * kMm}, [] { return -1; } },
      {"lines added over new pages",
       [&] {
         for (int i = 0; i < 3000; ++i) added = Line(3, i * 1000, 80 * kMm, i * 1000 + 500, 80 * kMm);
       },
       {2999 * 1000 + 250, 80 * kMm}, [&] { return added; } },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.write();
    EXPECT_EQ(Pick(c.at), c.want());
    EXPECT_EQ(KindPickIndexBuilds(kKindFigLines), builds);
  }
}

// An index of a store since closed is not used again: the next pick on a
// store opened in its place builds one of its own.
TEST_F(FigPickIndex, AnIndexOfAStoreSinceClosedIsBuiltAgain) {
  const int32_t first = Line(1, 0, 0, kMm, 0);
  ASSERT_EQ(Pick({kMm / 2, 0}), first);
  const uint64_t builds = KindPickIndexBuilds(kKindFigLines);
  TearDown();
  SetUp();
  const int32_t other = Line(1, 0, 10 * kMm, kMm, 10 * kMm);
  EXPECT_EQ(Pick({kMm / 2, 0}), -1);
  EXPECT_EQ(Pick({kMm / 2, 10 * kMm}), other);
  EXPECT_GT(KindPickIndexBuilds(kKindFigLines), builds);
}

}  // namespace
