/*
 * Checks the hold line, the connection shown from the end of a route to the far end of the picked
 * segment or rats line. Tests pick an object, put route lines and vias into b, and have
 * DDM_Makeup_CreateHoryuuLine build a second buffer, hold, whose items, error, measured length and
 * paints they examine. The hold line takes its level from the picked object, so a string on
 * another level than the route needs a via: the route's last via is realised for both levels, or a
 * new one is added to the hold buffer.
 */
#include "core/editops/route_hold.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_table.h"
#include "core/tables/work_list.h"
#include "tests/core/editops/route_commit_fixture.h"

namespace {

using route_board::Head;
using route_board::ReportHead;
using route_commit_test::kNet;

struct Hold : route_commit_test::CommitBoard {
  // Start values that no call here is expected to return, so a result that was not written shows
  // up.
  int error = 99;
  int32_t length = -1;
  SigPlaceTmp* hold = nullptr;
  // Ends whatever is still in hold, so a test that has already freed its buffer must set hold to
  // null or assign a new one.
  void TearDown() override {
    if (hold) DDM_SigPlace_TmpEnd(ctx, hold);
    CommitBoard::TearDown();
  }
  // The paint codes sent so far, with the status of each item painted.
  std::vector<std::pair<uint32_t, uint32_t>> PaintsSeen() {
    std::vector<std::pair<uint32_t, uint32_t>> out;
    for (const auto& p : NewPaints()) out.push_back({p.wParam, PaintedRec(p).fig.status});
    return out;
  }
  // A hold line on level 2 from (0, 2000) after a route on level 1, with the
  // active defined via 1; the picked segment's list.
  SelectObj* HoldAcrossLevels() {
    // The picked string is on level 2 and the route on level 1, so the active defined via is
    // needed where they meet.
    SelectObj* sel = Seg(Str({{0, 0}, {3000, 0}}, 2), 0);
    Line({0, 4000}, {0, 2000}, 1);
    TDV_SetActiveDefViaNo(DDM_Open_DefViaTable(ctx), 1);
    const FmtXY start{0, 2000}, far{0, 0};
    hold = DDM_Makeup_CreateHoryuuLine(ctx, view, sel, b, &start, &far, kNet, 8, 0, &error, &length, 0);
    return sel;
  }
  // Slot 0 of the first rats page is returned, which is the new line just while the net has no
  // other rats.
  SelectObj* RatsSel(FmtXY a, FmtXY z) {
    Rats r{};
    DDM_MakeFmtRats(ctx, 3, 2, a.x, a.y, z.x, z.y, 0, 0, &r);
    EXPECT_GT(DDM_RegistorRats(ctx, &r, kNet, "N", ""), 0);
    NetGrpData* grp = NetGrpFind(ctx, kNet);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeRats)) return Entry(DAM_GetPageNo(dam(), page), 0, 0);
    return nullptr;
  }
};

TEST_F(Hold, TheStartIsTheEndNearerTheClickAndATieIsTheSecond) {
  SelectObj* sel = Seg(Str({{0, 0}, {1000, 0}, {1000, 2000}}), 1);
  FmtXY start{}, end{};
  struct Case {
    FmtXY click;
    int result;
    FmtXY start, end;
  };
  // The segment runs from (1000, 0) to (1000, 2000). The first click is 1000 from both ends, a
  // tie; the second is 999 from the first end and 1001 from the second; the third is about 6403
  // and 5000 away.
  for (const Case& c : {Case{{1000, 1000}, 2, {1000, 2000}, {1000, 0}}, Case{{1000, 999}, 1, {1000, 0}, {1000, 2000}},
                        Case{{5000, 5000}, 2, {1000, 2000}, {1000, 0}}}) {
    EXPECT_EQ(DDM_Makeup_GetSpntEpnt(ctx, sel, c.click.x, c.click.y, &start, &end), c.result);
    EXPECT_EQ(std::make_pair(start.x, start.y), std::make_pair(c.start.x, c.start.y));
    EXPECT_EQ(std::make_pair(end.x, end.y), std::make_pair(c.end.x, c.end.y));
  }
  // No list, a list without entries and an entry whose page cannot be used each give 0 instead of
  // an end.
  EXPECT_EQ(DDM_Makeup_GetSpntEpnt(ctx, nullptr, 0, 0, &start, &end), 0);
  SelectObj* empty = DDM_SelectObjCreate(ctx);
  lists.push_back(empty);
  EXPECT_EQ(DDM_Makeup_GetSpntEpnt(ctx, empty, 0, 0, &start, &end), 0);
  EXPECT_EQ(DDM_Makeup_GetSpntEpnt(ctx, Entry(MakeDAMPageNo(0, 0), 0, 0), 0, 0, &start, &end), 0);
}

TEST_F(Hold, AHoldLineOnAStringIsOneLineItemPaintedOnce) {
  SelectObj* sel = Seg(Str({{0, 0}, {3000, 0}, {3000, 4000}}, 2, 2), 1);
  Line({3000, 4000}, {0, 4000}, 2, 2);
  MarkPaints();
  // The given start is used although the route ends elsewhere, at (3000, 4000), so the length is
  // 1000 and not 4000.
  const FmtXY start{3000, 1000}, far{3000, 0};
  hold = DDM_Makeup_CreateHoryuuLine(ctx, view, sel, b, &start, &far, kNet, 8, 0, &error, &length, 0);
  ASSERT_NE(hold, nullptr);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(length, 1000);
  ASSERT_EQ(hold->count, 1);
  const SigPlaceTmpItem& it = SigPlaceTmpItems(hold)[0];
  EXPECT_EQ(it.type, kPlaceItemLine);
  EXPECT_EQ(it.level, 2);
  EXPECT_EQ(it.number, 2);
  // The item carries -1 for both nets although kNet and 8 were passed in.
  EXPECT_EQ(it.net, -1);
  EXPECT_EQ(it.physNet, -1);
  EXPECT_EQ(it.sourceIndex, 0);
  EXPECT_EQ(it.flags, 0u);
  EXPECT_EQ((std::vector<int32_t>{it.u.line.x1, it.u.line.y1, it.u.line.x2, it.u.line.y2}),
            (std::vector<int32_t>{3000, 1000, 3000, 0}));
  ASSERT_EQ(NewPaints().size(), 1u);
  EXPECT_EQ(NewPaints()[0].wParam, kPageCodeSigString);
  // A hold line is painted but not reported, since nothing in the net has changed.
  EXPECT_TRUE(Reports().empty());
}

TEST_F(Hold, ARatsHoldLineIsARatsItemAndWithoutStartTheRouteEndIsTaken) {
  SelectObj* sel = RatsSel({0, 0}, {5000, 0});
  Line({0, 0}, {2000, 0});
  MarkPaints();
  const FmtXY far{5000, 0};
  hold = DDM_Makeup_CreateHoryuuLine(ctx, view, sel, b, nullptr, &far, kNet, 8, 0, &error, &length, 0);
  ASSERT_NE(hold, nullptr);
  // The rats line is on level 3 and the route on level 1, yet there is one item: a rats hold line
  // gets no via.
  ASSERT_EQ(hold->count, 1);
  const SigPlaceTmpItem& it = SigPlaceTmpItems(hold)[0];
  EXPECT_EQ(it.type, kPlaceItemRats);
  EXPECT_EQ(it.level, 3);
  EXPECT_EQ(it.number, 2);
  EXPECT_EQ(it.u.line.x1, 2000);
  EXPECT_EQ(length, 0);  // measured for strings only
  ASSERT_EQ(NewPaints().size(), 1u);
  EXPECT_EQ(NewPaints()[0].wParam, kPageCodeRats);
}

TEST_F(Hold, AHoldLineOfNoLengthOrWithoutASelectionIsNotMade) {
  SelectObj* sel = Seg(Str({{0, 0}, {3000, 0}}), 0);
  Line({0, 0}, {0, 3000});
  MarkPaints();
  // The route already ends at this point, so the hold line would have no length.
  const FmtXY far{0, 3000};
  EXPECT_EQ(DDM_Makeup_CreateHoryuuLine(ctx, view, sel, b, nullptr, &far, kNet, 8, 0, &error, &length, 0), nullptr);
  EXPECT_EQ(DDM_Makeup_CreateHoryuuLine(ctx, view, nullptr, b, nullptr, &far, kNet, 8, 0, &error, &length, 0),
            nullptr);
  EXPECT_TRUE(NewPaints().empty());
  // The null result alone tells that no line was made; the error stays 0.
  EXPECT_EQ(error, 0);
}

// The route's last via is of defined via 1: it is realised between the last
// line's level and the hold line's, announced with the second report form.
TEST_F(Hold, TheRoutesLastDefinedViaIsRealisedBetweenTheTwoLevels) {
  SelectObj* sel = Seg(Str({{0, 0}, {3000, 0}}, 3), 0);
  // The route's via is item 1 of b. It starts with a plain row, which the call replaces with one
  // connected on levels 1 and 3.
  const int32_t row = Plain();
  Line({0, 4000}, {0, 2000}, 1);
  ViaAt(row, {0, 2000});
  MarkPaints();
  Reports();
  const FmtXY start{0, 2000}, far{0, 0};
  hold = DDM_Makeup_CreateHoryuuLine(ctx, view, sel, b, &start, &far, kNet, 8, 0, &error, &length, 0);
  ASSERT_NE(hold, nullptr);
  EXPECT_EQ(error, 0);
  const auto r = Reports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 2, kNet, 1, 1, 3, 1}));
  EXPECT_TRUE(r[0].second);
  // The first extra value is the row the via had before, and the payload is the point where it
  // stands.
  EXPECT_EQ((std::vector<int32_t>(r[0].moreValues, r[0].moreValues + 5)), (std::vector<int32_t>{row, 0, 0, 0, 0}));
  EXPECT_EQ(r[0].payload, route_board::Bytes(start));
  const SigPlaceTmpItem& via = SigPlaceTmpItems(b)[1];
  EXPECT_NE(via.number, row);
  EXPECT_EQ(Word(via.number, 1), Connected(1));
  EXPECT_EQ(Word(via.number, 3), Connected(3));
  EXPECT_EQ(via.flags, 0u);
  // The hold line, then the via once more as a line-page item, erased.
  ASSERT_EQ(NewPaints().size(), 2u);
  EXPECT_EQ(NewPaints()[1].wParam, kPageCodeSigString);
  // The realised via stays in the route's buffer and is not added to the hold line's.
  EXPECT_EQ(hold->count, 1);
}

TEST_F(Hold, ViaErrorsKeepTheHoldLine) {
  SelectObj* sel = Seg(Str({{0, 0}, {3000, 0}}, 3), 0);
  const FmtXY start{0, 2000}, far{0, 0};
  {  // no pad of defined via 1 on level 3: -23
    // Clears the four pad entries of defined via 1 on level 3, so no row can be made that connects
    // there.
    for (int k = 0; k < 4; ++k) SetDefViaApt(1, 3, k, 0);
    Line({0, 4000}, {0, 2000}, 1);
    ViaAt(Plain(), {0, 2000});
    hold = DDM_Makeup_CreateHoryuuLine(ctx, view, sel, b, &start, &far, kNet, 8, 0, &error, &length, 0);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(error, kHoldViaNoNumber);
    DDM_SigPlace_TmpEnd(ctx, hold);
  }
  for (int32_t viaNo : {0, 20}) {  // no via number; a plain row without a pad on level 3: -41
    Via(20)->apt[1] = 100;
    // Item 1 is the via closing the route; changing its number in place tries both cases on the
    // same route.
    SigPlaceTmpItems(b)[1].number = viaNo;
    hold = DDM_Makeup_CreateHoryuuLine(ctx, view, sel, b, &start, &far, kNet, 8, 0, &error, &length, 0);
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(error, kHoldViaUnusable);
    EXPECT_EQ(hold->count, 1);
    DDM_SigPlace_TmpEnd(ctx, hold);
  }
  // The last buffer was ended in the loop, so TearDown must not end it again.
  hold = nullptr;
}

TEST_F(Hold, ALevelChangeAtTheHoldLinesStartAddsAViaToIt) {
  SelectObj* sel = HoldAcrossLevels();
  ASSERT_NE(hold, nullptr);
  ASSERT_EQ(hold->count, 2);
  const SigPlaceTmpItem& via = SigPlaceTmpItems(hold)[1];
  EXPECT_EQ(via.type, kPlaceItemVia);
  EXPECT_EQ(via.u.via.x, 0);
  EXPECT_EQ(via.u.via.y, 2000);
  DDM_SigPlace_TmpEnd(ctx, hold);

  // Without an active defined via there is no via: nothing is left to free.
  TDV_SetActiveDefViaNo(DDM_Open_DefViaTable(ctx), 0);
  MarkPaints();
  const FmtXY start{0, 2000}, far{0, 0};
  hold = DDM_Makeup_CreateHoryuuLine(ctx, view, sel, b, &start, &far, kNet, 8, 0, &error, &length, 0);
  EXPECT_EQ(hold, nullptr);
  EXPECT_EQ(error, kHoldViaUnusable);
  // The second paint removes the line from the view, as no buffer is left from which it could be
  // erased later.
  ASSERT_EQ(NewPaints().size(), 2u);  // painted, then taken off again
}

TEST_F(Hold, FreeingRepaintsEachItemAndSumsTheLines) {
  HoldAcrossLevels();
  ASSERT_NE(hold, nullptr);
  MarkPaints();
  int32_t sum = -1;
  EXPECT_NE(DDM_Makeup_FreeHoryuuLine(ctx, view, hold, 1, &sum), 0);
  // The call has freed the buffer, so TearDown must not see the pointer.
  hold = nullptr;
  // Only the line from (0, 2000) to (0, 0) counts towards the sum; the via adds nothing.
  EXPECT_EQ(sum, 2000);
  ASSERT_EQ(NewPaints().size(), 2u);
  EXPECT_EQ(NewPaints()[0].wParam, kPageCodeSigString);
  EXPECT_EQ(NewPaints()[1].wParam, kPageCodeSigVia);
  for (const auto& p : PaintsSeen()) EXPECT_TRUE(p.second & kPlaceItemErased);
  EXPECT_EQ(DDM_Makeup_FreeHoryuuLine(ctx, view, nullptr, 1, &sum), 1);
  // The sum is set to 0 even without a buffer, replacing the earlier 2000.
  EXPECT_EQ(sum, 0);
}

TEST_F(Hold, TheStatusBitsTouchOnlyLines) {
  Line({0, 0}, {1000, 0});
  ViaAt(Plain(), {1000, 0});
  EXPECT_EQ(DDM_SigLineWorkData_SetStatus(ctx, 1, 1, b), 1);
  EXPECT_EQ(SigPlaceTmpItems(b)[0].flags, kPlaceItemSelected | kPlaceItemHidden);
  EXPECT_EQ(SigPlaceTmpItems(b)[1].flags, 0u);
  // The first number governs the selected bit and the second the hidden bit; a 0 clears a bit set
  // before.
  DDM_SigLineWorkData_SetStatus(ctx, 0, 1, b);
  EXPECT_EQ(SigPlaceTmpItems(b)[0].flags, kPlaceItemHidden);
}

// The heap refusing at each of the hold line's allocations in turn (its block,
// its growth by the line, the via's): a refused hold line is no line at all,
// with nothing left taken from the heap or in the work list the view draws.
TEST_F(Hold, AHoldLineTheHeapRefusesLeavesNothingBehind) {
  // Counts the occupied work list entries, whose indices start at 1; freed ones read as null.
  auto liveSlots = [this] {
    int32_t n = 0;
    for (int32_t k = 1; k <= WRK_GetCount(ctx); ++k) n += WRK_GetData(ctx, k) != nullptr;
    return n;
  };
  struct Case {
    const char* name;
    bool rats;  // a rats line picked, else a string on another level than the route
  };
  for (const Case& c : {Case{"rats", true}, Case{"string across levels", false}}) {
    SCOPED_TRACE(c.name);
    SelectObj* sel = nullptr;
    FmtXY start{0, 2000}, far{0, 0};
    if (c.rats) {
      sel = RatsSel({0, 0}, {5000, 0});
      far = {5000, 0};
    } else {
      sel = Seg(Str({{0, 0}, {3000, 0}}, 2), 0);
      TDV_SetActiveDefViaNo(DDM_Open_DefViaTable(ctx), 1);
    }
    Line({0, 4000}, {0, 2000}, 1);
    bool made = false;
    // Each pass lets one more allocation through before the heap refuses, so every failing point
    // is reached in turn until a hold line is made. The limit of 20 ends the loop if that never
    // happens.
    for (long allowed = 0; allowed < 20 && !made; ++allowed) {
      SCOPED_TRACE(allowed);
      const long blocks = MemTestLiveBlocks();
      const int32_t slots = liveSlots();
      MemTestFailAfter(allowed);
      hold = DDM_Makeup_CreateHoryuuLine(ctx, view, sel, b, &start, &far, kNet, 8, 0, &error, &length, 0);
      // Lifts the refusal before anything else runs, so that the clean-up and the checks have a
      // working heap.
      MemTestFailAfter(-1);
      made = hold != nullptr;
      if (hold) DDM_SigPlace_TmpEnd(ctx, hold);
      hold = nullptr;
      // Holds for the successful pass as well, because its buffer has been ended by now.
      EXPECT_EQ(MemTestLiveBlocks(), blocks);
      EXPECT_EQ(liveSlots(), slots);
    }
    EXPECT_TRUE(made) << "a heap that gives enough makes the hold line";
    // A fresh buffer keeps the first case's route line out of the second case.
    DDM_SigPlace_TmpEnd(ctx, b);
    b = DDM_SigPlace_TmpStart(ctx);
  }
}

}  // namespace
