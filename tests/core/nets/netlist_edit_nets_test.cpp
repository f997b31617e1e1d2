/*
 * Tests the netlist edits that tie pins to nets, untie them and remove whole nets with their
 * signal data. A pin is addressed as part name and pin name joined by a hyphen, and
 * DDM_EdtNetList_GetAsgPinAdr turns that into a part page and a pin index. Several pins of a part
 * may share one name, so AddPin ties each of them, while AddPin2 takes only the first. A tie is
 * kept on both sides, as a reference in the net and as a net page in the pin record, and both have
 * to change together.
 */
#include "core/nets/netlist_edit_nets.h"

#include <gtest/gtest.h>

#include "core/nets/netlist_edit_pins.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

using rats_test::Seg;
using select_test::Pt;
constexpr uint16_t F = kSigPointFirst, L = kSigPointLine;

struct NetlistEdit : rats_test::RatsDesign {
  // Handed to each add call, which leaves in it the number following the new net's.
  int32_t next = 1;
  void SetUp() override {
    RatsDesign::SetUp();
    // U1: two pins named P1 (indexes 0 and 2) and P2, no net yet.
    NamedPart("U1", {{0, 0, 0, 0, 0}, {0, 1000, 0, 0, 0}, {0, 2000, 0, 0, 0}});
    // PinOf returns the pin after the named one, so asking for P2 (index 1) gives the pin at index
    // 2.
    SymPin* third = PinOf("U1-P2");
    // Lower case and trailing blanks are chosen on purpose: the pin must still be found as "P1".
    std::strcpy(third->pinName, "p1  ");
  }
  SymPin* PinOf(const char* name) {
    DAMPageNo part{};
    // A start of 0 begins the search at the part's first pin.
    int32_t index = 0, start = 0;
    FmtXY pos{};
    if (!DDM_EdtNetList_GetAsgPinAdr(ctx, name, &part, &index, &pos, &start)) return nullptr;
    PinRef ref{};
    ref.partPage = part;
    ref.pinIndex = index + 1;  // the pin after it
    return DDM_GetSymPinRec(ctx, ref);
  }
};

TEST_F(NetlistEdit, FindsThePinsOfOneNameInTurn) {
  DAMPageNo part{};
  int32_t index = -1, start = 0;
  FmtXY pos{};
  ASSERT_EQ(DDM_EdtNetList_GetAsgPinAdr(ctx, "u1-P1", &part, &index, &pos, &start), 1);
  EXPECT_EQ(index, 0);
  // start is the cursor of the search: it now stands behind index 0, so the next call skips that
  // pin and finds index 2.
  EXPECT_EQ(start, 1);
  ASSERT_EQ(DDM_EdtNetList_GetAsgPinAdr(ctx, "U1-P1", &part, &index, &pos, &start), 1);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(pos.x, 2000);
  EXPECT_EQ(DDM_EdtNetList_GetAsgPinAdr(ctx, "U1-P1", &part, &index, &pos, &start), 0);
  // The failed search left the cursor beyond the last match, so it is reset; otherwise the next
  // check could fail for the wrong reason.
  start = 0;
  // A name without a pin part, or without a part name before the hyphen, finds nothing.
  EXPECT_EQ(DDM_EdtNetList_GetAsgPinAdr(ctx, "U1", &part, &index, &pos, &start), 0);
  EXPECT_EQ(DDM_EdtNetList_GetAsgPinAdr(ctx, "-P1", &part, &index, &pos, &start), 0);
}

TEST_F(NetlistEdit, AddPinTiesEveryPinOfTheNameAndLaysRatsOnlyWithLevelAndLine) {
  // Level 0: the pins are tied, no rats.
  ASSERT_EQ(DDM_EdtNetList_AddNet(ctx, view, "VCC", "U1-P1", 0, 2, &next), 1);
  // Found by name without regard to case; the number is 1 or more for a net that exists.
  const int32_t vcc = DDM_EdtNetList_GetNetGrp(ctx, "vcc");
  ASSERT_GE(vcc, 1);
  EXPECT_EQ(next, vcc + 1);
  // One name gave two references, for the pins at indexes 0 and 2.
  ASSERT_EQ(Refs(vcc).size(), 2u);
  EXPECT_EQ(Refs(vcc)[1]->pinIndex, 2);
  EXPECT_TRUE(RatsOf(vcc).empty());
  PinRef ref = *Refs(vcc)[0];
  // The other side of the tie: the pin record's first net page is the net's own page.
  EXPECT_EQ(DDM_GetSymPinRec(ctx, ref)->netPages[0], No(Net(vcc)));
  EXPECT_TRUE(DDM_EdtNetList_SearchPinExt(ctx, "U1-P1"));
  EXPECT_FALSE(DDM_EdtNetList_SearchPinExt(ctx, "U1-P2"));
  // Level and line: the new pin's rats runs to the nearest other pin.
  ASSERT_EQ(DDM_EdtNetList_AddPin(ctx, view, "VCC", "U1-P2", 3, 2, &next), 1);
  // P2 at x = 1000 is equally far from the pins at 0 and 2000; the tie goes to the first
  // reference.
  EXPECT_EQ(RatsOf(vcc), (std::vector<Seg>{{1000, 0, 0, 0}}));
  EXPECT_NE(AllRats(vcc)[0]->elementNo, 0);
  EXPECT_EQ(DDM_EdtNetList_AddPin(ctx, view, "VCC", "U1-P9", 3, 2, &next), 0);
}

TEST_F(NetlistEdit, TheFirstPinOfANetAndAddPin2WithoutLineMakeNoRats) {
  // Level and line are given, but the net has no other pin to run a rats to.
  ASSERT_EQ(DDM_EdtNetList_AddPin(ctx, view, "GND", "U1-P2", 3, 2, &next), 1);
  const int32_t gnd = DDM_EdtNetList_GetNetGrp(ctx, "GND");
  EXPECT_TRUE(RatsOf(gnd).empty());
  ASSERT_EQ(DDM_EdtNetList_AddPin2(ctx, view, "GND", "U1-P1", 500, 500, 3, 0, &next), 1);
  EXPECT_TRUE(RatsOf(gnd).empty());
  EXPECT_EQ(Refs(gnd).size(), 2u);  // only the first pin of the name
  // Here the rats goes from the pin at (0, 0) to the point passed in, so it is laid although the
  // net has no other pin.
  ASSERT_EQ(DDM_EdtNetList_AddPin2(ctx, view, "GND2", "U1-P1", 500, 500, 3, 2, &next), 1);
  EXPECT_EQ(RatsOf(DDM_EdtNetList_GetNetGrp(ctx, "GND2")), (std::vector<Seg>{{0, 0, 500, 500}}));
}

TEST_F(NetlistEdit, DelNetUntiesThePinsAndDeletesTheNet) {
  // Deleting a net that does not exist counts as done.
  EXPECT_EQ(DDM_EdtNetList_DelNet(ctx, view, "NONE"), 1);
  ASSERT_EQ(DDM_EdtNetList_AddPin(ctx, view, "VCC", "U1-P1", 3, 2, &next), 1);
  const int32_t vcc = DDM_EdtNetList_GetNetGrp(ctx, "VCC");
  AddString(vcc, 1, 1, {{F, 0, 0}, {L, 1000, 0}});
  // Taken before the deletion, to show that the net's place in the list is kept and later net
  // numbers do not shift.
  const int32_t nets = NetListCount(ctx);
  // A copy, because the pin has to be looked up after the net and its references are gone.
  PinRef ref = *Refs(vcc)[0];
  ASSERT_EQ(DDM_EdtNetList_DelNet(ctx, view, "VCC"), 1);
  EXPECT_EQ(DDM_EdtNetList_GetNetGrp(ctx, "VCC"), -1);
  EXPECT_EQ(NetListCount(ctx), nets);  // the list keeps its length
  EXPECT_EQ(DDM_GetSymPinRec(ctx, ref)->netPages[0], 0u);
}

TEST_F(NetlistEdit, CountQVLineSeesALiveStringBehindADeletedOne) {
  AddString(5, 1, 1, {{F, 0, 0}, {L, 1000, 0}});
  EXPECT_EQ(DDM_EdtNetList_CountQVLine(ctx, "n5"), 1);
  // The string is only flagged and keeps its row, so the next one comes behind a deleted record
  // that the count must pass over.
  StringOf(5)->status |= kSigStsDeleted;
  EXPECT_EQ(DDM_EdtNetList_CountQVLine(ctx, "N5"), 0);
  AddString(5, 1, 1, {{F, 0, 0}, {L, 0, 1000}});
  EXPECT_EQ(DDM_EdtNetList_CountQVLine(ctx, "N5"), 1);
  // Deleting the signal data takes the tapers out too.
  AddTaper(5, StringOf(5, 0), 0, kTaperStsAtFirst);
  AddRats(5, 3, 1, {0, 0}, {5, 5});
  DDM_EdtNetList_DeleteQVData(ctx, 5, 1, 1, 1);
  EXPECT_EQ(DDM_EdtNetList_CountQVLine(ctx, "N5"), 0);
  EXPECT_TRUE(RatsOf(5).empty());
  // The point can still be read after the deletion, and its taper flag has to be off.
  EXPECT_EQ(DDM_SigTaper_CheckStatus(ctx, SigStringPoint(StringOf(5, 0), 0), kTaperStsAtFirst), 0u);
}

}  // namespace
