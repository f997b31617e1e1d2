/*
 * Checks how an incoming net list is compared with the design's net groups and how the differences
 * are applied. Compare takes one new net at a time, marks the group it matched and leaves pin and
 * net changes in param.change and renumberings in param.rename. The later calls work from those
 * lists and marks, so the tests compare first and then run the rename, the search for unmatched
 * nets or the delete and add phases. The last test pins down the byte layout of a rename entry.
 */
#include "core/nets/netlist_update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/net_sts_clear.h"
#include "tests/core/nets/rats_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using ChangeList = std::vector<std::pair<int32_t, std::string>>;

// One buffer holds the net header with its pins directly behind it. The vector zero-fills it, so
// netName stays terminated after strncpy, while an assign or pin name as wide as its field has no
// terminator.
struct NewNet {
  std::vector<char> bytes;
  NewNet(const char* name, int32_t no, std::initializer_list<std::pair<const char*, const char*>> pins)
      : bytes(sizeof(NetListNewNet) + sizeof(NetListNewPin) * pins.size()) {
    auto* n = reinterpret_cast<NetListNewNet*>(bytes.data());
    std::strncpy(n->netName, name, sizeof n->netName - 1);
    n->netNo = no;
    n->pinCount = int32_t(pins.size());
    int k = 0;
    for (auto [assign, pin] : pins) {
      std::memcpy(NewNetPins(n)[k].assignName, assign, std::min(std::strlen(assign), kNewPinAssignBytes));
      std::memcpy(NewNetPins(n)[k].pinName, pin, std::min(std::strlen(pin), kNewPinNameBytes));
      ++k;
    }
  }
  NetListNewNet* get() { return reinterpret_cast<NetListNewNet*>(bytes.data()); }
};

// Both lists start null and belong to the fixture: comparisons add to them across calls, and
// TearDown frees them before the design itself goes.
struct NetlistUpdate : rats_test::RatsDesign {
  NetListUpdParam param{};
  void TearDown() override {
    MemFree(nullptr, param.change, "test");
    MemFree(nullptr, param.rename, "test");
    RatsDesign::TearDown();
  }
  // Gives an existing pin a reference in a further net: pins 0 and 1 of U are placed on net 1 and
  // then referred to by net 2 as well.
  void Ref(int32_t net, const SymPlace* part, int32_t pin) {
    PinRef ref{};
    DDM_MakeFmtPinRef(&ref, ctx, No(part), pin, -1);
    Net(net);
    DDM_RegistorPinRef(ctx, &ref, net, Name(net).c_str(), "");
  }
  int Compare(NewNet& n) { return DDM_NetListUpdate_NetCompare(ctx, &param, n.get()); }
  // Keeps the order of the entries, so a comparison with the result checks that too; a list not
  // yet created counts as empty.
  std::vector<std::pair<int32_t, std::string>> Changes() {
    std::vector<std::pair<int32_t, std::string>> out;
    for (int32_t i = 0; param.change && i < param.change->count; ++i)
      out.push_back({ChangeEntries(param.change)[i].kind, ChangeEntries(param.change)[i].assPinName});
    return out;
  }
};


TEST_F(NetlistUpdate, TheSameNetUnderItsNumberChangesNothingAndUnderAnotherIsRenamed) {
  SymPlace* u1 = NamedPart("U1", {{0, 0, 0, 7, 0}, {0, 100, 0, 7, 0}});
  NewNet same("N7", 7, {{"U1", "P2"}, {"U1", "P1"}});
  EXPECT_EQ(Compare(same), 0);
  EXPECT_EQ(param.change, nullptr);
  EXPECT_EQ(param.rename, nullptr);
  EXPECT_TRUE(Net(7)->status & kNetGrpMatched);
  // The first comparison left net 7 marked as matched; the mark is cleared before the same pins
  // are offered again under another number.
  DDM_NetStsClear(ctx, kNetGrpMatched);
  NewNet renamed("SIG9", 9, {{"U1", "P1"}, {"U1", "P2"}});
  EXPECT_EQ(Compare(renamed), 0);
  ASSERT_NE(param.rename, nullptr);
  ASSERT_EQ(param.rename->count, 1);
  const NetListRenameEntry& e = RenameEntries(param.rename)[0];
  EXPECT_EQ(e.oldNo, 7);
  EXPECT_STREQ(e.oldName, "N7");
  EXPECT_EQ(e.newNo, 9);
  EXPECT_STREQ(e.newName, "SIG9");
  ASSERT_EQ(DDM_NetListUpdate_NameChange(ctx, &param), 1);
  const NetGrpData* grp = DDM_GetNetGrpData(ctx, 9);
  ASSERT_NE(grp, nullptr);
  EXPECT_STREQ(grp->netName, "SIG9");
  EXPECT_STREQ(grp->secondName, "SIG9");
  EXPECT_EQ(DDM_GetNetGrpData(ctx, 7), nullptr);
  // The new number has to reach the pin figures as well as the net group; record 1 is the figure
  // of P2.
  void* figs = DDM_SymGetPageByCode(ctx, u1, kPageCodePinFigure);
  EXPECT_EQ(reinterpret_cast<QNFigRec*>(PinRecAt(ctx, figs, 1))->lgNet, 9);
}

TEST_F(NetlistUpdate, TheNetWithTheNearerRecordTotalIsChosenAtEqualCounts) {
  // X, Y shared by A (net 1: X, Y, W) and B (net 2: X, Y and three more).
  SymPlace* u = NamedPart("U", {{0, 0, 0, 1, 0}, {0, 100, 0, 1, 0}, {0, 200, 0, 1, 0}, {0, 300, 0, 2, 0},
                                {0, 400, 0, 2, 0}, {0, 500, 0, 2, 0}, {0, 600, 0, 0, 0}});
  Ref(2, u, 0);
  Ref(2, u, 1);
  // P1 and P2 are in both nets, so the shared count ties at two. Net 1 has 3 pins, as many as the
  // new net, and net 2 has 5 with the references added above: a difference of 0 beats one of 2.
  NewNet n("NEW", 1, {{"U", "P1"}, {"U", "P2"}, {"U", "P7"}});
  EXPECT_EQ(Compare(n), 0);
  EXPECT_TRUE(Net(1)->status & kNetGrpMatched);
  EXPECT_FALSE(Net(2)->status & kNetGrpMatched);
  // P7 is in the new net alone and P3 in net 1 alone. The addition is listed ahead of the
  // deletion, and its entry carries the new net's name.
  EXPECT_EQ(Changes(), (ChangeList{{kNetChgAddPin, "U-P7"}, {kNetChgDelPin, "U-P3"}}));
  EXPECT_STREQ(ChangeEntries(param.change)[0].netName, "NEW");
  // Net 2 is matched by no new net.
  ASSERT_EQ(DDM_NetListUpdate_DelNetCheck(ctx, &param), 1);
  EXPECT_EQ(Changes().back(), (std::pair<int32_t, std::string>{kNetChgDelNet, ""}));
  EXPECT_STREQ(ChangeEntries(param.change)[2].netName, "N2");
}

TEST_F(NetlistUpdate, ANetSharingNoPinIsAddedPinByPinInKeyOrder) {
  NamedPart("U1", {{0, 0, 0, 7, 0}});
  NewNet n("FRESH", 3, {{"U10", "2"}, {"U1", "B"}, {"U10", "1"}, {"U1  ", "A"}});
  // The result is 1 for a net entered as new and 0 for one matched to an existing group. A new net
  // gets a header entry without a pin name, then one entry of the same kind for each pin.
  EXPECT_EQ(Compare(n), 1);
  // "U1" padded with blanks sorts before "U10".
  EXPECT_EQ(Changes(), (ChangeList{{kNetChgAddNet, ""},
                                {kNetChgAddNet, "U1-A"},
                                {kNetChgAddNet, "U1-B"},
                                {kNetChgAddNet, "U10-1"},
                                {kNetChgAddNet, "U10-2"}}));
  const NetListChangeEntry& e = ChangeEntries(param.change)[1];
  EXPECT_EQ(e.number, 2);
  EXPECT_EQ(e.done, 0);
  // The 144-byte entry as written.
  std::vector<unsigned char> expect(144, 0);
  // The number is stored low byte first at offset 0, the net name at 4 and the pin name at 36. All
  // bytes not set here must be zero, so the tails of the text fields count too.
  expect[0] = 2;
  std::memcpy(&expect[4], "FRESH", 5);
  std::memcpy(&expect[36], "U1-A", 4);
  expect[136] = 2;
  EXPECT_EQ(std::vector<unsigned char>(reinterpret_cast<const unsigned char*>(&e),
                                       reinterpret_cast<const unsigned char*>(&e) + 144),
            expect);
}

TEST_F(NetlistUpdate, TheDeletePhaseAsksTwiceAndCancelChangesNothing) {
  NamedPart("U1", {{0, 0, 0, 7, 0}, {0, 100, 0, 7, 0}});
  NewNet n("N7", 7, {{"U1", "P1"}});
  ASSERT_EQ(Compare(n), 0);
  ASSERT_EQ(Changes(), (ChangeList{{kNetChgDelPin, "U1-P2"}}));
  param.clearRoutes = 1;
  // Round 0 cancels the first question, round 1 accepts it and cancels the second. Both rounds use
  // the same change list, which a cancelled run has to leave as it was.
  for (int cancelAt : {0, 1}) {
    MsgBoxScript::Clear();
    MsgBoxScript::Expect("ピンが削除された", cancelAt == 0 ? plat::IDCANCEL : plat::IDOK);
    if (cancelAt == 1) MsgBoxScript::Expect("処理を開始します", plat::IDCANCEL);
    EXPECT_EQ(DDM_NetListUpdate_DataUpdate(ctx, view, view, &param, 1), 0);
    EXPECT_EQ(MsgBoxScript::Shown().size(), size_t(cancelAt + 1));
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ネットリスト編集");
  }
  EXPECT_EQ(ChangeEntries(param.change)[0].done, 0);
  EXPECT_FALSE(Refs(7)[1]->status & kSigStsDeleted);
}

TEST_F(NetlistUpdate, TheAddPhaseAppliesPinChangesAndLeavesAHeaderUndone) {
  NamedPart("U1", {{0, 0, 0, 7, 0}, {0, 100, 0, 7, 0}, {0, 200, 0, 0, 0}});
  NewNet n("N7", 7, {{"U1", "P1"}, {"U1", "P3"}});
  ASSERT_EQ(Compare(n), 0);
  NewNet fresh("NEW", 8, {{"U1", "P9"}});
  // The list now holds four entries: add U1-P3, delete U1-P2, the header of NEW and its pin P9.
  ASSERT_EQ(Compare(fresh), 1);
  ChangeEntries(param.change)[3].assPinName[0] = 0;  // the pin entry of NEW without its name
  ASSERT_EQ(DDM_NetListUpdate_DataUpdate(ctx, view, view, &param, 0), 1);
  EXPECT_EQ(ChangeEntries(param.change)[0].done, 1);  // U1-P3 added
  EXPECT_EQ(ChangeEntries(param.change)[1].done, 1);  // U1-P2 deleted
  EXPECT_EQ(ChangeEntries(param.change)[2].done, 0);
  EXPECT_EQ(ChangeEntries(param.change)[3].done, 0);
  // A deleted reference keeps its place in the list and is only flagged; the added one goes to the
  // end, with the zero-based index 2 for P3.
  EXPECT_TRUE(Refs(7)[1]->status & kSigStsDeleted);
  EXPECT_EQ(Refs(7).back()->pinIndex, 2);
}

TEST(NetlistUpdateRecords, TheRenameEntryIsSeventyTwoBytesInFieldOrder) {
  NetListRenameEntry e{};
  e.oldNo = 7;
  std::strcpy(e.oldName, "A");
  // Two different bytes show the byte order: 0x0109 is stored as 9 at offset 36 and 1 at 37. The
  // offsets follow from 4 + 32 + 4 + 32 = 72.
  e.newNo = 0x0109;
  std::strcpy(e.newName, "B");
  std::vector<unsigned char> expect(72, 0);
  expect[0] = 7;
  expect[4] = 'A';
  expect[36] = 9;
  expect[37] = 1;
  expect[40] = 'B';
  const auto* b = reinterpret_cast<const unsigned char*>(&e);
  EXPECT_EQ(std::vector<unsigned char>(b, b + 72), expect);
}

}  // namespace
