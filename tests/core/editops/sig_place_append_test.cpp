/*
 * Checks how lines and rats are appended to a route buffer: which starts, ends, bends and lengths
 * are accepted, and what the buffer holds after a refusal. An append takes the buffer and returns
 * it, perhaps at a new address, with the outcome in result and the length in length; the fixtures
 * therefore store the returned pointer before the next call. Many tests put a line or via straight
 * into the buffer first, since an append to an empty buffer follows a stricter start rule than a
 * continuation. Paints, beeps and message boxes are recorded by the test support and compared as
 * well. The last fixture covers vias whose rows are generated while routing.
 */
#include "core/editops/sig_place_append.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/geometry/angle_lock_settings.h"
#include "core/base/geometry/distance.h"
#include "core/base/heap/heap_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/editops/pnt_obj_check.h"
#include "core/nets/sig_status.h"
#include "tests/core/editops/route_buffer_fixture.h"
#include "tests/core/editops/rt_board_fixture.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/test_env.h"

namespace {

using select_test::Pt;

// A pair can be compared and printed by the test macros directly.
std::pair<int32_t, int32_t> Xy(FmtXY p) { return {p.x, p.y}; }

// Round pads of 600 on level 1 for via row 1; minimum line length 1000.
struct Append : select_test::SelectDesign {
  SigPlaceTmp* b = nullptr;
  // 99 and -1 are outcomes that no test expects, so a call that leaves result or length unwritten
  // shows up.
  int result = 99;
  int32_t length = -1;
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    ENV_SetLineLenMin(env, 1000);
    b = DDM_SigPlace_TmpStart(ctx);
    ASSERT_NE(b, nullptr);
  }
  void TearDown() override {
    // The lock settings and the forced allocation failure are not tied to the design's context, so
    // they would carry over into the next test if they were not put back here.
    SetAngleLockSettings(0, 45);
    MemTestFailAfter(-1);
    // The buffer belongs to the design's context and has to end before the design is torn down.
    if (b) DDM_SigPlace_TmpEnd(ctx, b);
    SelectDesign::TearDown();
  }
  // Appends start -> *end on level 1, line 1, net 1 (end check as given).
  void Add(FmtXY start, FmtXY* end, int endCheck = 1, FmtXY* bend = nullptr, const FmtXY* prev = nullptr,
           int connect = 0, int cont = 0) {
    // The result goes to a local first: on null the old block is still valid, and b must keep it
    // so that TearDown can end it.
    SigPlaceTmp* moved = DDM_SigPlace_TmpAddLine(ctx, view, b, prev, &start, bend, end, 1, 7, 1, 1, endCheck,
                                                 connect, cont, &result, &length, 0, 0);
    ASSERT_NE(moved, nullptr);
    b = moved;
  }
  // The end is a copy here, so a snapped end is lost to the caller. Tests that look at the snap
  // use the overload with a pointer.
  void Add(FmtXY start, FmtXY end, int endCheck = 1) { Add(start, &end, endCheck); }
  // The pair append with end check, connect and continue all off; run is read and written by the
  // call.
  void AddPair(FmtXY start, FmtXY end, FmtXY* bend, int32_t* run) {
    SigPlaceTmp* moved = DDM_SigPairPlace_TmpAddLine(ctx, view, b, nullptr, &start, bend, &end, 1, 7, 1, 1, 0, 0, 0,
                                                     &result, &length, 0, 0, run);
    ASSERT_NE(moved, nullptr);
    b = moved;
  }
  const SigPlaceTmpItem& Item(int32_t i) { return SigPlaceTmpItems(b)[i]; }
  // Valid for line and bend pieces, as it reads the line member of the item's union.
  std::pair<FmtXY, FmtXY> Ends(int32_t i) {
    return {{Item(i).u.line.x1, Item(i).u.line.y1}, {Item(i).u.line.x2, Item(i).u.line.y2}};
  }
  // A line item already in the buffer (no checks).
  void Put(FmtXY a, FmtXY z, int16_t level = 1) {
    SigPlaceTmpItem it;
    DDM_SigPlace_MakeTmpLine(&it, ctx, 0, a.x, a.y, z.x, z.y, 1, 7, level, 1);
    b = DDM_SigPlace_TmpAppendItem(ctx, b, &it, view);
  }
  void PutVia(int32_t viaNo, FmtXY c) {
    const SigPlaceTmpItem it = route_board::ViaItem(viaNo, 1, c);
    b = DDM_SigPlace_TmpAppendItem(ctx, b, &it, view);
  }
};

TEST_F(Append, TheFirstSegmentMustLeaveAnObjectOfItsOwnNet) {
  AddPart({{1, 0, 0, 2, 5}, {1, 0, 9000, 1, 6}});
  // The buffer is empty, so the start needs an object of net 1 under it. The pin at (0, 0) is of
  // net 2, and the answer is the code of the start rule instead of a negative pin code.
  Add({0, 0}, {5000, 0});  // another net's pin: the start rule, not the pin's conflict
  EXPECT_EQ(result, kPlaceNoContinue);
  Add({0, 5000}, {5000, 5000});  // nothing there
  EXPECT_EQ(result, kPlaceNoContinue);
  EXPECT_EQ(b->count, 0);
  EXPECT_TRUE(port.Paints().empty());
  Add({0, 9000}, {5000, 9000});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(length, 5000);
  ASSERT_EQ(b->count, 1);
  EXPECT_EQ(Item(0).step, 0);
  EXPECT_EQ(Item(0).physNet, 7);
  ASSERT_EQ(port.Paints().size(), 1u);
  EXPECT_EQ(port.Paints()[0].wParam, kPageCodeSigString);
}

TEST_F(Append, ASegmentOfExactlyTheMinimumLengthPassesAndOneUnitLessIsRefused) {
  AddPart({{1, 0, 0, 1, 5}});
  Add({0, 0}, {999, 0});
  EXPECT_EQ(result, kPlaceTooShort);
  EXPECT_EQ(b->count, 0);
  Add({0, 0}, {1000, 0});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(b->count, 1);
}

TEST_F(Append, AnEndOnAPinOfTheNetIsSnappedToItsCentre) {
  AddPart({{1, 0, 0, 1, 5}, {1, 5000, 0, 1, 6}});
  // The end lies 100 and 200 off the centre, about 224 away and still on the pad. The call moves
  // the caller's point to (5000, 0).
  FmtXY end{5100, 200};
  Add({0, 0}, &end);
  EXPECT_EQ(result, kPntObjPin);
  EXPECT_EQ(Xy(end), (std::pair<int32_t, int32_t>{5000, 0}));
  EXPECT_EQ(Xy(Ends(0).second), (std::pair<int32_t, int32_t>{5000, 0}));
  // Measured after the snap; to the point as given it would be about 5104.
  EXPECT_EQ(length, 5000);
}

TEST_F(Append, AnEndBackOnTheStartsObjectOrThePreviousPointStaysAndGivesZero) {
  // The segment below is 200 long and would be refused as too short under the fixture's minimum of
  // 1000.
  ENV_SetLineLenMin(env, 10);
  AddPart({{1, 0, 0, 1, 5}, {1, 9000, 0, 1, 6}});
  FmtXY end{200, 0};
  Add({0, 0}, &end);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Xy(end), (std::pair<int32_t, int32_t>{200, 0}));
  // Continuing: an end on the pin the route came from, given as the previous point.
  const FmtXY prev{9000, 0};
  // About 141 from the centre of the pin at 9000, so on its pad. Without the previous point on
  // that same pin the end would be snapped and the pin's code returned.
  FmtXY back{9100, 100};
  Add({200, 0}, &back, 1, nullptr, &prev);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Xy(back), (std::pair<int32_t, int32_t>{9100, 100}));
}

TEST_F(Append, AnEndOnAnotherNetsObjectIsRefusedWithItsCode) {
  AddPart({{1, 0, 0, 1, 5}, {1, 5000, 0, 2, 6}});
  Add({0, 0}, {5000, 0});
  // The sign tells the two cases apart: a pin of the own net gives the positive code and a snap, a
  // pin of another net the negative code and no item.
  EXPECT_EQ(result, -kPntObjPin);
  EXPECT_EQ(b->count, 0);
  Add({0, 0}, {5000, 0}, 0);  // without the end check nothing looks there
  EXPECT_EQ(result, 0);
}

TEST_F(Append, AContinuationStaysOnTheLevelOrPassesAViaWithAPadOnTheNewLevel) {
  Put({0, 0}, {5000, 0});
  Add({5000, 0}, {5000, 5000}, 0);
  EXPECT_EQ(result, 0);
  SigPlaceTmpItem other;
  // Its points (0, 0) and (1, 1) do not meet the end of the route, and the last check below still
  // gives 0. The check goes by level and via, not by position.
  DDM_SigPlace_MakeTmpLine(&other, ctx, 0, 0, 0, 1, 1, 1, 7, 2, 1);
  EXPECT_EQ(DDM_SigPlace_NextLineCheck(ctx, b, &other), kPlaceNoContinue);
  PutVia(1, {5000, 5000});  // row 1: a pad on level 1 only
  EXPECT_EQ(DDM_SigPlace_NextLineCheck(ctx, b, &other), kPlaceNoContinue);
  // The buffer stays as it is; the new pad in row 1 alone turns the refusal into 0, so the pad
  // table is read at the time of the check.
  ViaPad(1, 2, 2);
  EXPECT_EQ(DDM_SigPlace_NextLineCheck(ctx, b, &other), 0);
}

TEST_F(Append, TheConnectionCheckWithoutLevelReadsNothing) {
  // The null context shows that the call returns before any lookup. A 0 in either the fifth or the
  // sixth argument is enough for that.
  EXPECT_EQ(DDM_SigPlace_PntConnectChk(nullptr, 0, 0, 1, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(DDM_SigPlace_PntConnectChk(nullptr, 0, 0, 1, 1, 0, 1, 1, 1), 0);
}

TEST_F(Append, TheConnectionCheckWantsSomethingOfTheNetOrARatsEnd) {
  AddPart({{1, 0, 0, 1, 5}});
  AddRats(1, 1, 1, {9000, 0}, {20000, 0});
  EXPECT_EQ(DDM_SigPlace_PntConnectChk(ctx, 0, 0, 1, 1, 1, 0, 1, 1), 0);
  EXPECT_EQ(DDM_SigPlace_PntConnectChk(ctx, 9050, 0, 1, 1, 1, 0, 1, 1), kPlaceNoConnect);
  // The seventh argument lets a rats end count as a connection. The point is 50 away from the rats
  // end at (9000, 0), and with 0 in that place the same point was refused.
  EXPECT_EQ(DDM_SigPlace_PntConnectChk(ctx, 9050, 0, 1, 1, 1, 1, 1, 1), 0);
  // A pin is there, but of net 1 while net 2 is asked for, so it does not count.
  EXPECT_EQ(DDM_SigPlace_PntConnectChk(ctx, 0, 0, 2, 1, 1, 1, 1, 1), kPlaceNoConnect);

  // In an append the connect flag refuses a free end; the continue flag skips the check.
  Add({0, 0}, {0, 5000}, 0);
  FmtXY free{5000, 5000};
  Add({0, 5000}, &free, 0, nullptr, nullptr, 1, 0);
  EXPECT_EQ(result, kPlaceNoConnect);
  EXPECT_EQ(b->count, 1);
  Add({0, 5000}, &free, 0, nullptr, nullptr, 1, 1);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(b->count, 2);
  EXPECT_EQ(Item(1).step, 1);  // raised by the continue flag
}

// The automatic lock never puts a bend within 100 units of the end without
// putting it on the end, so the one-unit tolerance of the single append
// cannot be reached from here: both appends take a bend on the end as none.
TEST_F(Append, ABendOnTheEndGivesOneSegmentInBothAppends) {
  SetAngleLockSettings(kLockModeAutoAxisFirst, 45);
  // No part lies at (0, 0). Without this line the buffer would be empty and the append refused by
  // the start rule.
  Put({-5000, 0}, {0, 0});
  FmtXY bend{};
  FmtXY end{10000, 10000};
  Add({0, 0}, &end, 0, &bend);
  // From (0, 0) to (10000, 10000) is exactly 45 degrees, so one piece reaches the end and the bend
  // falls on it. The count goes from 1 to 2, not to 3.
  EXPECT_EQ(Xy(bend), (std::pair<int32_t, int32_t>{10000, 10000}));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(b->count, 2);
  int32_t run = 0;
  AddPair({10000, 10000}, {20000, 20000}, &bend, &run);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(b->count, 3);
}

TEST_F(Append, ThePairAppendRefusesABendWhosePiecesAreTooShort) {
  SetAngleLockSettings(kLockModeAutoAxisFirst, 45);
  Put({-5000, 0}, {0, 0});
  FmtXY bend{};
  int32_t run = 0;
  AddPair({0, 0}, {10000, 500}, &bend, &run);  // bent at (9500, 0): a piece of 707
  EXPECT_EQ(Xy(bend), (std::pair<int32_t, int32_t>{9500, 0}));
  EXPECT_EQ(result, kPlaceTooShort);
  // The first piece is 9500 long and would pass by itself, but one short piece refuses the pair as
  // a whole.
  EXPECT_EQ(b->count, 1);
}

TEST_F(Append, ABendGivesTwoStepsWithTheirOwnIndexes) {
  SetAngleLockSettings(kLockModeAutoDiagonalFirst, 45);
  Put({-5000, 0}, {0, 0});
  FmtXY bend{};
  FmtXY end{15000, 5000};
  Add({0, 0}, &end, 0, &bend);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(b->count, 3);
  EXPECT_EQ(Item(1).step, 0);
  // The piece after the bend takes the next step number, so the two can be told apart later.
  EXPECT_EQ(Item(2).step, 1);
  EXPECT_EQ(Xy(Ends(1).second), Xy(bend));
  EXPECT_EQ(Xy(Ends(2).first), Xy(bend));
  auto len = [&](int32_t i) { return Distance_Pnt_to_Pnt(Ends(i).first.x, Ends(i).first.y, Ends(i).second.x, Ends(i).second.y); };
  // Both pieces of this append are in the length; the 5000 of the line put in before is not.
  EXPECT_EQ(length, len(1) + len(2));
}

TEST_F(Append, ABendOnAnotherNetsObjectIsRefusedEvenWithoutTheEndCheck) {
  SetAngleLockSettings(kLockModeAutoDiagonalFirst, 45);
  Put({-5000, 0}, {0, 0});
  FmtXY bend{};
  FmtXY end{15000, 5000};
  Add({0, 0}, &end, 0, &bend);
  ASSERT_EQ(b->count, 3);
  // The first append serves to find out where the bend falls. The second has the same shape moved
  // by 20000 in x, so its bend lands on the pin placed there.
  const FmtXY at = bend;
  AddPart({{1, at.x + 20000, at.y, 2, 5}});
  FmtXY end2{end.x + 20000, end.y};
  Add({20000, 0}, &end2, 0, &bend);
  // The end check is off and the end is free, so the code can come from the bend alone. Neither
  // piece is kept.
  EXPECT_EQ(result, -kPntObjPin);
  EXPECT_EQ(b->count, 3);
}

TEST_F(Append, ThePairAppendStretchesThePreviousLineAndRepaintsIt) {
  Put({0, 0}, {5000, 0});
  const size_t before = port.Paints().size();
  // The line before is 5000 long and the pair starts 1000 beyond its end. The line is drawn out to
  // 6000 and run follows it to 6000; the new segment of 4000 is not added.
  int32_t run = 5000;
  AddPair({6000, 0}, {6000, 4000}, nullptr, &run);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Xy(Ends(0).second), (std::pair<int32_t, int32_t>{6000, 0}));
  EXPECT_EQ(Item(0).flags & kPlaceItemErased, 0u);
  EXPECT_EQ(run, 6000);
  const auto& paints = port.Paints();
  ASSERT_EQ(paints.size(), before + 3);  // erased, stretched, the new line
  for (size_t k = before; k < paints.size(); ++k) EXPECT_EQ(paints[k].wParam, kPageCodeSigString);
  DDMLRec first{}, second{};
  // The record follows the head in the painted bytes and is copied out, since a byte buffer gives
  // no promise of alignment for a cast.
  std::memcpy(&first, paints[before].bytes.data() + sizeof(DDMLHead), sizeof first);
  std::memcpy(&second, paints[before + 1].bytes.data() + sizeof(DDMLHead), sizeof second);
  // The old position is painted as erased before the stretched line is drawn, and the flag is off
  // again on the item in the buffer.
  EXPECT_TRUE(first.fig.status & kPlaceItemErased);
  EXPECT_FALSE(second.fig.status & kPlaceItemErased);
}

TEST_F(Append, RatsBelowTheMinimumAreRefusedAndOthersCarryNoChecks) {
  SigPlaceTmp* moved = DDM_SigPlace_TmpAddRats(ctx, view, b, 0, 0, 999, 0, 1, 7, 1, 1, &result, &length);
  // A refusal is not a failure: the same buffer comes back, and length is set to 0 instead of the
  // 999 asked for.
  EXPECT_EQ(moved, b);
  EXPECT_EQ(result, kPlaceTooShort);
  EXPECT_EQ(length, 0);
  AddPart({{1, 3000, 0, 2, 5}});  // another net's pin at the end does not matter
  // Nothing lies at (0, 0) and the buffer is empty, yet the rats line goes in: the start rule for
  // lines does not hold for it either.
  b = DDM_SigPlace_TmpAddRats(ctx, view, b, 0, 0, 3000, 0, 1, 7, 1, 1, &result, &length);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(length, 3000);
  ASSERT_EQ(b->count, 1);
  EXPECT_EQ(Item(0).type, kPlaceItemRats);
  EXPECT_EQ(port.Paints().back().wParam, kPageCodeRats);
}

TEST_F(Append, AFailedGrowthReturnsNullAndLeavesTheBufferWhole) {
  AddPart({{1, 0, 0, 1, 5}});
  // Allowed beforehand, because the forced allocation failure may put up a message box.
  tolva::test::MsgBoxScript::AllowAll();
  MemTestFailAfter(0);
  FmtXY end{5000, 0};
  const FmtXY start{0, 0};
  // The null is compared and not stored in b, which still owns the old block that TearDown has to
  // end.
  EXPECT_EQ(DDM_SigPlace_TmpAddLine(ctx, view, b, nullptr, &start, nullptr, &end, 1, 7, 1, 1, 0, 0, 0, &result,
                                    &length, 0, 0),
            nullptr);
  MemTestFailAfter(-1);
  EXPECT_EQ(b->count, 0);
}

// The real-time check on the routed board: a crossing of another net beeps
// and the segment stays.
struct AppendChecked : rt_board::BoardDesign {};

TEST_F(AppendChecked, ARealTimeViolationBeepsAndKeepsTheSegment) {
  constexpr int32_t kMm = 100000;
  // This string of net 2 crosses the new segment at (kMm, 0), half way along it.
  board.AddString(2, 1, {{kMm, -kMm}, {kMm, kMm}});
  SigPlaceTmp* b = DDM_SigPlace_TmpStart(ctx);
  SigPlaceTmpItem first;
  DDM_SigPlace_MakeTmpLine(&first, ctx, 0, -kMm, 0, 0, 0, 1, -1, 1, 1);
  b = DDM_SigPlace_TmpAppendItem(ctx, b, &first, nullptr);
  const FmtXY start{0, 0};
  FmtXY end{2 * kMm, 0};
  int result = 9;
  int32_t length = 0;
  // Beeps are counted from here, as the record may already hold some from before.
  const size_t beeps = tolva::test::Beeps().size();
  // The last argument turns the real-time check on; the other appends here pass 0 for it. A
  // violation is signalled by the beep alone: result stays 0 and the item is kept.
  b = DDM_SigPlace_TmpAddLine(ctx, nullptr, b, nullptr, &start, nullptr, &end, 1, -1, 1, 1, 0, 0, 0, &result, &length,
                              0, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(b->count, 2);
  ASSERT_EQ(tolva::test::Beeps().size(), beeps + 1);
  EXPECT_EQ(tolva::test::Beeps().back(), 0x30u);
  DDM_SigPlace_TmpEnd(ctx, b);
}

}  // namespace

// Appends in the defined-via mode on the trace-editing board.
struct AppendDefined : route_board::BufferBoard {
  int result = 99;
  int32_t length = -1;
  void SetUp() override {
    BufferBoard::SetUp();
    ENV_SetLineLenMin(tolva::test::NewEnvTable(ctx), 10);
  }
  void TearDown() override {
    SetAngleLockSettings(0, 45);
    BufferBoard::TearDown();
  }
  // Builds a line of net 1 without a physical net and without any check; the test decides whether
  // it goes into the buffer.
  SigPlaceTmpItem Line(FmtXY a, FmtXY z, int16_t level) {
    SigPlaceTmpItem it;
    DDM_SigPlace_MakeTmpLine(&it, ctx, 0, a.x, a.y, z.x, z.y, 1, -1, level, 1);
    return it;
  }
};

TEST_F(AppendDefined, AGeneratedRowBeforeANewLevelIsReplacedByOneSpanningBoth) {
  Put(Line({0, 0}, {5000, 0}, 1));
  // A row generated for level 1 alone, as a via gets it before the route goes on to another level.
  const int32_t onlyLevel1 = Generated(1, {Unconnected(1), 0, 0, 0});
  Put(route_board::ViaItem(onlyLevel1, 1, {5000, 0}));
  const SigPlaceTmpItem next = Line({5000, 0}, {5000, 5000}, 2);
  // The check is more than a query: it puts a new row number into the via item already in the
  // buffer. A caller has to expect the last via to change even though nothing was appended.
  EXPECT_EQ(DDM_SigPlace_NextLineCheck(ctx, b, &next), 0);
  const int32_t spanning = SigPlaceTmpItems(b)[1].number;
  EXPECT_NE(spanning, onlyLevel1);
  // Both words are now the connected ones, since lines on level 1 and level 2 meet at the via; the
  // level 1 word was unconnected before.
  EXPECT_EQ(Word(spanning, 1), Connected(1));
  EXPECT_EQ(Word(spanning, 2), Connected(2));

  // A user row without a pad there is refused and keeps its number.
  SigPlaceTmpItems(b)[1].number = 3;
  ViaPad(3, 1, 1);
  EXPECT_EQ(DDM_SigPlace_NextLineCheck(ctx, b, &next), kPlaceNoContinue);
  EXPECT_EQ(SigPlaceTmpItems(b)[1].number, 3);
}

TEST_F(AppendDefined, AFailedViaNumberAtTheBendsEndKeepsTheFirstSegment) {
  SetAngleLockSettings(kLockModeAutoDiagonalFirst, 45);
  Put(Line({-5000, 0}, {0, 0}, 1));
  for (int k = 0; k < 4; ++k) SetDefViaApt(1, 1, k, 0);  // defined via 1 has no pad on level 1
  // The end of the route falls on this board via, so the second piece needs a via number, even
  // with the end check off.
  Via(1, Plain(), 15000, 5000);
  FmtXY bend{};
  FmtXY end{15000, 5000};
  const FmtXY start{0, 0};
  b = DDM_SigPlace_TmpAddLine(ctx, view, b, nullptr, &start, &bend, &end, 1, -1, 1, 1, 0, 0, 0, &result, &length, 0,
                              0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(result, kPlaceViaNoFailed);
  // The line put in before and the piece up to the bend. Unlike a refusal for length or net, this
  // failure comes after the first piece is in, so the returned buffer must be taken over although
  // result is an error.
  ASSERT_EQ(b->count, 2);
  EXPECT_EQ(SigPlaceTmpItems(b)[1].u.line.x2, bend.x);
  EXPECT_EQ(Boxes().size(), 1u);
}
