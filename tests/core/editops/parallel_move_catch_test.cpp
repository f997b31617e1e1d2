/*
 * Picks the segment to be shifted by a parallel move and gathers what hangs on its two ends. A
 * catch by point or by pick line yields the segments; the connect functions then look for vias,
 * rats lines and further segments at the first and second joint, count them per end and flag each
 * entry with the end it meets. Vias come before segments, because the via catch fills the
 * per-level tables that decide which levels may join at an end. The fixture's lines, vias and rats
 * hold the results between the steps.
 */
#include "core/editops/parallel_move_catch.h"

#include <gtest/gtest.h>

#include "core/select/sel_getters.h"
#include "core/tables/via_level_apertures.h"
#include "tests/core/editops/parallel_move_fixture.h"

namespace {

using pmv_test::StrAt;

// Net 1 on level 1: the segment A (0, 0) - B (10000, 0).
struct ParallelCatch : pmv_test::Board {
  // These double as the two joints in the connect cases: a is the first end of the picked segment,
  // b the second.
  const FmtXY a{0, 0}, b{10000, 0};
  SelectObj* FromLine(FmtXY p, FmtXY q) { return DDM_ParallelMoveLine_LineCatchFromLine(ctx, nullptr, p.x, p.y, q.x, q.y); }
  SelectObj* FromPoint(FmtXY p) {
    SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, kPageCodeSigString, 0, 0, 0, nullptr, nullptr, 0);
    SelectObj* sel = DDM_ParallelMoveLine_LineCatchFromPoint(ctx, cond, p.x, p.y, 50, 50);
    // The condition serves the search alone and is freed here; the caught selection outlives it
    // and belongs to the caller.
    DDM_DelSelCondition(ctx, cond);
    return sel;
  }
  // Frees a caught selection; whether there was one.
  bool Caught(SelectObj* sel) {
    if (sel) DDM_SelectObjFree(ctx, sel);
    // The selection is already freed at this point, so the pointer may be compared with null but
    // not followed.
    return sel != nullptr;
  }
};

// The pin is measured against the segment's end and not against the pick in its middle. At 99
// units the segment is refused by both ways of catching, at 100 it is taken, and a pin of another
// net does no harm even at distance 0.
TEST_F(ParallelCatch, ASegmentEndingNearAPinOfItsNetIsNeverCaught) {
  struct Case {
    FmtXY pin;
    int32_t net;
    bool caught;
  } cases[] = {
      {{10000, 99}, 1, false},
      {{10000, 100}, 1, true},   // "closer than 100"
      {{10000, 0}, 2, true},     // another net's pin
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pin.y);
    // Gives each case an empty board. The framework's own SetUp has already run and its TearDown
    // follows the last case, so the calls stay paired.
    TearDown();
    SetUp();
    Str(1, 1, {a, b});
    Pin(c.net, c.pin);
    EXPECT_EQ(Caught(FromPoint({5000, 0})), c.caught);
    EXPECT_EQ(Caught(FromLine({5000, -500}, {5000, 500})), c.caught);
  }
}

// The pin sits on net 2's segment, yet net 1's is lost as well: the pick line returns nothing at
// all and does not drop just the pinned segment.
TEST_F(ParallelCatch, OnePinnedSegmentSpoilsThePickLine) {
  Str(1, 1, {a, b});
  Str(2, 1, {{0, 3000}, {10000, 3000}});
  SelectObj* both = FromLine({5000, -500}, {5000, 3500});
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(Count(both), 2);
  EXPECT_EQ(DDM_ParallelMoveLine_CatchLineCheck(ctx, both), 1);
  DDM_SelectObjFree(ctx, both);
  Pin(2, {0, 3000});
  EXPECT_FALSE(Caught(FromLine({5000, -500}, {5000, 3500})));
}

// The catch itself accepts two segments of one net; it is CatchLineCheck that turns them down. It
// also answers 0 for a null selection, so a failed catch can be passed straight to it.
TEST_F(ParallelCatch, TwoSegmentsOfOneNetFailTheNetCheck) {
  Str(1, 1, {a, b});
  Str(1, 1, {{0, 3000}, {10000, 3000}});
  SelectObj* sel = FromLine({5000, -500}, {5000, 3500});
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(DDM_ParallelMoveLine_CatchLineCheck(ctx, sel), 0);
  DDM_SelectObjFree(ctx, sel);
  sel = FromLine({5000, -500}, {5000, 500});
  EXPECT_EQ(DDM_ParallelMoveLine_CatchLineCheck(ctx, sel), 1);
  DDM_SelectObjFree(ctx, sel);
  EXPECT_EQ(DDM_ParallelMoveLine_CatchLineCheck(ctx, nullptr), 0);
}

// The pick line x = 2000 crosses one string for each reason to be passed over: a fillet corner at
// the segment's end, an arc centre, a hidden level and the in-use mark. The plain string at y =
// 1000 comes later, so the first catch has to be empty.
TEST_F(ParallelCatch, ThePickLineTakesOnlyStraightSegmentsOfShownFreeStrings) {
  // A fillet corner at (10000, 0) and an arc centre: neither segment is a pick.
  Str(1, 1, {{0, 2000}, {10000, 2000}, {10000, 8000}}, {kSigPointFirst, kSigPointFillet, kSigPointLine}, {0, 500});
  Str(2, 1, {{0, 4000}, {5000, 4000}, {10000, 4000}}, {kSigPointFirst, kSigPointArcCentre1, kSigPointLine});
  const StrAt hidden = Str(3, 2, {{0, 6000}, {10000, 6000}});
  const StrAt inUse = Str(4, 1, {{0, 7000}, {10000, 7000}});
  S(inUse)->status |= kSigStsInUse;
  Hide(2);
  EXPECT_FALSE(Caught(FromLine({2000, 0}, {2000, 9000})));
  // 5 and 7 are arbitrary non-zero values, there to show which strings the catch resets.
  S(hidden)->convSwitch = 5;
  const StrAt plain = Str(5, 1, {{0, 1000}, {10000, 1000}});
  S(plain)->convSwitch = 7;
  SelectObj* sel = FromLine({2000, 0}, {2000, 9000});
  ASSERT_NE(sel, nullptr);
  ASSERT_EQ(Count(sel), 1);
  EXPECT_EQ(PmvEntry(sel, 0).pageNo, plain.page);
  EXPECT_EQ(PmvEntry(sel, 0).pointIndex, 0);
  EXPECT_EQ(S(plain)->convSwitch, 0);   // the caught string's work word cleared
  EXPECT_EQ(S(hidden)->convSwitch, 5);  // a hidden string's left
  DDM_SelectObjFree(ctx, sel);
}

TEST_F(ParallelCatch, AViaConnectsWithin99Units) {
  Pick({{Str(1, 1, {{-5000, 0}, a, b}), 1}});
  // Lays four vias, one at 99 and one at 100 units from each joint. The nearer ones are caught,
  // which leaves one per end.
  for (int32_t d : {99, 100}) {
    SCOPED_TRACE(d);
    Via(1, 2, 0, d);
    Via(1, 2, 10000, -d);
  }
  int32_t c1 = -1, c2 = -1;
  ConnectLevelTable t1{}, t2{};
  vias = DDM_ParallelMoveLine_ConnectViaCatch(ctx, lines, 0, 1, nullptr, &c1, &c2, t1, t2);
  ASSERT_NE(vias, nullptr);
  EXPECT_EQ(c1, 1);
  EXPECT_EQ(c2, 1);
  ASSERT_EQ(Count(vias), 2);
  EXPECT_EQ(DDM_GetSelViaPoint(ctx, vias, 0, 0).y, 99);
  // A set flag means the first end. The second end has no flag of its own, so 0 is a meaningful
  // value here and not a missing one.
  EXPECT_EQ(Flags(vias, 0), kPmvAtFirstEnd);
  EXPECT_EQ(DDM_GetSelViaPoint(ctx, vias, 0, 1).y, -99);
  EXPECT_EQ(Flags(vias, 1), 0);
  EXPECT_EQ(t1[1], 100);  // the via's land on each level
  EXPECT_EQ(t1[4], 100);
}

// The via lies exactly on the joint, but the picked segment runs on level 1. A filled table is
// therefore no proof that a via was caught: t1[2] is 100 while the count is 0 and the selection
// null.
TEST_F(ParallelCatch, AViaWithoutALandOnThePickedLevelDoesNotCount) {
  Pick({{Str(1, 1, {a, b}), 0}});
  Via(1, 3, 0, 0);  // row 3: a land on level 2 only
  int32_t c1 = -1, c2 = -1;
  ConnectLevelTable t1{}, t2{};
  EXPECT_EQ(DDM_ParallelMoveLine_ConnectViaCatch(ctx, lines, 0, 1, nullptr, &c1, &c2, t1, t2), nullptr);
  EXPECT_EQ(c1, 0);
  EXPECT_EQ(t1[2], 100);  // its apertures are kept all the same
}

// Two bits make up the flags: 0x02 for the picked segment's first joint and 0x04 for the rats
// line's own first end, so both together give 0x06. The last line misses by a single unit and is
// left out, where a via would still have been caught.
TEST_F(ParallelCatch, RatsEndsMeetOnlyExactlyWithTheirFlags) {
  Pick({{Str(1, 1, {a, b}), 0}});
  AddRats(1, a, {-3000, 0});     // first end at the first joint: 0x06
  AddRats(1, {0, -3000}, a);     // second end at the first joint: 0x02
  AddRats(1, b, {13000, 0});     // first end at the second joint: 0x04
  AddRats(1, {10000, 3000}, b);  // second end at the second joint: 0
  AddRats(1, {1, 0}, {0, 5000}); // one unit off
  int32_t c1 = -1, c2 = -1;
  rats = DDM_ParallelMoveLine_ConnectRatsCatch(ctx, lines, 0, nullptr, &c1, &c2);
  ASSERT_NE(rats, nullptr);
  EXPECT_EQ(c1, 2);
  EXPECT_EQ(c2, 2);
  ASSERT_EQ(Count(rats), 4);
  EXPECT_EQ(Flags(rats, 0), 0x06);
  EXPECT_EQ(Flags(rats, 1), 0x02);
  EXPECT_EQ(Flags(rats, 2), 0x04);
  EXPECT_EQ(Flags(rats, 3), 0);
}

TEST_F(ParallelCatch, JoinedSegmentsCarryTheirSideAndOwnPointFlags) {
  const StrAt own = Str(1, 1, {{-5000, 0}, a, b});
  const StrAt t1 = Str(1, 1, {{0, -5000}, a});            // ends at the first joint
  const StrAt t2 = Str(1, 1, {b, {10000, 5000}});         // starts at the second joint
  Str(1, 1, {{3000, 3000}, {6000, 3000}});                // meets neither
  Pick({{own, 1}});
  int32_t c1 = -1, c2 = -1, hidden = -1;
  ConnectLevelTable tab1{}, tab2{};
  // Tables are indexed by level. With no via catch in this case to fill them, the test marks level
  // 1, the picked segment's own, at both ends.
  tab1[1] = tab2[1] = -1;
  ASSERT_EQ(DDM_ParallelMoveLine_ConnectLineCatch(ctx, lines, 0, &c1, &c2, tab1, tab2, &hidden), 1);
  EXPECT_EQ(hidden, 0);
  // The first end meets the neighbour in the picked string and the end of t1; the second meets t2
  // alone. Entry 0 stays the picked segment and the joined ones follow it.
  EXPECT_EQ(c1, 2);
  EXPECT_EQ(c2, 1);
  ASSERT_EQ(Count(lines), 4);
  EXPECT_EQ(PmvEntry(lines, 1).pageNo, own.page);  // the picked string's neighbour: no 0x01
  EXPECT_EQ(Flags(lines, 1), kPmvAtFirstEnd);
  EXPECT_EQ(PmvEntry(lines, 2).index, t1.index);
  EXPECT_EQ(Flags(lines, 2), kPmvAtFirstEnd | kPmvFirstOfString);
  EXPECT_EQ(PmvEntry(lines, 3).index, t2.index);
  EXPECT_EQ(Flags(lines, 3), kPmvOwnPointAtJoint | kPmvFirstOfString);
  EXPECT_EQ(DDM_ParallelMoveLine_SelectDataCheck(ctx, lines, 1), 1);
}

// At the first joint the picked string's neighbour and both halves of the passing string make
// three. The hidden word starts at -1, so the 0 shows that it was written and that the refusal has
// nothing to do with levels.
TEST_F(ParallelCatch, AThirdSegmentAtOneEndRefusesWithoutTheFlag) {
  Pick({{Str(1, 1, {{-5000, 0}, a, b}), 1}});
  Str(1, 1, {{0, -5000}, a, {0, 5000}});  // a string passing through the joint
  AddRats(1, b, {20000, 0});
  int32_t c1 = 0, c2 = 0, hidden = -1;
  ConnectLevelTable tab1{}, tab2{};
  tab1[1] = tab2[1] = -1;
  EXPECT_EQ(DDM_ParallelMoveLine_ConnectLineCatch(ctx, lines, 0, &c1, &c2, tab1, tab2, &hidden), 0);
  EXPECT_EQ(hidden, 0);
  // Pick fills lines anew below, so the old selection is freed first.
  DDM_SelectObjFree(ctx, lines);
  lines = nullptr;
  Pick({{Str(1, 1, {{-5000, 5000}, {-5000, 0}, a, b}), 2}});
  EXPECT_EQ(Connect(), 0);
}

// The via opens level 2 at the first joint, and the string ending there cannot be seen. Moving on
// would tear it off unnoticed, so the catch refuses, and hidden = 1 tells this refusal from one
// over too many segments.
TEST_F(ParallelCatch, ASegmentOnAHiddenLevelRefusesWithTheFlag) {
  Pick({{Str(1, 1, {a, b}), 0}});
  Via(1, 2, 0, 0);
  Str(1, 2, {{0, -5000}, a});
  Hide(2);
  int32_t c1 = 0, c2 = 0, hidden = 0;
  ConnectLevelTable tab1{}, tab2{};
  DDM_Get_AptNoTbl(ctx, 0, 2, tab1);
  tab2[1] = -1;
  EXPECT_EQ(DDM_ParallelMoveLine_ConnectLineCatch(ctx, lines, 0, &c1, &c2, tab1, tab2, &hidden), 0);
  EXPECT_EQ(hidden, 1);
}

// Each end needs something attached. The rats line serves the second end in both rounds; the first
// has nothing until the via links level 1 to the string on level 2.
TEST_F(ParallelCatch, AnotherLevelJoinsOnlyThroughAVia) {
  Pick({{Str(1, 1, {a, b}), 0}});
  Str(1, 2, {{0, -5000}, a});  // level 2 at the first joint
  AddRats(1, b, {20000, 0});
  EXPECT_EQ(Connect(), 0);     // without a via the first end has nothing
  EXPECT_EQ(Count(lines), 1);
  // The refused attempt had already caught the rats line, and the next Connect stores its catch in
  // the same member.
  DDM_SelectObjFree(ctx, rats);
  rats = nullptr;
  Via(1, 2, 0, 0);
  EXPECT_EQ(Connect(), 1);
  ASSERT_EQ(Count(lines), 2);
  EXPECT_EQ(Flags(lines, 1), kPmvAtFirstEnd | kPmvFirstOfString);
  EXPECT_EQ(Count(vias), 1);
  EXPECT_EQ(Count(rats), 1);
}

TEST_F(ParallelCatch, TheEntryReaderGivesTheSegment) {
  const StrAt s = Str(1, 3, {{-5000, 0}, a, b});
  Pick({{s, 1}});
  NetGrpData* net = nullptr;
  int32_t index = -1, k = -1, netNo = -1, lineNo = -1;
  int16_t level = -1;
  FmtXY p1{}, p2{};
  ASSERT_EQ(DDM_ParallelMoveLine_ConnectLineGetObjInf(ctx, lines, 0, 0, &net, nullptr, &index, &k, &netNo, &level,
                                                      &lineNo, &p1, &p2),
            1);
  EXPECT_EQ(netNo, 1);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(p1.x, 0);
  EXPECT_EQ(p2.x, 10000);
  S(s)->status |= kSigStsDeleted;
  // Every output pointer may be null, which makes the reader a plain test of whether an entry
  // still leads to a live string.
  EXPECT_EQ(DDM_ParallelMoveLine_ConnectLineGetObjInf(ctx, lines, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr, nullptr, nullptr, nullptr),
            0);
  // Asks for a second entry in a selection that holds one.
  EXPECT_EQ(DDM_ParallelMoveLine_ConnectLineGetObjInf(ctx, lines, 0, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr, nullptr, nullptr, nullptr),
            0);
}

}  // namespace
