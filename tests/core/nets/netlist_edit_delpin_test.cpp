/*
 * Tests taking a pin out of a net together with the traces that lead to it, and the rats that then
 * join what is left. DDM_EdtNetList_DelPin works on the routes that start at the pin, while
 * DelPin2 lays the rats of the net anew. The fixture's three pins form a right angle with P1 at
 * the corner; kind and end receive the result of the route trace.
 */
#include "core/nets/netlist_edit_delpin.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/nets/netlist_edit_nets.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

using rats_test::Seg;
constexpr uint16_t F = kSigPointFirst, L = kSigPointLine;
constexpr int16_t kRatsLevel = 4;

// Via row 1 has a pad on level 1; U1's pins P1 (0, 0), P2 (1000, 0) and P3
// (0, 1000) are in net 5.
struct DelPin : rats_test::RatsDesign {
  int kind = 0;
  FmtXY end{};
  void SetUp() override {
    RatsDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    SetLevel(kRatsLevel, kRatsLevel, 14);
    NamedPart("U1", {{1, 0, 0, 5, 0}, {1, 1000, 0, 5, 0}, {1, 0, 1000, 5, 0}});
  }
  // Deleted strings stay in their rows, so they are skipped without ending the walk; the first
  // missing row or record of another kind ends it.
  int LiveStrings() {
    int n = 0;
    for (int32_t i = 0; SigStringData* s = StringOf(5, i); ++i) {
      if (s->kind != kSigKindString) break;
      n += !(s->status & kSigStsDeleted);
    }
    return n;
  }
};

TEST_F(DelPin, APinWithoutRoutesChangesNoTraceAndMakesNoRats) {
  // This trace joins P2 and P3 and does not touch P1, so deleting P1 must leave it alone.
  AddString(5, 1, 1, {{F, 1000, 0}, {L, 0, 1000}});
  // The net is stored as "N5" and found as "n5": the case of letters does not count.
  ASSERT_EQ(DDM_EdtNetList_DelPin(ctx, view, "n5", "U1-P1", kRatsLevel, 2, &kind, &end), 1);
  EXPECT_EQ(LiveStrings(), 1);
  EXPECT_TRUE(RatsOf(5).empty());
  EXPECT_TRUE(Refs(5)[0]->status & kSigStsDeleted);
  EXPECT_FALSE(Refs(5)[1]->status & kSigStsDeleted);
  // An unknown pin name changes nothing.
  EXPECT_EQ(DDM_EdtNetList_DelPin(ctx, view, "N5", "U1-P9", kRatsLevel, 2, &kind, &end), 1);
}

TEST_F(DelPin, RoutesToTwoPinsAreDeletedAndTheirPinsJoinedByOneRats) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}});
  AddString(5, 1, 1, {{F, 0, 0}, {L, 0, 1000}});
  EXPECT_EQ(DDM_EdtNetList_RouteCount(ctx, 5, {0, 0}), 2);
  ASSERT_EQ(DDM_EdtNetList_DelPin(ctx, view, "N5", "U1-P1", kRatsLevel, 2, &kind, &end), 1);
  EXPECT_EQ(LiveStrings(), 0);
  const std::vector<Seg> rats = RatsOf(5);
  ASSERT_EQ(rats.size(), 1u);
  // Either pin may be the start, so both directions of the one segment are accepted.
  EXPECT_TRUE((rats[0] == Seg{1000, 0, 0, 1000}) || (rats[0] == Seg{0, 1000, 1000, 0})) << rats[0];
  EXPECT_EQ(kind, kEdtRouteAtPin);
}

TEST_F(DelPin, ATracedRouteEndsAtTheNextPinAndDelPin2RebuildsTheNet) {
  // Two strings meet at (500, 0), where there is no pin. The trace has to step over that joint,
  // giving 2 steps, and stop at P2 on (1000, 0).
  AddString(5, 1, 1, {{F, 0, 0}, {L, 500, 0}});
  AddString(5, 1, 1, {{F, 500, 0}, {L, 1000, 0}});
  FmtXY e{};
  int k = 0;
  DDM_SigRouteCheck_FlagInit(ctx, kRatsStsVisited);
  RouteCheckRec* rec = DDM_EdtNetList_RouteTrace(ctx, 5, {0, 0}, &e, &k);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->stepCount, 2);
  EXPECT_EQ(e.x, 1000);
  EXPECT_EQ(k, kEdtRouteAtPin);
  MemFree(nullptr, rec, "test");
  // An unknown net makes DelPin2 return 0, whereas DelPin above returns 1 for an unknown pin.
  EXPECT_EQ(DDM_EdtNetList_DelPin2(ctx, view, "NONE", "U1-P1", kRatsLevel, 2, &kind, &end), 0);
  ASSERT_EQ(DDM_EdtNetList_DelPin2(ctx, view, "N5", "U1-P1", kRatsLevel, 2, &kind, &end), 1);
  // P3 never had a trace, yet the rats below joins it to P2.
  EXPECT_EQ(LiveStrings(), 0);
  const std::vector<Seg> rats = RatsOf(5);
  ASSERT_EQ(rats.size(), 1u);  // the two remaining pins
  EXPECT_TRUE((rats[0] == Seg{1000, 0, 0, 1000}) || (rats[0] == Seg{0, 1000, 1000, 0})) << rats[0];
}

}  // namespace
