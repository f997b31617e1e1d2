/*
 * Works out where a picked segment lands when it is shifted and whether the shift may be made.
 * Build lays the picked string and its neighbours, picks the segment and connects it; the checks
 * then read the flagged entries, compute the two new ends from the offset and return 1, or 0 or a
 * negative code for a refusal. Later cases call the single steps directly, such as the new ends,
 * the fillet and taper tests and the joint geometry. Connecting must come first, since the new
 * ends depend on what was found at each joint.
 */
#include "core/editops/parallel_move_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/db/figures/work_area.h"
#include "tests/core/editops/parallel_move_fixture.h"

namespace {

using pmv_test::StrAt;

constexpr FmtXY kA{0, 0}, kB{10000, 0};

// Net 1 on level 1: the picked segment A (0, 0) - B (10000, 0) as a string of
// its own, and what a case adds at its ends.
struct ParallelCheck : pmv_test::Board {
  StrAt picked;
  // The order matters: neighbours have to be on the board before Connect looks for them. An ASSERT
  // that fails in here ends Build but not the calling test.
  void Build(const std::function<void(ParallelCheck&)>& add, std::vector<FmtXY> own = {kA, kB}, int32_t k = 0) {
    picked = Str(1, 1, own);
    add(*this);
    Pick({{picked, k}});
    ASSERT_EQ(Connect(), 1);
  }
  // A down-going bend at B.
  void BendAtB() { Str(1, 1, {kB, {10000, -5000}}); }
};

// Neighbours stretch or shrink along their own line to meet the shifted segment. In the folded
// case, the line through A and (-2000, 500) would meet y = 1000 at (-4000, 1000), past the far
// end, so A is mirrored about y = 500 to (0, 1000) instead. A neighbour parallel to the segment
// never meets the shifted line, which is why straight at one end only is refused.
TEST_F(ParallelCheck, NewEndsAndResultsOfTheGeometry) {
  struct Case {
    const char* name;
    std::function<void(ParallelCheck&)> add;
    FmtXY offset;
    int want;
    std::optional<FmtXY> s, e;
  } cases[] = {
      {"bends lengthen", [](ParallelCheck& c) { c.Str(1, 1, {{0, -5000}, kA}), c.BendAtB(); }, {0, 1000}, 1,
       FmtXY{0, 1000}, FmtXY{10000, 1000}},
      {"free ends drop perpendicularly",
       [](ParallelCheck& c) { c.AddRats(1, kA, {-5000, 0}), c.AddRats(1, kB, {15000, 0}); }, {300, 1000}, 1,
       FmtXY{0, 1000}, FmtXY{10000, 1000}},
      {"a far end passed is folded over", [](ParallelCheck& c) { c.Str(1, 1, {kA, {-2000, 500}}), c.BendAtB(); },
       {0, 1000}, 1, FmtXY{0, 1000}, FmtXY{10000, 1000}},
      {"a straight run", [](ParallelCheck& c) { c.Str(1, 1, {{-10000, 0}, kA}), c.Str(1, 1, {kB, {20000, 0}}); },
       {500, 1000}, 1, FmtXY{0, 1000}, FmtXY{10000, 1000}},
      {"straight at one end only", [](ParallelCheck& c) { c.Str(1, 1, {{-10000, 0}, kA}), c.BendAtB(); }, {0, 1000}, 0, {},
       {}},
      {"a collapse is allowed", [](ParallelCheck& c) { c.Str(1, 1, {kA, {0, 1000}}), c.BendAtB(); }, {0, 1000}, 1,
       FmtXY{0, 1000}, {}},
      {"one unit left", [](ParallelCheck& c) { c.Str(1, 1, {kA, {0, 1001}}), c.BendAtB(); }, {0, 1000}, -4, {}, {}},
      {"a reversed direction",
       [](ParallelCheck& c) { c.Str(1, 1, {kA, {40000, 10000}}), c.Str(1, 1, {kB, {10000, 10000}}); }, {0, 5000}, 0,
       FmtXY{20000, 5000}, FmtXY{10000, 5000}},
      {"a via overlapping another net's",
       [](ParallelCheck& c) { c.Str(1, 1, {{0, -5000}, kA}), c.BendAtB(), c.Via(1, 2, 0, 0), c.Via(2, 2, 0, 1800); },
       {0, 1000}, -3, {}, {}},
      {"a short collapse with a via", [](ParallelCheck& c) { c.Str(1, 1, {kA, {0, 1000}}), c.BendAtB(), c.Via(1, 2, 0, 0); },
       {0, 1000}, -10, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Build(c.add);
    FmtXY s{-1, -1}, e{-1, -1};
    EXPECT_EQ(DDM_ParallelMoveLine_CheckOne(ctx, lines, vias, c.offset.x, c.offset.y, &s, &e), c.want);
    // A refusal can still have filled the ends. In the reversed case A's neighbour rises 1 in 4
    // and meets y = 5000 at x = 20000, while B's stays at x = 10000, so the start has passed the
    // end.
    if (c.s) {
      EXPECT_EQ((std::pair{s.x, s.y}), (std::pair{c.s->x, c.s->y}));
    }
    if (c.e) {
      EXPECT_EQ((std::pair{e.x, e.y}), (std::pair{c.e->x, c.e->y}));
    }
    // With a single picked segment the check over the whole selection must give the same verdict.
    EXPECT_EQ(DDM_ParallelMoveLine_Check(ctx, nullptr, 1, lines, vias, c.offset.x, c.offset.y), c.want);
    for (int32_t v = 0; v < Count(vias); ++v)  // the deleted marks are taken off again
      EXPECT_EQ(PmvEntryVia(ctx, PmvEntry(vias, v))->status & kSigStsDeleted, 0u);
  }
}

// The segment falls 1 in 10000 and B's neighbour 1 in 1000. Shifted by 5, the new ends come to
// about (0, 5) and (4444, 4.6), which rounds to y = 5 at both. Comparing angles as bare numbers
// would see almost 360 degrees between old and new.
TEST_F(ParallelCheck, DirectionsEitherSideOfZeroDegreesAreTheSame) {
  // The segment runs at 359.99 degrees; its new ends, rounded, at 0.
  Build([](ParallelCheck& c) { c.AddRats(1, kA, {-5000, 0}), c.Str(1, 1, {{10000, -1}, {-2000, 11}}); },
        {kA, {10000, -1}});
  FmtXY s{}, e{};
  EXPECT_EQ(DDM_ParallelMoveLine_CheckOne(ctx, lines, vias, 0, 5, &s, &e), 1);
  EXPECT_EQ(s.y, e.y);
  EXPECT_LT(s.x, e.x);
}

TEST_F(ParallelCheck, AStraightRunIsMarkedAndKeepsThePerpendicularRule) {
  Build([](ParallelCheck& c) { c.Str(1, 1, {{-10000, 0}, kA}), c.Str(1, 1, {kB, {20000, 0}}); });
  // tooShort starts at 1 to show that a good result clears it.
  int32_t free1 = 0, free2 = 0, tooShort = 1;
  FmtXY s{}, e{};
  ASSERT_EQ(DDM_ParallelMoveLine_NewEnds(ctx, lines, 0, 1000, &free1, &free2, &s, &e, &tooShort), 1);
  EXPECT_EQ(Flags(lines, 0) & kPmvStraightRun, kPmvStraightRun);
  EXPECT_EQ(free1, 1);
  EXPECT_EQ(tooShort, 0);
}

// The neighbour at A is 1001 long. A shift of 1000 leaves a stub of 1 and fails, while 1001 uses
// it up entirely, which is allowed and clears free1. Once the entry is marked as moved, the shift
// of 1000 that failed before goes through.
TEST_F(ParallelCheck, ACollapseClearsTheFreeFlagAndAMoveBackSkipsTheLengthTests) {
  Build([](ParallelCheck& c) { c.Str(1, 1, {kA, {0, 1001}}), c.BendAtB(); });
  int32_t free1 = 1, free2 = 1, tooShort = 0;
  FmtXY s{}, e{};
  EXPECT_EQ(DDM_ParallelMoveLine_NewEnds(ctx, lines, 0, 1000, &free1, &free2, &s, &e, &tooShort), 0);
  EXPECT_EQ(tooShort, 1);
  EXPECT_EQ(DDM_ParallelMoveLine_NewEnds(ctx, lines, 0, 1001, &free1, &free2, &s, &e, &tooShort), 1);
  EXPECT_EQ(free1, 0);
  EXPECT_EQ(free2, 1);
  PmvEntry(lines, 0).flags |= kPmvMoved;
  EXPECT_EQ(DDM_ParallelMoveLine_NewEnds(ctx, lines, 0, 1000, &free1, &free2, &s, &e, &tooShort), 1);
}

// The corner at (-5000, 5000) turns by 45 degrees, so a radius of 10000 needs 10000 * tan(22.5) =
// 4142 on each side. Shifting down 3000 lengthens the slanted segment to 11314; shifting up puts
// its end at (-3000, 3000) and leaves 2828, too little.
TEST_F(ParallelCheck, AFilletCornerThatNoLongerFitsRefuses) {
  const std::vector<FmtXY> own = {{-10000, 5000}, {-5000, 5000}, kA, kB};
  picked = Str(1, 1, own, {kSigPointFirst, kSigPointFillet, kSigPointLine, kSigPointLine}, {0, 10000});
  BendAtB();
  Pick({{picked, 2}});
  ASSERT_EQ(Connect(), 1);
  FmtXY s{}, e{};
  EXPECT_EQ(DDM_ParallelMoveLine_CheckOne(ctx, lines, vias, 0, -3000, &s, &e), 1);
  EXPECT_EQ(DDM_ParallelMoveLine_CheckOne(ctx, lines, vias, 0, 3000, &s, &e), 0);
  EXPECT_EQ(DDM_ParallelMoveLine_FilletCheck(ctx, lines, {-3000, 3000}, {10000, 3000}), 0);
}

// The limit itself still counts as inside; one unit more is refused, at either end and in either
// coordinate.
TEST_F(ParallelCheck, BothNewEndsMustLieInTheWorkArea) {
  const int32_t out = kWorkAreaLimit + 1;
  EXPECT_EQ(DDM_ParallelMoveLine_LineCheck(ctx, {0, 0}, {out, 0}, 1, 1, 1), kPmvOutsideWorkArea);
  EXPECT_EQ(DDM_ParallelMoveLine_LineCheck(ctx, {0, -out}, {0, 0}, 1, 1, 1), kPmvOutsideWorkArea);
  EXPECT_EQ(DDM_ParallelMoveLine_LineCheck(ctx, {kWorkAreaLimit - 1000, 0}, {kWorkAreaLimit, 0}, 1, 1, 1), 1);
  EXPECT_EQ(DDM_ParallelMoveLine_LineCheck(ctx, {0, 0}, {5, 0}, 1, 1, 1), kPmvTooShort);
}

// The first segment starts exactly on the end of net 2's string. The second keeps 1000 away from
// it in both directions.
TEST_F(ParallelCheck, TheNewSegmentMayNotEndOnAnotherNet) {
  Str(2, 1, {{0, 1000}, {0, 5000}});
  EXPECT_EQ(DDM_ParallelMoveLine_LineCheck(ctx, {0, 1000}, {10000, 1000}, 1, 1, 1), kPmvOtherNet);
  EXPECT_EQ(DDM_ParallelMoveLine_LineCheck(ctx, {1000, 6000}, {11000, 6000}, 1, 1, 1), 1);
}

TEST_F(ParallelCheck, TapersAtAMovedJointMustStillFill) {
  const StrAt t1 = Str(1, 1, {{0, -5000}, kA});
  AddTaper(t1, 0, kTaperStsAtFirst);
  EXPECT_EQ(DDM_ParallelMoveLine_TaperCheck(ctx, t1.page, t1.index, 1, {0, 1000}), 1);
  // The taper starts at (0, -5000), so this joint leaves it 200 units to fill, against 6000 in the
  // line above.
  EXPECT_EQ(DDM_ParallelMoveLine_TaperCheck(ctx, t1.page, t1.index, 1, {0, -4800}), 0);  // far end in the pad
}

TEST_F(ParallelCheck, JointGeometry) {
  // Crossing nearer the joint, at equal distances, beyond the far end.
  EXPECT_EQ(DDM_ParallelMoveLine_CrossSide({0, 1000}, {10000, 1000}, {0, 0}, {0, 5000}), 0);
  // The three results rank the crossing by distance: 1000 from the joint and 4000 from the far end
  // gives 0, 1000 from both gives 1, and (-4000, 1000), beyond the far end, gives 2.
  EXPECT_EQ(DDM_ParallelMoveLine_CrossSide({0, 1000}, {10000, 1000}, {0, 0}, {0, 2000}), 1);
  EXPECT_EQ(DDM_ParallelMoveLine_CrossSide({0, 1000}, {10000, 1000}, {0, 0}, {-2000, 500}), 2);
  const FmtXY m = DDM_ParallelMoveLine_MirrorPoint({0, 0}, {-2000, 500}, {8000, 500});
  EXPECT_EQ((std::pair{m.x, m.y}), (std::pair{0, 1000}));
  int32_t d = -1, nf = -1;
  const StrAt s = Str(1, 1, {{0, 0}, {0, 1000}, {5000, 1000}});
  EXPECT_EQ(DDM_ParallelMoveLine_CollapsedPoint(ctx, s.page, s.index, 1, {0, 0}, &d, &nf), 1);
  EXPECT_EQ(nf, 0);
  EXPECT_EQ(DDM_ParallelMoveLine_CollapsedPoint(ctx, s.page, s.index, 1, {5000, 1000}, &d, &nf), 1);
  // Matches neither neighbouring point. The distance handed back is the one to (5000, 1000),
  // sqrt(5000^2 + 300^2) = 5009, and not the shorter 700 to (0, 0).
  EXPECT_EQ(DDM_ParallelMoveLine_CollapsedPoint(ctx, s.page, s.index, 1, {0, 700}, &d, &nf), -1);
  EXPECT_EQ(d, 5009);
  // The same position matched before; on a deleted string it gives -1, and nf = 1 tells why.
  S(s)->status |= kSigStsDeleted;
  EXPECT_EQ(DDM_ParallelMoveLine_CollapsedPoint(ctx, s.page, s.index, 1, {0, 0}, &d, &nf), -1);
  EXPECT_EQ(nf, 1);
}

TEST_F(ParallelCheck, ViaNumbersAndMarksOfTheEnds) {
  Build([](ParallelCheck& c) {
    c.Str(1, 1, {{0, -5000}, kA}), c.BendAtB(), c.Via(1, 2, 0, 0), c.Via(1, 2, 10000, 0);
  });
  ASSERT_EQ(Count(vias), 2);
  int32_t v1 = 0, v2 = 0;
  DDM_ParallelMoveLine_GetViaNo(ctx, vias, &v1, &v2);
  EXPECT_EQ(v1, 2);
  EXPECT_EQ(v2, 2);
  // Marks the via at the second end. It then no longer supplies a number, so v2 drops to -1, and
  // the via at the first end must stay unmarked.
  DDM_ParallelMoveLine_SetViaStatus(ctx, vias, 1, kSigStsDeleted, 1);
  DDM_ParallelMoveLine_GetViaNo(ctx, vias, &v1, &v2);
  EXPECT_EQ(v2, -1);
  EXPECT_EQ(PmvEntryVia(ctx, PmvEntry(vias, 0))->status & kSigStsDeleted, 0u);
}

}  // namespace

namespace {

// The first end of the picked string carries a taper toward B; the move
// brings E' within the taper's pad about S'.
TEST_F(ParallelCheck, ATaperAtTheStringsFirstPointIsTestedToo) {
  // A's neighbour rises 1 in 2 and meets y = 4850 at x = 9700, while B's is vertical at x = 10000.
  // The shifted segment is thus 300 long: enough without a taper, too short with one.
  for (bool taper : {false, true}) {
    SCOPED_TRACE(taper);
    TearDown();
    SetUp();
    Build([&](ParallelCheck& c) {
      c.Str(1, 1, {kA, {22000, 11000}}), c.Str(1, 1, {kB, {10000, 10000}});
      if (taper) c.AddTaper(c.picked, 0, kTaperStsAtFirst);
    });
    FmtXY s{}, e{};
    EXPECT_EQ(DDM_ParallelMoveLine_CheckOne(ctx, lines, vias, 0, 4850, &s, &e), taper ? 0 : 1);
  }
}

}  // namespace
