// Copy chains: tracing, validity, chain objects and their marking.
#include "core/editops/sig_copy_chain.h"

#include <gtest/gtest.h>

#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/select_obj.h"
#include "tests/core/editops/sig_copy_board.h"

namespace {

using sig_copy_test::CopyBoard;

// Checks how selected lines and vias are joined into copy chains, which chains are refused and
// with which result bits, and how a chain's records are marked for display. Tests build pins,
// strings and vias, list the wanted segments and pass the lists to the chain maker. They then
// compare the ends, the line and via counts and the order of the chains. A refused chain may set a
// result bit or none, so the tests look at the returned object and the bits separately.
struct CopyChain : CopyBoard {
  // Every segment of every string of the net's first string page.
  SelectObj* AllLines(int32_t net, SelectObj* to = nullptr, uint32_t flags = kCopyLineStraightOpen) {
    // The loop stops at the first index without a string. A string of n points has n - 1 segments,
    // hence the i + 1 in the inner test; three points give segments 0 and 1.
    for (int32_t s = 0; SigStringData* str = NthString(net, s); ++s)
      for (int32_t i = 0; i + 1 < str->used; ++i) to = LineEntry(to, net, s, i, flags);
    return to;
  }
};

TEST_F(CopyChain, ASegmentBetweenTwoPinsRunsFromCentreToCentre) {
  // The pins sit 30 above and 30 below the ends of the trace. The chain must report the pin
  // centres and not the trace's own points, which both have y = 0.
  Pin(1, 0, 30);
  Pin(1, 10000, -30);
  Line(1, 1, {0, 0}, {10000, 0});
  SigCopyChainObj* obj = Chains(LineEntry(nullptr, 1, 0, 0), nullptr);
  ASSERT_NE(obj, nullptr);
  ASSERT_EQ(obj->count, 1);
  EXPECT_EQ(obj->chains[0].start, (FmtXY{0, 30}));
  EXPECT_EQ(obj->chains[0].end, (FmtXY{10000, -30}));
  EXPECT_EQ(Count(obj->chains[0].lines), 1);
  EXPECT_EQ(obj->chains[0].vias, nullptr);
}

TEST_F(CopyChain, AFilletJoinsItsSegmentsButAChainEndingOnItsArcIsNotValid) {
  Pin(1, 0, 0);
  Pin(1, 5000, 5000);
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 5000, 0, 1000}, {kSigPointLine, 5000, 5000}});
  SelectObj* lines = LineEntry(nullptr, 1, 0, 0);
  // The returned list can be ignored here because lines already exists and the entry is added to
  // it. Segment 1 leaves the fillet corner, so its entry has to cover the arc as well as the
  // straight part.
  LineEntry(lines, 1, 0, 1, kCopyLineOpen);
  SigCopyChainObj* whole = Chains(lines, nullptr);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(Count(whole->chains[0].lines), 2);
  EXPECT_EQ(whole->chains[0].end, (FmtXY{5000, 5000}));

  uint32_t bits = 0;
  // Only the arc is offered, so the chain would end where the arc meets the straight part. The
  // figure mode needs no pins, which rules out a missing pin as the reason for the refusal.
  SelectObj* arc = LineEntry(nullptr, 1, 0, 1, kCopyLineArcOpen);
  EXPECT_EQ(Chains(arc, nullptr, kSigCopyAsFigure, &bits), nullptr);  // refused even without pins
  EXPECT_EQ(bits, 0u);
  EXPECT_EQ(uint32_t(arc->grp[0]->data[0].flags), 1u);  // taken by chain 1, no part left open
}

TEST_F(CopyChain, ThreeEndsRefuseTheChain) {
  // Each of the three far ends has a pin, so the chain is refused for its shape alone: the
  // segments meet at (5000, 0) and leave three ends.
  for (FmtXY p : {FmtXY{0, 0}, FmtXY{10000, 0}, FmtXY{5000, 5000}}) Pin(1, p.x, p.y);
  Line(1, 1, {0, 0}, {5000, 0});
  Line(1, 1, {5000, 0}, {10000, 0});
  Line(1, 1, {5000, 0}, {5000, 5000});
  uint32_t bits = 0;
  EXPECT_EQ(Chains(AllLines(1), nullptr, kSigCopyIntoPinNet, &bits), nullptr);
  EXPECT_EQ(bits, kSigCopyBranched);
}

TEST_F(CopyChain, AViaJoinsChainsOnlyWithAPadOnTheArrivingLevel) {
  // The row number doubles as the net and sets the height, so the two rounds lie at y = 100000 and
  // y = 200000 and cannot touch each other.
  for (int32_t viaRow : {1, 2}) {
    SCOPED_TRACE(viaRow);
    const int32_t net = viaRow;
    Pin(net, 0, 100000 * net);
    Pin(net, 10000, 100000 * net);
    Line(net, 1, {0, 100000 * net}, {5000, 100000 * net});
    Line(net, 2, {5000, 100000 * net}, {10000, 100000 * net});
    Via(net, viaRow, {5000, 100000 * net});
    SigCopyChainObj* obj = Chains(AllLines(net), ViaEntry(nullptr, net, 0));
    ASSERT_NE(obj, nullptr);
    if (viaRow == 1) {
      ASSERT_EQ(obj->count, 1);
      EXPECT_EQ(Count(obj->chains[0].lines), 2);
      EXPECT_EQ(Count(obj->chains[0].vias), 1);
    } else {  // row 2 has no pad on level 1: the level-1 segment is a chain of its own
      // The via goes with the level 2 segment, where it does have a pad. The level 1 segment comes
      // first and has no via.
      ASSERT_EQ(obj->count, 2);
      EXPECT_EQ(Count(obj->chains[0].vias), 0);
      EXPECT_EQ(Count(obj->chains[1].vias), 1);
    }
  }
}

// The middle pin splits one string into two chains that share the point (5000, 0), although both
// segments were selected together.
TEST_F(CopyChain, APinInTheMiddleEndsTheChain) {
  for (int32_t x : {0, 5000, 10000}) Pin(1, x, 0);
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 5000, 0}, {kSigPointLine, 10000, 0}});
  SigCopyChainObj* obj = Chains(AllLines(1), nullptr);
  ASSERT_NE(obj, nullptr);
  ASSERT_EQ(obj->count, 2);
  EXPECT_EQ(obj->chains[0].end, (FmtXY{5000, 0}));
  EXPECT_EQ(obj->chains[1].start, (FmtXY{5000, 0}));
}

TEST_F(CopyChain, WithoutPinsOnlyTheFigureModeKeepsAChain) {
  Line(1, 1, {0, 0}, {10000, 0});
  uint32_t bits = 0;
  EXPECT_EQ(Chains(LineEntry(nullptr, 1, 0, 0), nullptr, kSigCopyKeepNets, &bits), nullptr);
  EXPECT_EQ(bits, kSigCopyNoPin);
  // Cleared so that the 0 expected below speaks for the figure mode and not for the refused
  // attempt before it.
  bits = 0;
  SigCopyChainObj* obj = Chains(LineEntry(nullptr, 1, 0, 0), nullptr, kSigCopyAsFigure, &bits);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(bits, 0u);
  // With no pins to take centres from, the chain ends are the segment's own points.
  EXPECT_EQ(obj->chains[0].start, (FmtXY{0, 0}));
  EXPECT_EQ(obj->chains[0].end, (FmtXY{10000, 0}));
}

TEST_F(CopyChain, AnInvalidFirstChainLeavesTheOthersInOrder) {
  for (int32_t y : {5000, 10000}) {
    Pin(1, 0, y);
    Pin(1, 10000, y);
  }
  // The line at y = 0 comes first in the list and has no pins. It is dropped and the other two
  // move up, so chain 0 is now the one at y = 5000. The object and the result bit come back
  // together: a caller that gets an object may still have lost a chain.
  for (int32_t y : {0, 5000, 10000}) Line(1, 1, {0, y}, {10000, y});
  uint32_t bits = 0;
  SigCopyChainObj* obj = Chains(AllLines(1), nullptr, kSigCopyIntoPinNet, &bits);
  ASSERT_NE(obj, nullptr);
  ASSERT_EQ(obj->count, 2);
  EXPECT_EQ(obj->chains[0].start.y, 5000);
  EXPECT_EQ(obj->chains[1].start.y, 10000);
  EXPECT_EQ(bits, kSigCopyNoPin);
}

TEST_F(CopyChain, AClosedRingIsNotValid) {
  Pin(1, 0, 0);
  // The last point falls back on the first, so the ring has no two ends to copy between. It is
  // refused without a result bit, and a caller learns of it from the null alone.
  AddString(1, 1, 1,
            {{kSigPointFirst, 0, 0}, {kSigPointLine, 5000, 0}, {kSigPointLine, 5000, 5000}, {kSigPointLine, 0, 0}});
  uint32_t bits = 0;
  EXPECT_EQ(Chains(AllLines(1), nullptr, kSigCopyIntoPinNet, &bits), nullptr);
  EXPECT_EQ(bits, 0u);
}

TEST_F(CopyChain, ARouteBecomesAOneChainObject) {
  Line(1, 1, {0, 0}, {5000, 0});
  Via(1, 1, {5000, 0});
  AddRats(1, 1, 1, {0, 0}, {1, 1});
  SelectObj* route = LineEntry(nullptr, 1, 0, 0);
  ViaEntry(route, 1, 0);
  Sel(1, kPageCodeRats, 0, 0, route);  // not a line or via: left out
  // The object lives on the stack, so only the lists inside it are freed below, which also sets
  // its count back to 0.
  SigCopyChainObj obj;
  // The ends come from the last four arguments. The board has no pins here, and none are needed.
  ASSERT_EQ(DDM_SigLineCopy_MakeChainObjFromSelObj(view, ctx, route, &obj, 0, 0, 5000, 0), 1);
  EXPECT_EQ(obj.count, 1);
  EXPECT_EQ(Count(obj.chains[0].lines), 1);
  EXPECT_EQ(Count(obj.chains[0].vias), 1);
  EXPECT_EQ(obj.chains[0].end, (FmtXY{5000, 0}));
  DDM_SigLineCopy_FreeChainLists(ctx, &obj);
  EXPECT_EQ(obj.count, 0);
}

TEST_F(CopyChain, MarkingSetsAndClearsTheDisplayBitsOfPointsTapersAndVias) {
  Pin(1, 0, 0);
  Pin(1, 10000, 0);
  AddString(1, 1, 1, {{kSigPointFirst, -5000, 0}, {kSigPointLine, 0, 0}, {kSigPointLine, 10000, 0}});
  Via(1, 1, {10000, 0});
  SigStringData* s = NthString(1, 0);
  SigTaper* atStart = AddTaper(1, s, 1, kTaperStsAtFirst);
  // This taper is at the same point as atStart but belongs to the end of segment 0, which is not
  // in the chain. It must stay unmarked throughout.
  SigTaper* ofPrevious = AddTaper(1, NthString(1, 0), 1, kTaperStsAtSecond);
  SigTaper* atEnd = AddTaper(1, NthString(1, 0), 2, kTaperStsAtSecond);
  ASSERT_TRUE(atStart && ofPrevious && atEnd);
  // Segment 1 runs from point 1 to point 2, and its display bits are kept on its first point,
  // point 1. Point 0 stands for the segment before it.
  SelectObj* lines = LineEntry(nullptr, 1, 0, 1);
  SigCopyChainObj* obj = Chains(lines, ViaEntry(nullptr, 1, 0));
  ASSERT_NE(obj, nullptr);
  ASSERT_EQ(Count(obj->chains[0].vias), 1);
  // Looks every record up afresh and gives, in this order, point 0, point 1, the tapers atStart,
  // ofPrevious and atEnd, and the via. The mask hides any other bits, so the tests compare these
  // two alone.
  const auto bits = [&] {
    const SigTaper* t0 = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(NthString(1, 0), 1), kTaperStsAtFirst);
    const SigTaper* t1 = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(NthString(1, 0), 1), kTaperStsAtSecond);
    const SigTaper* t2 = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(NthString(1, 0), 2), kTaperStsAtSecond);
    const auto* v = static_cast<const SigVia*>(Record(obj->chains[0].vias));
    const uint32_t m = kSigStsHidden | kSigStsInUse;
    return std::vector<uint32_t>{SigStringPoint(NthString(1, 0), 0)->marks & m, SigStringPoint(NthString(1, 0), 1)->marks & m,
                                 t0->status & m, t1->status & m, t2->status & m, v->status & m};
  };
  DDM_SigLineCopy_SelectObjSetBit(view, ctx, obj, 0, 1);
  EXPECT_EQ(bits(), (std::vector<uint32_t>{0, 0x4, 0x4, 0, 0x4, 0x4}));
  EXPECT_FALSE(port.Paints().empty());
  // Switching from one bit to the other must also clear the old one: the values go from 0x4 to 0x2
  // and not to 0x6.
  DDM_SigLineCopy_SelectObjSetBit(view, ctx, obj, 1, 0);
  EXPECT_EQ(bits(), (std::vector<uint32_t>{0, 0x2, 0x2, 0, 0x2, 0x2}));
  DDM_SigLineCopy_SelectObjSetBit(view, ctx, obj, 0, 0);
  EXPECT_EQ(bits(), (std::vector<uint32_t>(6, 0)));
}

}  // namespace
