// The line offset run on a real design: the cases of one copy (sides,
// distances, joints of lines and arcs, collapsed middles, the work area),
// what is written (numbers, marks, levels), and a long random chain whose
// straight copies all keep their distance on one side of the travel.
#include "editor/artwork/offset_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/artwork/offset_geom.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_kinds.h"
#include "editor/files/pcb_records.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace {

struct Pt {
  int32_t x, y;
};

struct OffsetEngine : tolva::test::FigPaintFixture {
  void SetUp() override {
    FigPaintFixture::SetUp();
    ASSERT_EQ(PDL_ModuleInit(ctx), 1);
    LineRow(6)->width = 1001, LineRow(6)->aptNo = 0;
    LineRow(7)->width = 4000, LineRow(7)->aptNo = 0;
    ASSERT_EQ(TLL_Get_ZLinWidth(TLL_Get_TllClass(), 6), 1001);
  }

  static PcbLineRec LineRec(Pt a, Pt b, int32_t lineNo = 6, int16_t level = 1) {
    QNFigRec f{};
    PDL_MakeNewQNLine(kFigKindLine, &f, lineNo, -1, -1, -1, a.x, a.y, b.x, b.y);
    PcbLineRec r{};
    PcbLineRecMake(&r, &f, 0, level, -1);
    return r;
  }
  static PcbLineRec ArcRec(Pt c, int32_t radius, Pt s, Pt e, int32_t lineNo = 6) {
    QNFigRec f{};
    FmtXY fs{s.x, s.y}, fe{e.x, e.y}, fc{c.x, c.y};
    PDL_MakeNewQNArc(kFigKindArcCcw, &f, lineNo, -1, -1, -1, kPdlArcGiven, &fs, &fe, nullptr, &fc, &radius);
    PcbLineRec r{};
    PcbLineRecMake(&r, &f, 0, 1, -1);
    return r;
  }

  struct Run {
    int rc;
    std::vector<PcbLineRec> out;
    int32_t result[2] = {0, 0};
  };
  Run Offset(const std::vector<PcbLineRec>& chain, int side, int copies, int32_t clearance, int levelSw = 0,
             int lineSw = 0) {
    Run run;
    std::vector<int32_t> order(chain.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
    run.out.resize(chain.size());
    DataPH* page = nullptr;
    run.rc = OffsetMake(ctx, levelSw, lineSw, side, copies, static_cast<int32_t>(chain.size()), order.data(),
                        chain.data(), clearance, run.out.data(), run.result, &page);
    return run;
  }
  struct Written {
    int16_t level;
    QNFigRec rec;
  };
  static std::vector<Written> Made() {
    std::vector<Written> out;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
      if (!FigIsDeleted(r) && r.work == kOffsetMadeMark) out.push_back({level, r});
      return true;
    });
    return out;
  }
  // Every figure line deleted: the next case starts on an empty design.
  static void ClearDesign() {
    by_flag::ForEachRecord<FigLineKind>([](DataPH*, int16_t, QNFigRec& r) {
      r.status |= kFigDeleted;
      return true;
    });
  }
  static bool HasLine(const std::vector<Written>& made, Pt a, Pt b) {
    for (const Written& w : made) {
      const auto& e = w.rec.u.ends;
      if (w.rec.kind != kFigKindLine) continue;
      if ((e.x1 == a.x && e.y1 == a.y && e.x2 == b.x && e.y2 == b.y) ||
          (e.x1 == b.x && e.y1 == b.y && e.x2 == a.x && e.y2 == a.y))
        return true;
    }
    return false;
  }
};

TEST_F(OffsetEngine, NoCopiesWriteNothing) {
  Run run = Offset({LineRec({0, 0}, {100000, 0})}, 0, 0, 5000);
  EXPECT_EQ(run.rc, kOffsetDone);
  EXPECT_EQ(run.result[1], 0);
  EXPECT_TRUE(Made().empty());
}

// One copy of one line, clearance 0: the copy lies twice the half width to
// the side (an odd width loses its odd unit), to the left of start->end
// for side 0.
TEST_F(OffsetEngine, ASingleLineMovesByTwiceItsHalfWidth) {
  struct Case {
    int32_t lineNo;
    int side;
    Pt a, b;
    Pt wantA, wantB;
  };
  const Case cases[] = {
      {5, 0, {0, 0}, {0, 100000}, {-10, 0}, {-10, 100000}},          // width 10, left of upward
      {6, 0, {0, 0}, {0, 100000}, {-1000, 0}, {-1000, 100000}},      // width 1001 gives 1000
      {6, 1, {0, 0}, {0, 100000}, {1000, 0}, {1000, 100000}},
      {6, 0, {0, 100000}, {0, 0}, {-1000, 0}, {-1000, 100000}},      // stored ends are ordered first
      {6, 0, {0, 0}, {100000, 0}, {0, 1000}, {100000, 1000}},
  };
  for (const Case& c : cases) {
    ClearDesign();
    Run run = Offset({LineRec(c.a, c.b, c.lineNo)}, c.side, 1, 0);
    EXPECT_EQ(run.rc, kOffsetDone);
    const auto made = Made();
    ASSERT_EQ(made.size(), 1u) << c.lineNo << " side " << c.side;
    EXPECT_TRUE(HasLine(made, c.wantA, c.wantB)) << made[0].rec.u.ends.x1 << "," << made[0].rec.u.ends.y1;
  }
}

TEST_F(OffsetEngine, CopiesAreNumberedRegisteredMarkedAndKeepTheirPinWord) {
  TZMC_TestSetElementCounter(500);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  PcbLineRec tapered = LineRec({0, 0}, {100000, 0});
  tapered.mode |= 0x0100;  // a taper at the source's start
  Run run = Offset({tapered, LineRec({100000, 0}, {100000, 100000})}, 0, 2, 1000);
  ASSERT_EQ(run.rc, kOffsetDone);
  const auto made = Made();
  ASSERT_EQ(made.size(), 4u);
  // Each copy registered with the other members, with its record on its
  // level; the made mark is this designer's own and is not sent.
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), made.size());
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].operation, kTzmcRegister);
    EXPECT_EQ(reports[i].dataCode, kPageCodeFigLinePage);
    EXPECT_EQ(reports[i].levelOrMode, 1);
    QNFigRec sent{};
    ASSERT_EQ(reports[i].payload.size(), sizeof sent);
    std::memcpy(&sent, reports[i].payload.data(), sizeof sent);
    EXPECT_EQ(sent.elementNo, made[i].rec.elementNo);
    EXPECT_EQ(sent.work, 0);
  }
  std::vector<int32_t> numbers;
  for (const Written& w : made) {
    EXPECT_GT(w.rec.elementNo, 0);
    EXPECT_EQ(w.rec.pinNo, -1);  // the exchanged-ends flag stays in the working record
    EXPECT_EQ(w.rec.status & (kFigTaperStart | kFigTaperEnd), 0u);
    EXPECT_EQ(w.rec.tableNo, 6);
    EXPECT_EQ(w.level, 1);
    numbers.push_back(w.rec.elementNo);
  }
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::unique(numbers.begin(), numbers.end()), numbers.end());
  EXPECT_EQ(run.result[0], 1);
  EXPECT_EQ(run.result[1], 4);
}

TEST_F(OffsetEngine, TheSwitchesGiveActiveLevelAndLine) {
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 2);
  tLL_SetActiveLTblNo(TLL_Get_TllClass(), 7);
  // Line switch on: first copy at clearance + half own width + half active.
  Run run = Offset({LineRec({0, 0}, {100000, 0})}, 0, 1, 100, 1, 1);
  ASSERT_EQ(run.rc, kOffsetDone);
  const auto made = Made();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].level, 2);
  EXPECT_EQ(made[0].rec.tableNo, 7);
  EXPECT_EQ(made[0].rec.u.ends.y1, 100 + 500 + 2000);
  EXPECT_EQ(run.result[0], 2);
}

TEST_F(OffsetEngine, DistancesOfLaterCopies) {
  // Switch off: copy r at r*(width + clearance). On: (r-1)*wa + ws/2 + wa/2 + r*e.
  EXPECT_EQ(OffsetDistance(1, 300, 1001, 0, false), 300 + 1000);
  EXPECT_EQ(OffsetDistance(3, 300, 1001, 0, false), 3 * 1001 + 3 * 300);
  EXPECT_EQ(OffsetDistance(1, 300, 1001, 4000, true), 300 + 500 + 2000);
  EXPECT_EQ(OffsetDistance(3, 300, 1001, 4000, true), 2 * 4000 + 500 + 2000 + 900);
}

// Joints: corners keep their shape on the side asked for, whatever way the
// stored lines run.
TEST_F(OffsetEngine, CornersAreJoinedOnTheInside) {
  struct Case {
    const char* what;
    std::vector<PcbLineRec> chain;
    int side;
    std::vector<std::pair<Pt, Pt>> want;
  };
  const int32_t d = 1000;  // width 1001, clearance 0
  const Case cases[] = {
      {"right then up", {LineRec({0, 0}, {100000, 0}), LineRec({100000, 0}, {100000, 100000})}, 0,
       {{{0, d}, {100000 - d, d}}, {{100000 - d, d}, {100000 - d, 100000}}}},
      {"right then down", {LineRec({0, 0}, {100000, 0}), LineRec({100000, 0}, {100000, -100000})}, 0,
       {{{0, d}, {100000 + d, d}}, {{100000 + d, d}, {100000 + d, -100000}}}},
      {"up then right", {LineRec({0, 0}, {0, 100000}), LineRec({0, 100000}, {100000, 100000})}, 1,
       {{{d, 0}, {d, 100000 - d}}, {{d, 100000 - d}, {100000, 100000 - d}}}},
      {"collinear", {LineRec({0, 0}, {50000, 0}), LineRec({50000, 0}, {100000, 0})}, 0,
       {{{0, d}, {50000, d}}, {{50000, d}, {100000, d}}}},
      {"back down a slope", {LineRec({0, 0}, {100000, 100000}), LineRec({100000, 100000}, {200000, 0})}, 1,
       {{{707, -707}, {100000, 100000 - 1414}}, {{100000, 100000 - 1414}, {200000 - 707, -707}}}},
  };
  for (const Case& c : cases) {
    ClearDesign();
    Run run = Offset(c.chain, c.side, 1, 0);
    EXPECT_EQ(run.rc, kOffsetDone) << c.what;
    const auto made = Made();
    ASSERT_EQ(made.size(), c.want.size()) << c.what;
    for (const auto& [a, b] : c.want) EXPECT_TRUE(HasLine(made, a, b)) << c.what << ": " << a.x << "," << a.y;
  }
}

TEST_F(OffsetEngine, ArcsOfOneCircleMeetAtTheMovedEnds) {
  const Pt c{0, 0};
  const int32_t r = 100000;
  // A quarter and the next quarter of one circle, grown by 1000.
  Run run = Offset({ArcRec(c, r, {r, 0}, {0, r}), ArcRec(c, r, {0, r}, {-r, 0})}, 0, 1, 0);
  ASSERT_EQ(run.rc, kOffsetDone);
  const auto made = Made();
  ASSERT_EQ(made.size(), 2u);
  for (const Written& w : made) {
    EXPECT_EQ(w.rec.kind, kFigKindArcCcw);
    EXPECT_EQ(w.rec.length, r + 1000);
  }
  const auto &a = made[0].rec.u.ends, &b = made[1].rec.u.ends;
  EXPECT_EQ(a.x2, 0);
  EXPECT_EQ(a.y2, r + 1000);
  EXPECT_EQ(b.x1, a.x2);
  EXPECT_EQ(b.y1, a.y2);
  EXPECT_EQ(b.x2, -(r + 1000));
}

TEST_F(OffsetEngine, ALineAndAnArcJoinAtTheCrossingNearTheJoint) {
  // A line along y = 0 ending on the left of a circle around (150000, 0);
  // the arc runs on from there down to the circle's bottom. The copy line
  // (y = 1000) crosses the shrunk circle twice: the joint is the crossing
  // near the old corner, not the one across the circle.
  Run run = Offset({LineRec({0, 0}, {100000, 0}), ArcRec({150000, 0}, 50000, {100000, 0}, {150000, -50000})}, 0, 1,
                   0);
  ASSERT_EQ(run.rc, kOffsetDone);
  const auto made = Made();
  ASSERT_EQ(made.size(), 2u);
  const QNFigRec& line = made[0].rec.kind == kFigKindLine ? made[0].rec : made[1].rec;
  const QNFigRec& arc = made[0].rec.kind == kFigKindLine ? made[1].rec : made[0].rec;
  EXPECT_EQ(arc.length, 49000);
  EXPECT_EQ(line.u.ends.x2, 101010);
  EXPECT_EQ(line.u.ends.y2, 1000);
  EXPECT_EQ(arc.u.ends.x1, 101010);
  EXPECT_EQ(arc.u.ends.y1, 1000);
}

TEST_F(OffsetEngine, AVanishingMiddleFailsThatCopyAndKeepsTheEarlierOnes) {
  // A bump: up a slope, a top of 1000, down a slope. Offset inwards, the
  // top shrinks by about 0.83 of the distance: the first copy (1000) keeps
  // it, the second (2002) makes the slopes cross inside both.
  const std::vector<PcbLineRec> chain = {LineRec({0, 0}, {100000, 100000}),
                                         LineRec({100000, 100000}, {101000, 100000}),
                                         LineRec({101000, 100000}, {201000, 0})};
  Run run = Offset(chain, 1, 3, 0);
  EXPECT_EQ(run.rc, kOffsetJointFailed);
  EXPECT_EQ(Made().size(), 3u);  // the first copy only
  EXPECT_EQ(run.result[1], 3);
}

TEST_F(OffsetEngine, ACopyLeavingTheWorkAreaIsNotWritten) {
  Run run = Offset({LineRec({0, 149999500}, {100000, 149999500})}, 0, 2, 0);
  EXPECT_EQ(run.rc, kOffsetOutOfArea);
  EXPECT_TRUE(Made().empty());
  Run far = Offset({LineRec({0, 0}, {100000, 0})}, 0, 1, 2000000000);  // no wrap onto the board
  EXPECT_EQ(far.rc, kOffsetOutOfArea);
  EXPECT_TRUE(Made().empty());
}

TEST_F(OffsetEngine, AnArcShrunkToNothingFailsItsCopy) {
  Run run = Offset({ArcRec({0, 0}, 1500, {1500, 0}, {0, 1500})}, 1, 2, 0);  // 1000 inward, then 2001
  EXPECT_EQ(run.rc, kOffsetJointFailed);
  const auto made = Made();
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].rec.length, 500);
}

// First joints whose copies do not quite meet. End to end: less than 100
// apart in x is made equal (y then not compared), else y within 100 is made
// equal. Any other joint must match exactly. The copies are given parallel,
// so the join leaves them as they are.
TEST_F(OffsetEngine, FirstJointTolerance) {
  const PcbLineRec endToEnd[2] = {LineRec({0, 0}, {100000, 100000}), LineRec({0, 200000}, {100000, 100000})};
  const PcbLineRec endToStart[2] = {LineRec({0, 0}, {100000, 100000}), LineRec({100000, 100000}, {200000, 0})};
  struct Case {
    const PcbLineRec* src;
    Pt end1;
    int want;
    Pt fixed;
  };
  const Case cases[] = {
      {endToEnd, {100040, 100500}, kOffsetDone, {100000, 100500}},
      {endToEnd, {100100, 100050}, kOffsetDone, {100100, 100000}},
      {endToEnd, {100100, 100100}, kOffsetJointFailed, {}},
      {endToStart, {100040, 100000}, kOffsetJointFailed, {}},
  };
  for (const Case& c : cases) {
    ClearDesign();
    const bool eToE = c.src == endToEnd;
    // Copy 1 ends (or starts) at end1, copy 2 at (100000, 100000): both level.
    PcbLineRec out[2] = {LineRec({0, c.end1.y}, c.end1), eToE ? LineRec({0, 100000}, {100000, 100000})
                                                              : LineRec({100000, 100000}, {200000, 100000})};
    const int32_t order[2] = {0, 1};
    DataPH* page = nullptr;
    EXPECT_EQ(OffsetJoinRegist(ctx, 0, 0, 2, order, out, c.src, &page), c.want) << c.end1.x << "," << c.end1.y;
    const auto made = Made();
    if (c.want != kOffsetDone) {
      EXPECT_TRUE(made.empty());
      continue;
    }
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(HasLine(made, {0, c.end1.y}, c.fixed)) << c.end1.x << "," << c.end1.y;
  }
}

// A random chain of 300 lines turning up to 100 degrees either way: every
// straight copy lies clearance + two half widths from its source, on the
// same side of the travel, and consecutive copies meet. The shift is
// truncated toward zero in x and y (together less than sqrt 2 short of the
// distance) and joint points are rounded (less than sqrt 2 / 2 either way).
TEST_F(OffsetEngine, ALongChainKeepsItsDistanceOnOneSide) {
  std::mt19937 rng(91);
  std::uniform_real_distribution<double> turn(-100.0, 100.0), len(150000.0, 300000.0);
  std::vector<PcbLineRec> chain;
  std::vector<std::pair<Pt, Pt>> travel;
  Pt at{-40000000, 0};
  double heading = 0;
  for (int i = 0; i < 300; ++i) {
    heading += turn(rng) * 3.14159265358979 / 180;
    const double l = len(rng);
    const Pt next{at.x + int32_t(l * std::cos(heading)), at.y + int32_t(l * std::sin(heading))};
    chain.push_back(LineRec(at, next));
    travel.push_back({at, next});
    at = next;
  }
  const int32_t e = 2000;
  Run run = Offset(chain, 0, 1, e);
  ASSERT_EQ(run.rc, kOffsetDone);
  ASSERT_EQ(run.out.size(), 300u);
  const double want = e + 2 * (1001 / 2);
  int leftCount = 0;
  for (size_t k = 0; k < run.out.size(); ++k) {
    const auto& [p, q] = travel[k];
    const double tx = q.x - p.x, ty = q.y - p.y, tl = std::hypot(tx, ty);
    const PcbLineRec& c = run.out[k];
    for (Pt m : {Pt{c.x1, c.y1}, Pt{c.x2, c.y2}}) {
      const double side = (tx * (m.y - p.y) - ty * (m.x - p.x)) / tl;  // > 0 left of travel
      EXPECT_GT(std::fabs(side), want - 2.13) << "element " << k;
      EXPECT_LT(std::fabs(side), want + 0.71) << "element " << k;
      leftCount += side > 0 ? 1 : -1;
    }
    if (k > 0) {
      const PcbLineRec& b = run.out[k - 1];
      const bool meet = (b.x1 == c.x1 && b.y1 == c.y1) || (b.x1 == c.x2 && b.y1 == c.y2) ||
                        (b.x2 == c.x1 && b.y2 == c.y1) || (b.x2 == c.x2 && b.y2 == c.y2);
      EXPECT_TRUE(meet) << "joint " << k;
    }
  }
  EXPECT_EQ(std::abs(leftCount), 600) << "copies changed sides along the chain";
  EXPECT_EQ(Made().size(), 300u);
}

}  // namespace
