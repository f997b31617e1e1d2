/*
 * Tests marking, clearing and picking by logical net. DDM_LogicalNetDisp_SetSelect puts a display
 * mark on a net's string points, rats, vias, pin figures and fills and gives back the box around
 * them; with 0 as its third argument, or through DDM_LogicalNetBitClear, the marks are removed.
 * DDM_LogicalNetDisp_Catch goes the other way, from a position to a net number. The fixture adds
 * the data of each net, and the checks read the marks from the stored records.
 */
#include "core/nets/logical_net_display.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/db/planes/plane_record.h"
#include "core/nets/sig_pages.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

// Via row 1 with a round pad of 600 on level 1.
struct LogicalNetDisplay : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    DisplaySlots({1});
  }
  // A square fill of side 1000 at (x, 0) on level 1 carrying net 'net'.
  DataPH* Fill(int32_t net, int32_t x) {
    using plane_test::Pt;
    const std::vector<Pt> square{{kPzbPoint, x, 0}, {kPzbStartPoint, x, 0}, {kPzbPoint, x + 1000, 0},
                                 {kPzbPoint, x + 1000, 1000}, {kPzbPoint, x, 1000}};
    DataPH* h = plane_test::BuildPlanePage({{kPzbOutlineHead, 0, 0, square}}, 1, 1, net);
    void* page = DAM_GetPageData(h);
    // The box test depends on this area: a fill at x = 20000 has to push the right side to 21000.
    DAM_SetArea(dam(), page, x, 0, x + 1000, 1000, nullptr);
    DDM_AddPageToLevelPage(ctx, page, 1);
    return h;
  }
  uint32_t Status(const DataPH* h) { return DAM_GetStatus(dam(), DAM_GetPageData(h)); }
  QNFigRec* PinFig(SymPlace* part, int i) {
    return reinterpret_cast<QNFigRec*>(PinRecAt(ctx, DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure), i));
  }
  // Names the part and links its first pin to its net, as placed parts are.
  void PinOf(SymPlace* part, int32_t net) {
    std::strcpy(part->assignName, "U1");
    SymPinAt(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin), 0)->netPages[0] = No(Net(net));
  }
  int32_t Pick(int32_t x, int32_t y, int lockFlag) { return DDM_LogicalNetDisp_Catch(ctx, x, y, 10, 10, lockFlag); }
};

TEST_F(LogicalNetDisplay, NamesFindTheirNetAndUnknownNamesGiveZero) {
  Net(7);
  EXPECT_EQ(DDM_LogicalNetDisp_GetNetNo(ctx, "N7"), 7);
  // Neither case nor trailing blanks keep a name from matching.
  EXPECT_EQ(DDM_LogicalNetDisp_GetNetNo(ctx, "n7  "), 7);
  EXPECT_EQ(DDM_LogicalNetDisp_GetNetNo(ctx, "N8"), 0);
}

TEST_F(LogicalNetDisplay, ANetWithoutDataGivesTheEmptyBox) {
  Net(3);
  LtrbRect box{};
  DDM_LogicalNetDisp_SetSelect(ctx, 3, 1, &box);
  // The empty box is inside out, with y growing upwards: left and bottom hold the largest value,
  // right and top the smallest. Whatever extent is added first therefore replaces all four sides.
  EXPECT_EQ(box.left, INT32_MAX);
  EXPECT_EQ(box.top, INT32_MIN);
  EXPECT_EQ(box.right, INT32_MIN);
  EXPECT_EQ(box.bottom, INT32_MAX);
}

TEST_F(LogicalNetDisplay, SettingMarksOnlyTheNetsLiveDataAndBoxesIt) {
  AddString(12, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 5000, -200}});
  AddRats(12, 1, 1, {-100, 50}, {300, 9000});
  SigVia* live = AddVia(12, 1, 2000, 2000);
  SigVia* gone = AddVia(12, 1, 4000, 4000);
  // The deleted via already carries a bit, so the check below shows that its status is left
  // exactly as it was, neither marked nor cleaned.
  gone->status = kSigStsDeleted | 0x4;
  SigVia* other = AddVia(13, 1, 2000, 2000);
  DataPH* fill12 = Fill(12, 20000);
  DataPH* fill13 = Fill(13, 30000);
  SymPlace* part = AddPart({{1, -3000, 0, 12, 0}, {1, 0, 0, 13, 0}});

  LtrbRect box{};
  DDM_LogicalNetDisp_SetSelect(ctx, 12, 1, &box);
  // The vias are looked up again by net and position, so the checks do not rest on pointers taken
  // before more records were added.
  live = static_cast<SigVia*>(Record(Sel(12, kPageCodeSigVia, 0)));
  gone = static_cast<SigVia*>(Record(Sel(12, kPageCodeSigVia, 1)));
  other = static_cast<SigVia*>(Record(Sel(13, kPageCodeSigVia, 0)));
  EXPECT_EQ(live->status, kLgDispViaBits);
  EXPECT_EQ(gone->status, kSigStsDeleted | 0x4);
  EXPECT_EQ(other->status, 0u);
  EXPECT_EQ(SigStringPoint(StringOf(12), 1)->marks & kLgDispPointBit, kLgDispPointBit);
  EXPECT_EQ(static_cast<Rats*>(Record(Sel(12, kPageCodeRats, 0)))->status, kLgDispSigBit);
  EXPECT_EQ(Status(fill12), kLgDispFillBit);
  EXPECT_EQ(Status(fill13), 0u);
  EXPECT_EQ(PinFig(part, 0)->status, kLgDispPinBit);
  EXPECT_EQ(PinFig(part, 1)->status, 0u);
  // The pin's pad reaches 300 to the left; the fill's area 21000 to the right.
  EXPECT_EQ(box.left, -3300);
  EXPECT_EQ(box.right, 21000);
  // The top comes from the upper end of the rats at y = 9000. The bottom comes from the pin at y =
  // 0, whose pad of 600 reaches down to -300 and so passes the string's lowest point at -200.
  EXPECT_EQ(box.top, 9000);
  EXPECT_EQ(box.bottom, -300);
}

TEST_F(LogicalNetDisplay, ClearingWithAnyNumberClearsEveryNetFillAndPin) {
  AddString(5, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}});
  AddVia(6, 1, 1000, 1000);
  DataPH* fill = Fill(7, 20000);
  SymPlace* part = AddPart({{1, 0, 0, 8, 0}});
  for (int32_t net : {5, 6, 7, 8}) DDM_LogicalNetDisp_SetSelect(ctx, net, 1, nullptr);
  // True while at least one of the four records still has its mark, so a false result means that
  // all four are clear.
  const auto marked = [&] {
    return (SigStringPoint(StringOf(5), 0)->marks & kLgDispPointBit) != 0 ||
           (static_cast<SigVia*>(Record(Sel(6, kPageCodeSigVia, 0)))->status & kLgDispViaBits) != 0 ||
           (Status(fill) & kLgDispFillBit) != 0 || (PinFig(part, 0)->status & kLgDispPinBit) != 0;
  };
  ASSERT_TRUE(marked());
  // No data belongs to net 99: when clearing, the number does not limit what is cleared.
  DDM_LogicalNetDisp_SetSelect(ctx, 99, 0, nullptr);
  EXPECT_FALSE(marked());

  // The marks are set once more so that the call without a net number has something to remove.
  for (int32_t net : {5, 6, 7, 8}) DDM_LogicalNetDisp_SetSelect(ctx, net, 1, nullptr);
  DDM_LogicalNetBitClear(ctx);
  EXPECT_FALSE(marked());
}

TEST_F(LogicalNetDisplay, ABrokenTaperLinkLeavesTheRestOfThePage) {
  AddString(5, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}, {kSigPointLine, 20, 0}});
  void* tapers = DDM_SigTaperPageCreate(ctx);
  SigStringPoint(StringOf(5), 1)->taperPage = No(tapers);  // a page without tapers
  DDM_LogicalNetDisp_SetSelect(ctx, 5, 1, nullptr);
  // The point with the broken link still gets its own mark; the walk ends there, so the point
  // after it stays at 0.
  EXPECT_EQ(SigStringPoint(StringOf(5), 1)->marks, kLgDispPointBit);
  EXPECT_EQ(SigStringPoint(StringOf(5), 2)->marks, 0);
}

TEST_F(LogicalNetDisplay, PicksFollowTheCatchOrderAndTheLockFlag) {
  EXPECT_EQ(Pick(0, 0, 0), kLgCatchNothing);

  Fill(9, 20000);
  Lock(9);
  // With the flag set, a hit on a locked net's data gives kLgCatchNoNet, which differs from the
  // kLgCatchNothing of an empty spot. Without the flag the lock is ignored.
  EXPECT_EQ(Pick(20000, 500, 1), kLgCatchNoNet);
  EXPECT_EQ(Pick(20000, 500, 0), 9);

  // A pin of locked net 4 over the fill: with the flag the fill answers.
  PinOf(AddPart({{1, 20000, 700, 4, 0}}), 4);
  Lock(4);
  EXPECT_EQ(Pick(20000, 700, 0), 4);
  // Net 9 must be unlocked here: with both nets locked the flag would shut out the fill as well as
  // the pin, and there would be no net left to answer.
  Net(9)->status &= ~kNetGrpLocked;
  EXPECT_EQ(Pick(20000, 700, 1), 9);

  AddVia(6, 1, 5000, 5000);
  EXPECT_EQ(Pick(5000, 5000, 1), 6);
  AddRats(2, 1, 1, {-1000, -1000}, {1000, -1000});
  // The position lies halfway along the rats, 1000 from either end, so the line itself is hit and
  // not an end point.
  EXPECT_EQ(Pick(0, -1000, 0), 2);
}

}  // namespace
