// The closed chain search over figure lines of a small design: closed
// squares from every side, a circle, open and branching chains, and the
// one-unit meeting rule.
#include "editor/planes/plane_chain_search.h"

#include <gtest/gtest.h>

#include <vector>

#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_search.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

struct ChainSearch : tolva::test::SelEngineFixture {
  void SetUp() override {
    SelEngineFixture::SetUp();
    ASSERT_NE(tolva::test::NewEnvTable(ctx), nullptr);
    PdlChainResetMarks();
  }
  int32_t Circle(int16_t level, int32_t cx, int32_t cy, int32_t r) {
    QNFigRec rec{};
    rec.kind = kFigKindArcCcw;
    rec.tableNo = 1;
    rec.phNet = rec.lgNet = -1;
    rec.pinNo = -1;
    rec.length = r;
    rec.p.centre.x = cx, rec.p.centre.y = cy;
    rec.u.ends.x1 = rec.u.ends.x2 = cx + r;
    rec.u.ends.y1 = rec.u.ends.y2 = cy;
    DataPH* page = nullptr;
    EXPECT_NE(PDL_InsertNewData(level, &rec, &page), nullptr);
    return rec.elementNo;
  }
  // The element numbers of the chain through the line, or {} for none.
  std::vector<int32_t> Chain(int32_t no, int16_t level = 0) {
    by_flag::Found at;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH* p, int16_t, QNFigRec& r) {
      if (r.elementNo != no) return true;
      at = by_flag::FoundAt<FigLineKind>(p, &r);
      return false;
    });
    const FigAt f = PdlFoundAt(at);
    std::vector<int32_t> out;
    for (by_flag::Found g : PzbFigChainCollect(ctx, f.page, f.rec, &level)) out.push_back(PdlFoundRecord(g)->elementNo);
    return out;
  }
  bool AnyMarked() {
    bool marked = false;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
      marked = marked || r.work != 0;
      return true;
    });
    return marked;
  }
};

TEST_F(ChainSearch, AClosedSquareFromEverySideGivesItsFourLinesInOrder) {
  // Sides drawn in mixed directions: the walk follows whichever end meets.
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 1000, 1000, 0), c = Line(1, 1000, 1000, 0, 1000),
                d = Line(1, 0, 0, 0, 1000);
  Line(2, 0, 0, 1000, 0);  // another level's line on a corner changes nothing
  const std::vector<std::vector<int32_t>> want{{a, b, c, d}, {b, a, d, c}, {c, d, a, b}, {d, c, b, a}};
  const int32_t sides[] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Chain(sides[i]), want[i]) << "picked side " << i;
    EXPECT_FALSE(AnyMarked());
  }
}

TEST_F(ChainSearch, OpenBranchingAndLevelRules) {
  const int32_t circle = Circle(1, 5000, 5000, 300);
  EXPECT_EQ(Chain(circle), std::vector<int32_t>{circle});

  const int32_t open = Line(1, 0, 0, 1000, 0);
  Line(1, 1000, 0, 1000, 1000);
  Line(1, 1000, 1000, 0, 1000);
  EXPECT_TRUE(Chain(open).empty());
  EXPECT_FALSE(AnyMarked());

  // A triangle with a third line ending on one of its corners: a branch.
  const int32_t t = Line(3, 0, 0, 1000, 0);
  Line(3, 1000, 0, 500, 800);
  Line(3, 500, 800, 0, 0);
  Line(3, 1000, 0, 2000, 0);
  EXPECT_TRUE(Chain(t, 3).empty());
  EXPECT_FALSE(AnyMarked());

  const int32_t sq = Line(4, 0, 0, 1000, 0);
  Line(4, 1000, 0, 1000, 1000);
  Line(4, 1000, 1000, 0, 1000);
  Line(4, 0, 1000, 0, 0);
  EXPECT_TRUE(Chain(sq, 2).empty()) << "a line of another level than asked";
  EXPECT_EQ(Chain(sq, 4).size(), 4u);
}

TEST_F(ChainSearch, EndsOneUnitApartMeetTwoUnitsDoNot) {
  struct Row {
    int16_t level;
    int32_t gap;
    size_t records;
  } rows[] = {{5, 1, 3}, {6, 2, 0}};
  for (const Row& r : rows) {
    const int32_t first = Line(r.level, 0, 0, 1000, 0);
    Line(r.level, 1000 + r.gap, r.gap, 500, 800);
    Line(r.level, 500, 800, 0, 0);
    EXPECT_EQ(Chain(first, r.level).size(), r.records) << "gap " << r.gap;
  }
}

}  // namespace
