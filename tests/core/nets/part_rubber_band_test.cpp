/*
 * Checks how the connections of a part are gathered, drawn and changed while the part is dragged.
 * A collecting call returns the rats or string points that lie on the part's pads; that list then
 * feeds the calls that build rubber band steps, set drag marks or move the record ends. Collecting
 * a string point also marks it as taken, and the mark stays, so a second collection finds nothing
 * until the marks are cleared. The fixture supplies one part with two pins on net 5 and wrappers
 * that copy each returned list and free it.
 */
#include "core/nets/part_rubber_band.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/base/heap/heap_internal.h"
#include "tests/support/test_env.h"
#include "tests/core/nets/part_move_fixture.h"

namespace {

using Step = std::pair<int, std::pair<int32_t, int32_t>>;

// The part's origin is (1000, 0), midway between its pins at (900, 0) and (1100, 0). The 600 wide
// pads therefore reach 300 to each side and overlap each other, and relative coordinates come out
// as -100 and 100.
struct RubberBand : part_move_test::PartMoveDesign {
  DataPH* sym = nullptr;
  SymPlace* part = nullptr;
  SymPartRef ref{};
  void SetUp() override {
    PartMoveDesign::SetUp();
    SetAperture(2, 600, 600);
    ViaPad(1, 1, 2);
    part = AddPart({{1, 900, 0, 5, 71}, {1, 1100, 0, 5, 72}});
    sym = SymbolOf(part, 3, 1000, 0);
    part = PartPage(sym);
    ref = {nullptr, sym, DAM_GetPageHeader(PageOf(part, kPageCodePinFigure))};
  }
  std::vector<ConnectRatsEntry> Rats(int* lock = nullptr) {
    // Both outputs start at -1, so a value the call does not write stays visible. The count is
    // used just when a list came back; a null list gives an empty vector.
    int32_t n = -1;
    int l = -1;
    ConnectRatsEntry* list = DDM_GetSymPinConnectSigRats(ctx, &l, &ref, &n);
    if (lock) *lock = l;
    std::vector<ConnectRatsEntry> out(list, list + (list ? n : 0));
    MemFree(nullptr, list, nullptr);
    return out;
  }
  std::vector<ConnectLineEntry> Lines(int* lock = nullptr) {
    int32_t n = -1;
    int l = -1;
    ConnectLineEntry* list = DDM_GetSymPinConnectSigLine(ctx, &l, &ref, &n);
    if (lock) *lock = l;
    std::vector<ConnectLineEntry> out(list, list + (list ? n : 0));
    MemFree(nullptr, list, nullptr);
    return out;
  }
  // The marks are cleared through the pin figures, one call for each of the two pins.
  void ClearTaken() {
    for (int k = 0; k < 2; ++k) SigClearSelectLinFlag_sub(ctx, 0, 0, FigOf(part, k));
  }
  // Runs a builder on a collected list with (1000, 0) as the origin and returns kind and position
  // of each step. The word carries the new placement, 0 meaning unturned. The position counter has
  // to end at the step count, or stay 0 when no list is made.
  template <typename Entry, typename Fn>
  std::vector<Step> Rubber(const std::vector<Entry>& list, Fn build, PlaceFlags word = 0) {
    int32_t pos = 0;
    RubberList* rb = build(ctx, &ref, int32_t(list.size()), list.data(), 1000, 0, word, &pos, nullptr);
    std::vector<Step> out;
    for (int32_t i = 0; rb && i < rb->stepCount; ++i) {
      const RubberStep& s = RubberListSteps(rb)[i];
      out.push_back({s.kind, {s.x, s.y}});
    }
    EXPECT_EQ(pos, rb ? rb->stepCount : 0);
    MemFree(nullptr, rb, nullptr);
    return out;
  }
};

TEST_F(RubberBand, ARatsOnTwoPadsOfThePartIsOneEntryDrawnRelativeAtBothEnds) {
  AddRats(5, 1, 1, {900, 0}, {1100, 0});
  AddRats(5, 1, 1, {1100, 200}, {7000, 0});  // on the second pad at its first end
  AddRats(5, 1, 1, {5000, 0}, {7000, 0});    // on no pad
  const auto list = Rats();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].end1OnPart, 1);
  EXPECT_EQ(list[0].end2OnPart, 1);
  EXPECT_EQ(list[0].netNo, 5);
  EXPECT_EQ(list[1].slot, 1);
  EXPECT_EQ(list[1].end1OnPart, 1);
  EXPECT_EQ(list[1].end2OnPart, 0);
  // An end on the part is given relative to the origin, so (900, 0) becomes (-100, 0) and (1100,
  // 200) becomes (100, 200). An end off the part keeps its board position, here (7000, 0).
  const std::vector<Step> want = {{401, {-100, 0}}, {402, {100, 0}}, {401, {100, 200}}, {274, {7000, 0}}};
  EXPECT_EQ(Rubber(list, DDM_MakeConnectSigRatsRubberData), want);
  // Turned into the new placement: 90 degrees.
  const std::vector<Step> turned = {{401, {0, -100}}, {402, {0, 100}}, {401, {-200, 100}}, {274, {7000, 0}}};
  // The turn applies to the relative ends alone: (100, 200) turned by 90 degrees is (-200, 100),
  // while the fixed end (7000, 0) stays as it was.
  EXPECT_EQ(Rubber(list, DDM_MakeConnectSigRatsRubberData, PlaceFlags(90000) << 8), turned);
}

TEST_F(RubberBand, AStringBetweenTwoPinsGivesTwoEntriesAndItsEndSegments) {
  AddString(5, 1, 1, {{kSigPointFirst, 900, 0}, {kSigPointLine, 900, 3000}, {kSigPointLine, 1100, 3000},
                      {kSigPointLine, 1100, 0}});
  const auto list = Lines();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].pointIndex, 0);
  EXPECT_EQ(list[1].pointIndex, 3);
  EXPECT_TRUE(SigStringPoint(StringOf(5), 0)->marks & kSigPtMarkInUse);
  // Each entry draws one segment, from the point on the pad to its neighbour. The middle segment
  // from (900, 3000) to (1100, 3000) touches no pad and is not drawn.
  const std::vector<Step> want = {{401, {-100, 0}}, {274, {900, 3000}}, {401, {100, 0}}, {274, {1100, 3000}}};
  EXPECT_EQ(Rubber(list, DDM_MakeConnectSigLineRubberData), want);
}

TEST_F(RubberBand, ATwoPointStringBetweenPinsIsOneRelativeLine) {
  AddString(5, 1, 1, {{kSigPointFirst, 900, 0}, {kSigPointLine, 1100, 0}});
  // Both ends belong to the same segment, so it must be drawn once, with both ends relative, and
  // not once for each end.
  const std::vector<Step> want = {{401, {-100, 0}}, {402, {100, 0}}};
  EXPECT_EQ(Rubber(Lines(), DDM_MakeConnectSigLineRubberData), want);
}

TEST_F(RubberBand, APadIsLookedAtAsAtMost30000Wide) {
  SetAperture(2, 50000, 50000);
  // Half of 30000 is 15000, so this end is just within reach of the first pin. The next one lies
  // 15001 from the nearer pin and is left out, although half of the real width would be 25000.
  AddRats(5, 1, 1, {900 + 15000, 0}, {90000, 0});
  AddRats(5, 1, 1, {1100 + 15001, 0}, {90000, 0});
  const auto list = Rats();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].slot, 0);
}

TEST_F(RubberBand, PadsOfOtherClassesAndLevelsWithoutPadCollectNothing) {
  AddRats(5, 2, 1, {900, 0}, {5000, 0});  // level 2: no pad
  EXPECT_TRUE(Rats().empty());
  SetAperture(2, 600, 600, 0, 2 << 2);  // class 2
  AddRats(5, 1, 1, {900, 0}, {5000, 0});
  EXPECT_TRUE(Rats().empty());
}

TEST_F(RubberBand, FilletCornersAreNeverCollected) {
  // The corner lies on the first pin's pad, where a plain line point would be collected; its
  // fillet kind keeps it out.
  AddString(5, 1, 1, {{kSigPointFirst, 0, 5000}, {kSigPointFillet, 900, 0, 100}, {kSigPointLine, 5000, 0}});
  EXPECT_TRUE(Lines().empty());
}

TEST_F(RubberBand, TakenPointsAreFoundAgainOnlyAfterClearing) {
  AddString(5, 1, 1, {{kSigPointFirst, 900, 0}, {kSigPointLine, 5000, 0}});
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_TRUE(Lines().empty());
  ClearTaken();
  EXPECT_FALSE(SigStringPoint(StringOf(5), 0)->marks & kSigPtMarkInUse);
  EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(RubberBand, ALockedRecordEndsTheCollectionAndFreesWhatWasGathered) {
  // Baseline for the leak check: a collection that stops at a locked record must release the
  // entries it already holds.
  const long live = MemTestLiveBlocks();
  AddRats(5, 1, 1, {900, 0}, {5000, 0});
  AddRats(5, 1, 1, {1100, 0}, {5000, 0}, kSigStsHeld);
  int lock = 0;
  EXPECT_TRUE(Rats(&lock).empty());
  EXPECT_EQ(lock, 1);
  EXPECT_EQ(MemTestLiveBlocks(), live);

  // Pin 1's string is gathered first, then pin 2's locked one is met.
  AddString(5, 1, 1, {{kSigPointFirst, 1100, 0}, {kSigPointLine, 5000, 0}});
  // Done before the second string is added, while net 5 has just this one, so the lock lands on
  // the string at the second pin.
  StringOf(5)->status |= kSigStsHeld | kSigStsDeleted;
  AddString(5, 1, 1, {{kSigPointFirst, 900, 0}, {kSigPointLine, 5000, 0}});
  lock = 0;
  EXPECT_TRUE(Lines(&lock).empty());
  EXPECT_EQ(lock, 1);
  EXPECT_EQ(MemTestLiveBlocks(), live);
}

TEST_F(RubberBand, AFullRubberListKeepsTheStepsMadeSoFar) {
  AddRats(5, 1, 1, {900, 0}, {5000, 0});
  AddRats(5, 1, 1, {1100, 0}, {5000, 0});
  const auto list = Rats();
  int32_t pos = 0;
  // The first allocation succeeds and the next one, which would enlarge the list, fails. Two rats
  // need four steps; the two of the first rats survive and the caller still has to free the list.
  MemTestFailAfter(1);
  tolva::test::MsgBoxScript::Expect("メモリ(Heap)の再確保に失敗しました．");
  RubberList* rb = DDM_MakeConnectSigRatsRubberData(ctx, &ref, 2, list.data(), 1000, 0, 0, &pos, nullptr);
  MemTestFailAfter(-1);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(rb->stepCount, 2);
  EXPECT_EQ(pos, 2);
  MemFree(nullptr, rb, nullptr);
}

TEST_F(RubberBand, MarksSetAndClearTheDraggedSegmentsAndTheirNet) {
  AddString(5, 1, 1, {{kSigPointFirst, 5000, 0}, {kSigPointLine, 900, 0}, {kSigPointLine, 900, 3000}});
  AddRats(5, 1, 1, {1100, 0}, {5000, 0});
  auto lines = Lines();
  auto rats = Rats();
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_EQ(DDM_PluralSigLineDataInuse(ctx, view, 1, lines.data(), 1, 1), 1);
  SigStringData* s = StringOf(5);
  // The entry is the middle point, so the segments on both sides are dragged. A segment is marked
  // on the point it starts from: points 0 and 1 carry the bits, while the last point starts none.
  for (int k = 0; k < 2; ++k) EXPECT_EQ(SigStringPoint(s, k)->marks & 6, 6);
  EXPECT_EQ(SigStringPoint(s, 2)->marks & 2, 0);
  EXPECT_TRUE(Net(5)->status & kNetGrpDragInUse);
  ASSERT_EQ(DDM_PluralSigRatsDataInuse(ctx, view, 1, rats.data(), 1, 1), 1);
  EXPECT_EQ(AllRats(5)[0]->status & 6, 6u);
  DDM_PluralSigLineDataInuse(ctx, view, 1, lines.data(), 0, 0);
  DDM_PluralSigRatsDataInuse(ctx, view, 1, rats.data(), 0, 0);
  EXPECT_EQ(SigStringPoint(s, 0)->marks & 2, 0);
  EXPECT_EQ(AllRats(5)[0]->status & 6, 0u);
  EXPECT_FALSE(Net(5)->status & kNetGrpDragInUse);
  DDM_RatsDispFlagChangeSigRatsDataInuse(ctx, view, 1, rats.data(), 0, 1, 1);
  // This call leaves bit 2 clear and sets bits 4 and 0x800, unlike the plain marking above, which
  // sets 2 and 4 together.
  EXPECT_EQ(AllRats(5)[0]->status & 0x806, 0x804u);
}

TEST_F(RubberBand, MovingConnectedRatsMovesTheFlaggedEnds) {
  AddRats(5, 1, 1, {1100, 0}, {5000, 0});
  auto rats = Rats();
  // The shift is the difference of the two positions, (0, 300). It reaches the end flagged as on
  // the part, and the length is computed anew.
  ASSERT_EQ(DDM_PluralSigRatsDataMove(ctx, nullptr, nullptr, nullptr, 1, rats.data(), 1000, 0, 1000, 300), 1);
  const ::Rats* r = AllRats(5)[0];
  EXPECT_EQ(r->y1, 300);
  EXPECT_EQ(r->x2, 5000);
  EXPECT_EQ(r->len, 3912);  // |(1100,300)-(5000,0)| = 3911.5
  // Turned about the record's origin (1000, 0) by 180 degrees.
  PdpPlacement from{}, to{180.0, 0, 0};
  // The shift by (0, -300) comes before the turn: (1100, 300) goes to (1100, 0) and then to (900,
  // 0). Turning first would end at (900, -600).
  ASSERT_EQ(DDM_PluralSigRatsDataMove(ctx, &from, &to, &sym, 1, rats.data(), 0, 0, 0, -300), 1);
  EXPECT_EQ(AllRats(5)[0]->x1, 900);
  EXPECT_EQ(AllRats(5)[0]->y1, 0);
}

}  // namespace
