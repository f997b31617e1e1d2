// The multi-part move's catch: which parts, pins' connections, vias, lines,
// rats, planes and texts an area takes, with which end bits, and when it
// refuses.
#include <gtest/gtest.h>

#include "core/concurrent/member_sync_internal.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "tests/core/editops/move_multi_board.h"

namespace {

using move_multi_test::Box;
using move_multi_test::MoveBoard;

using MoveMultiCatch = MoveBoard;

// A result of -1 with the lock flag still 0 means that nothing was caught. A refusal returns -1
// too but raises the flag, so callers have to look at both. The rectangle keeps its starting
// value, since no element has widened it.
TEST_F(MoveMultiCatch, AnEmptyAreaCatchesNothing) {
  Part(1, {500000, 500000, 600000, 600000}, {{1, 550000, 550000, 4, 0}});
  EXPECT_EQ(Catch({0, 0, 100000, 100000}), -1);
  EXPECT_EQ(errorFlag, 0);
  EXPECT_EQ(lockFlag, 0);
  EXPECT_EQ(fillFlag, 0);
  for (SelectObj* list : {obj.symList, obj.qnLineList, obj.qnViaList, obj.planeList, obj.sigLineList,
                          obj.sigViaList, obj.ratsList, obj.textList})
    EXPECT_EQ(list, nullptr);
  EXPECT_EQ(obj.rect[0], 0x7FFFFFFF);
}

// The string's first point lies outside the area and is reached just through the part's pin. If
// the part is locked, the pin is not caught, and the point must stay behind with it.
TEST_F(MoveMultiCatch, ALockedPartIsNotCaughtNorAreThePointsAtItsPins) {
  for (uint32_t head : {0u, uint32_t(kPdpLocked)}) {
    // Builds a fresh design for each pass, with a TearDown at the end of the pass. The fixture
    // tears down once more after the test, which is why a last SetUp follows the loop.
    SetUp();
    // The area meets the part's box but not its pin; the string starts at the pin.
    Part(1, {0, 0, 200000, 200000}, {{1, 100000, 100000, 5, 0}}, head);
    AddString(5, 1, 1, {{kSigPointFirst, 100000, 100000}, {kSigPointLine, 500000, 100000}});
    const int result = Catch({-50000, -50000, 50000, 50000});
    if (head) {
      EXPECT_EQ(result, -1);
      EXPECT_EQ(obj.symList, nullptr);
      EXPECT_EQ(obj.sigLineList, nullptr);
    } else {
      EXPECT_EQ(result, 0);
      ASSERT_EQ(Count(obj.symList), 1);
      ASSERT_EQ(Count(obj.sigLineList), 1);
      EXPECT_EQ(At0(obj.sigLineList).pointIndex, 0);
      EXPECT_EQ(obj.rect[2], 500000) << "the rectangle takes the point's segment";
    }
    TearDown();
  }
  SetUp();  // for the fixture's own TearDown
}

// The narrower area ends at x = 150000 and cuts through a box that reaches 200000. Whole mode
// leaves the part out, while the normal mode takes it because the two merely have to meet.
TEST_F(MoveMultiCatch, WholeModeTakesOnlyPartsWhollyInside) {
  const struct {
    int16_t whole;
    Box area;
    bool caught;
    int32_t moveWork;
  } cases[] = {
      {1, {-10, -10, 150000, 250000}, false, 0},
      {0, {-10, -10, 150000, 250000}, true, 7},
      {1, {-10, -10, 250000, 250000}, true, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    SymPlace* part = Part(1, {0, 0, 200000, 200000}, {{1, 100000, 100000, -1, 0}});
    // A starting value that neither outcome writes. It stays 7 in the normal mode, while whole
    // mode sets 1 on a part it takes and 0 on one it leaves.
    PartRecord(part)->moveWork = 7;
    EXPECT_EQ(Catch(c.area, c.whole), c.caught ? 0 : -1) << c.whole;
    EXPECT_EQ(Count(obj.symList), c.caught ? 1 : 0);
    EXPECT_EQ(PartRecord(part)->moveWork, c.moveWork);
    if (c.caught) {
      // The rectangle is held as left, top, right, bottom and equals the caught part's box, not
      // the searched area.
      EXPECT_EQ(obj.rect[0], 0);
      EXPECT_EQ(obj.rect[1], 200000);
      EXPECT_EQ(obj.rect[2], 200000);
      EXPECT_EQ(obj.rect[3], 0);
    }
    TearDown();
  }
  SetUp();
}

// The string's first point lies inside the area in both passes. With via row 2 it is still left
// out, because it sits on a via that cannot be caught.
TEST_F(MoveMultiCatch, AViaWithoutAPadOnTheDisplaySlotsIsNotCaughtNorIsAPointOnIt) {
  ViaPad(2, 4, 2);  // row 2 has a pad on level 4 only, which no slot shows
  for (int32_t viaNo : {1, 2}) {
    SetUp();
    // SetUp has just rebuilt the design, so the row has to be added again.
    ViaPad(2, 4, 2);
    AddVia(3, viaNo, 0, 0);
    AddString(3, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 0, 500000}});
    Catch({-10000, -10000, 10000, 10000});
    EXPECT_EQ(Count(obj.sigViaList), viaNo == 1 ? 1 : 0) << viaNo;
    EXPECT_EQ(Count(obj.sigLineList), viaNo == 1 ? 1 : 0) << viaNo;
    TearDown();
  }
  SetUp();
}

// The line's start is met at the pin and its end inside the area. Both finds must join their bits
// in one entry, or the line would be listed twice with one end each.
TEST_F(MoveMultiCatch, AFigureLineFromACaughtPinToAPointInsideHasBothEndsInOneEntry) {
  Part(1, {50000, 50000, 150000, 150000}, {{1, 100000, 100000, -1, 0}});
  const auto line = FigLine(1, 100000, 100000, 200000, 200000);
  EXPECT_EQ(Catch({0, 0, 300000, 300000}), 0);
  ASSERT_EQ(Count(obj.qnLineList), 1);
  EXPECT_EQ(At0(obj.qnLineList).flags, kMoveMultiLineStart | kMoveMultiLineEnd);
  EXPECT_EQ(At0(obj.qnLineList).pageNo, line.page);
  EXPECT_EQ(At0(obj.qnLineList).index, line.index);
  EXPECT_EQ(obj.arcSave, nullptr);
}

// The arc's start is at the caught pin and its end at x = 900000, far outside. The result is -2
// and not the -1 of an empty catch, and the arc stays listed with its start bit, so the caller can
// see which one stopped it.
TEST_F(MoveMultiCatch, AnArcWithOneEndCaughtEndsTheCatch) {
  Part(1, {50000, 50000, 150000, 150000}, {{1, 100000, 100000, -1, 0}});
  FigArc(1, {100000, 100000}, {900000, 100000}, {500000, 100000}, 400000);
  EXPECT_EQ(Catch({0, 0, 300000, 300000}), -2);
  ASSERT_EQ(Count(obj.qnLineList), 1);
  EXPECT_EQ(At0(obj.qnLineList).flags, kMoveMultiArcStart);
}

// Without a string at (0, 0) the end loses its bit and the rats line is not listed at all. With
// one, the entry holds the start bit alone, as the other end is far outside.
TEST_F(MoveMultiCatch, ARatsEndInsideKeepsItsBitOnlyWhereAStringOfItsNetReaches) {
  for (bool string : {false, true}) {
    SetUp();
    AddRats(6, 1, 1, {0, 0}, {800000, 0});
    if (string) AddString(6, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 0, 900000}});
    Catch({-10000, -10000, 10000, 10000});
    ASSERT_EQ(Count(obj.ratsList), string ? 1 : 0);
    if (string) {
      EXPECT_EQ(At0(obj.ratsList).flags, kMoveMultiLineStart);
    }
    TearDown();
  }
  SetUp();
}

// The area reaches just 20 from the pin, so the string's point can be caught through the pin's box
// alone. At 15000 it lies on the edge of that box and counts; at 15001 it does not.
TEST_F(MoveMultiCatch, FlashBoxesAreCutTo30000Square) {
  // The pin's pad is 1 mm; the catch looks only 15000 to each side.
  for (int32_t x : {15000, 15001}) {
    SetUp();
    Part(1, {-10, -10, 10, 10}, {{1, 0, 0, 8, 0}});
    AddString(8, 1, 1, {{kSigPointFirst, x, 0}, {kSigPointLine, 900000, 0}});
    Catch({-20, -20, 20, 20});
    EXPECT_EQ(Count(obj.sigLineList), x == 15000 ? 1 : 0) << x;
    TearDown();
  }
  SetUp();
}

TEST_F(MoveMultiCatch, ALargePlaneWhileOthersAreJoinedRaisesTheFillLimitAndIsStillCaught) {
  constexpr int32_t kPoints = 1500;
  DataPH* h = PZB_AllocNewDataArea(1, 2, kPoints, 0, nullptr);
  ASSERT_NE(h, nullptr);
  const DAMPageNo no = h->pageNo;
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
  // The head takes slot 0, so point i is stored in slot i + 1 and the page counts 1501 records.
  r[0].head = MakePzbHead(kPzbOutlineHead, 1, kPoints, 0);
  for (int32_t i = 0; i < kPoints; ++i) {  // a thin band along x from 0 to 1499000
    r[i + 1].pt = PzbPoint{};
    r[i + 1].pt.kind = i == 0 ? kPzbStartPoint : kPzbPoint;
    // The first 750 points run outwards and the rest run back: points 749 and 750 share x =
    // 1498000, and point 1499 is at x = 0 again. The band's near end thus lies inside the area
    // searched below.
    r[i + 1].pt.x = i < kPoints / 2 ? 2000 * i : 2000 * (kPoints - 1 - i);
    r[i + 1].pt.y = i < kPoints / 2 ? 0 : 1000;
  }
  h->cnt = kPoints + 1;
  // With one member the limit does not apply. With two the flag is raised, yet the catch still
  // returns 0 and lists the plane, so the flag is a notice and not a refusal.
  for (int members : {1, 2}) {
    TZMC_TestSetMemberList(members);
    fillFlag = 0;
    // Both passes use the same design without a new SetUp, so the lists of the pass before are
    // freed here.
    DDM_MoveSymMulti_DeleteObj(ctx, &obj);
    EXPECT_EQ(Catch({-5000, -5000, 5000, 5000}), 0);
    ASSERT_EQ(Count(obj.planeList), 1);
    EXPECT_EQ(At0(obj.planeList).pageNo, no);
    EXPECT_EQ(fillFlag, members == 2 ? 1 : 0);
  }
  // Puts the member count back to one, so that the setting does not reach the tests that follow.
  TZMC_TestSetMemberList(1);
}

// The element is marked deleted as well as held in each case, and the held mark alone must still
// stop the catch. The raised lock flag sets this -1 apart from an empty catch.
TEST_F(MoveMultiCatch, ElementsHeldByAnotherDesignerRefuseTheCatch) {
  enum Held { kDeletedPin, kRatsEnd, kStringPoint };
  for (Held held : {kDeletedPin, kRatsEnd, kStringPoint}) {
    SetUp();
    SymPlace* part = Part(1, {-10, -10, 10, 10}, {{1, 0, 0, -1, 0}, {1, 5, 5, -1, 0}});
    switch (held) {
      case kDeletedPin:
        PinOf(part, 1)->status = kFigDeleted | uint32_t(kPdpHeldByOther);
        break;
      case kRatsEnd:
        AddRats(6, 1, 1, {1000, 1000}, {800000, 0}, kSigStsDeleted | kSigStsHeld);
        break;
      case kStringPoint:
        AddString(6, 1, 1, {{kSigPointFirst, 1000, 1000}, {kSigPointLine, 900000, 0}});
        // The status is set on the stored string after it has been added.
        StringOf(6)->status = kSigStsDeleted | kSigStsHeld;
        break;
    }
    EXPECT_EQ(Catch({-5000, -5000, 5000, 5000}), -1) << held;
    EXPECT_EQ(lockFlag, 1) << held;
    EXPECT_EQ(Count(obj.symList), 1) << "lists built before the refusal stay";
    TearDown();
  }
  SetUp();
}

TEST_F(MoveMultiCatch, TextsAndFigureViasInsideAreCaughtAndDeleteObjFreesEverything) {
  Part(1, {50000, 50000, 150000, 150000}, {{1, 100000, 100000, 5, 0}});
  AddString(5, 1, 1, {{kSigPointFirst, 100000, 100000}, {kSigPointLine, 120000, 100000}});
  AddRats(5, 1, 1, {100000, 100000}, {900000, 0});
  AddVia(5, 1, 200000, 200000);
  FigVia(250000, 250000);
  FigLine(1, 100000, 100000, 100000, 900000);
  const auto text = Text(1, 280000, 20000);
  Text(1, 900000, 900000);
  // Counted after the design is built, so the later comparison covers just the blocks the catch
  // itself allocates.
  const long before = MemTestLiveBlocks();
  EXPECT_EQ(Catch({0, 0, 300000, 300000}), 0);
  EXPECT_EQ(Count(obj.symList), 1);
  // A string is listed by point: both of its points lie inside, so one string gives two entries.
  // The figure line below has one entry for its one caught end.
  EXPECT_EQ(Count(obj.sigLineList), 2);
  EXPECT_EQ(Count(obj.ratsList), 1);
  EXPECT_EQ(Count(obj.sigViaList), 1);
  EXPECT_EQ(Count(obj.qnViaList), 1);
  EXPECT_EQ(Count(obj.qnLineList), 1);
  ASSERT_EQ(Count(obj.textList), 1);
  EXPECT_EQ(At0(obj.textList).index, text.index);
  DDM_MoveSymMulti_DeleteObj(ctx, &obj);
  EXPECT_EQ(MemTestLiveBlocks(), before);
}

// The part's mark and the end flags go back to 0. Of the two fixed marks the first is cleared and
// the second stays, so a caller cannot count on a status without marks after this call.
TEST_F(MoveMultiCatch, WorkFlagClearResetsPartsAndRatsButKeepsTheSecondEndMark) {
  SymPlace* part = Part(1, {0, 0, 10, 10}, {{1, 5, 5, -1, 0}});
  PartRecord(part)->moveWork = 1;
  AddRats(6, 1, 1, {0, 0}, {800000, 0}, kRatsStsEnd1Fixed | kRatsStsEnd2Fixed);
  Rats* rats = RatsOf(6);
  rats->endFlags = 3;
  DDM_MoveSymMulti_QnSymWorkFlgClear(ctx);
  EXPECT_EQ(PartRecord(part)->moveWork, 0);
  EXPECT_EQ(rats->endFlags, 0);
  EXPECT_EQ(rats->status, kRatsStsEnd2Fixed);
}

}  // namespace
