/*
 * Checks upkeep that runs over whole nets: dropping them, deleting or converting their routed
 * data, renumbering vias, marking repeated pin references, and keeping pins in step with the
 * references that name them. The tests note page numbers before a call and look them up
 * afterwards, since a deleted page then gives null where an old pointer would dangle. Places that
 * are emptied keep their position with a 0 in it, so list lengths and slot numbers stay valid
 * across these calls.
 */
#include "core/nets/net_maintenance.h"

#include <gtest/gtest.h>

#include "core/db/figures/line_list_internal.h"
#include "core/db/figures/figure_slots.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_maintenance_internal.h"
#include "core/nets/pin_lookup.h"
#include "tests/core/select/select_fixture.h"

namespace {

struct NetMaintenance : select_test::SelectDesign {
  std::vector<DAMPageNo> NetList() {
    PCBInfData* root = DDM_Open_PCBInfData(ctx);
    std::vector<DAMPageNo> out;
    // Empty positions are copied as 0 too, so the result has the full length of the list.
    for (int32_t i = 0; i < root->lists[kRootNetList].count; ++i) out.push_back(DDM_PCBInf_GetEntry(root, 1, i));
    return out;
  }
  // The data pages of the net's first group, by slot (0 for an empty slot).
  std::vector<DAMPageNo> Slots(int32_t net) {
    NetGrpData* grp = NetGrpFind(ctx, net);
    std::vector<DAMPageNo> out;
    for (int32_t i = 0; grp && i < grp->count; ++i) out.push_back(NetGrpPageAt(grp, i));
    return out;
  }
  uint32_t CodeOf(DAMPageNo no) {
    void* page = DAM_GetPage(dam(), no);
    // A missing page gives code 0, the same as an empty slot, which lets the tests compare both in
    // one list.
    return page ? DAM_GetPageCode(page) : 0;
  }
  PinRef* Ref(int32_t net, int32_t slot) {
    // Slot 0 must hold the pin reference page. That is so when the net's first data came from
    // AddPart or AddRef, but not when a via or string was added before.
    auto* page = DAM_GetPage(dam(), Slots(net)[0]);
    return static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, slot));
  }
  void AddRef(int32_t net, SymPlace* part, int32_t pin) {
    PinRef ref{};
    DDM_MakeFmtPinRef(&ref, ctx, No(part), pin, -1);
    // Called for its effect: it makes sure that the net has a group before the reference is
    // registered.
    Net(net);
    DDM_RegistorPinRef(ctx, &ref, net, Name(net).c_str(), "");
  }
  QNFigRec* Fig(SymPlace* part, int32_t i) {
    return reinterpret_cast<QNFigRec*>(PinRecAt(ctx, DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure), i));
  }
  SymPin* Pin(SymPlace* part, int32_t k) { return SymPinAt(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin), k); }

  // A net with a pin reference, a rats, a string and a via on pages of their own.
  void RoutedNet(int32_t net) {
    AddPart({{1, 0, 0, net, 1}});
    AddRats(net, 1, 1, {0, 0}, {1000, 0});
    AddString(net, 1, 1, {{0x111, 0, 0}, {0x112, 1000, 0}});
    AddVia(net, 1, 1000, 0);
  }
};

TEST_F(NetMaintenance, DroppingEveryNetKeepsTheListLengthWithEmptyPositions) {
  RoutedNet(5);
  RoutedNet(6);
  // The numbers have to be taken now, because the group that lists them is gone after the call.
  const std::vector<DAMPageNo> pages = Slots(5);
  const size_t nets = NetList().size();
  ASSERT_EQ(nets, 2u);
  EXPECT_EQ(DDM_NetGroupInitial(ctx), 1);
  EXPECT_EQ(NetList(), std::vector<DAMPageNo>(nets, 0));
  EXPECT_EQ(NetGrpFind(ctx, 5), nullptr);
  for (DAMPageNo no : pages) EXPECT_EQ(DAM_GetPage(dam(), no), nullptr);
  EXPECT_EQ(DDM_NetGroupInitial(ctx), 1);  // empty positions are passed over
}

TEST_F(NetMaintenance, DeletingRoutedDataKeepsPinReferencesGroupAndCount) {
  RoutedNet(5);
  RoutedNet(6);
  const std::vector<DAMPageNo> before = Slots(5);
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(DDM_SigDataDelete_Lgnet(ctx, 5), 1);
  const std::vector<DAMPageNo> after = Slots(5);
  ASSERT_EQ(after.size(), 4u);
  for (size_t i = 0; i < before.size(); ++i) {
    // A slot that did not change also enters this branch, so a routed page wrongly left in place
    // fails the code check below. The other slots must be 0 and their pages gone.
    if (CodeOf(before[i]) == kPageCodePinRef || after[i] == before[i]) {
      EXPECT_EQ(after[i], before[i]);
      EXPECT_EQ(CodeOf(after[i]), kPageCodePinRef);
    } else {
      EXPECT_EQ(after[i], 0u);
      EXPECT_EQ(DAM_GetPage(dam(), before[i]), nullptr);
    }
  }
  for (DAMPageNo no : Slots(6)) EXPECT_NE(DAM_GetPage(dam(), no), nullptr);  // other nets untouched
}

TEST_F(NetMaintenance, ConvertingANetTurnsStringsAndViasIntoFigureRecords) {
  RoutedNet(5);
  EXPECT_EQ(DDM_SigDataToFigDataDelete_Lgnet(ctx, 5), 1);
  std::vector<uint32_t> left;
  for (DAMPageNo no : Slots(5)) left.push_back(CodeOf(no));
  std::sort(left.begin(), left.end());
  // Sorting takes the slot order out of the comparison. The two zeros are the string and the via;
  // the rats stays here, whereas the plain delete empties its slot as well.
  EXPECT_EQ(left, (std::vector<uint32_t>{0, 0, kPageCodePinRef, kPageCodeRats}));
  int lines = 0, vias = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 0, 0); p; p = dam_NextPage(p, kKindFigLines, 0, 0))
    for (int32_t i = 0; i < p->cnt; ++i)
      lines += static_cast<QNFigRec*>(DAM_GetPageData(p))[i].kind == kFigKindLine;
  for (DataPH* p = dam_NextPage(nullptr, kKindFigVias, 0, 0); p; p = dam_NextPage(p, kKindFigVias, 0, 0))
    for (int32_t i = 0; i < p->cnt; ++i) vias += static_cast<QNFigRec*>(DAM_GetPageData(p))[i].kind == kFigKindVia;
  // The string has two points and so one segment, which becomes one line record.
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(vias, 1);
}

TEST_F(NetMaintenance, ViaNumbersWithoutDefinedViasChangeNothing) {
  SymPlace* part = AddPart({{3, 0, 0, 5, 1}});
  SigVia* via = AddVia(5, 2, 500, 0);
  const int32_t viaNo = via->viaNo;
  // The via keeps its number 2 and the pin its 3, as there are no defined vias to take a number
  // from.
  EXPECT_EQ(DDM_ViaNoUpdate_Lgnet(ctx, 5, 1, 1), 1);
  EXPECT_EQ(DDM_ViaNoUpdate_Lgnet(ctx, 0, 1, 1), 1);
  EXPECT_EQ(via->viaNo, viaNo);
  EXPECT_EQ(Fig(part, 0)->tableNo, 3);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(NetMaintenance, WithDefinedViasAViaOfNoDefinedViaKeepsItsNumberAndAMissingPinFails) {
  MakeDefVias(1, 1);
  SigVia* via = AddVia(5, 2, 500, 0);  // row 2 belongs to no defined via
  EXPECT_EQ(DDM_ViaNoUpdate_Lgnet(ctx, 5, 0, 1), 1);
  EXPECT_EQ(via->viaNo, 2);
  SymPlace* part = AddPart({{3, 0, 0, 5, 1}});
  // The pin reference of net 5 still names this pin, but its figure page is gone, so the update
  // returns 0. A net without a group has nothing to look up and returns 1.
  DAM_DeletePage(dam(), No(DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure)));
  EXPECT_EQ(DDM_ViaNoUpdate_Lgnet(ctx, 5, 1, 0), 0);
  EXPECT_EQ(DDM_ViaNoUpdate_Lgnet(ctx, 6, 1, 0), 1);  // no net of that number
}

TEST_F(NetMaintenance, OfRepeatedPinReferencesInAPageOnlyTheLastStays) {
  SymPlace* part = AddPart({{1, 0, 0, 5, 1}, {1, 10, 0, 0, 2}});
  // AddPart has already written the first reference to pin 0, so these two fill slots 1 and 2, and
  // pin 1 goes to slot 3.
  AddRef(5, part, 0);
  AddRef(5, part, 0);  // three references to pin 0
  AddRef(5, part, 1);
  AddRef(6, part, 0);  // another net: left alone
  EXPECT_EQ(DDM_PinRefDupDataPack(ctx), 1);
  std::vector<uint32_t> deleted;
  for (int32_t s = 0; s < 4; ++s) deleted.push_back(Ref(5, s)->status & kSigStsDeleted);
  // Slots 0 and 1 are only marked as deleted. The records are not moved, so slot 2 still holds the
  // reference that stays.
  EXPECT_EQ(deleted, (std::vector<uint32_t>{1, 1, 0, 0}));
  EXPECT_EQ(Ref(6, 0)->status & kSigStsDeleted, 0u);
}

TEST_F(NetMaintenance, PinLogicalNetsFollowThePinReferences) {
  SymPlace* part = AddPart({{1, 0, 0, 5, 1}, {1, 10, 0, 5, 2}, {1, 20, 0, 0, 3}});
  AddRef(7, part, 1);  // pin 1 also in a later net
  Fig(part, 2)->lgNet = 9;  // named by no reference
  Ref(5, 0)->status |= kSigStsDeleted;  // a deleted reference names nothing
  EXPECT_EQ(DDM_PinLgnetUpdate_PinRef(ctx), 1);
  // A pin ends at -1 unless a live reference names it, whatever it held before: pin 0 loses its
  // net through the deleted reference, and pin 2 loses the 9.
  EXPECT_EQ(Fig(part, 0)->lgNet, -1);
  // Nets 5 and 7 both name pin 1, and the later net in the list wins.
  EXPECT_EQ(Fig(part, 1)->lgNet, 7);
  EXPECT_EQ(Fig(part, 2)->lgNet, -1);
}

TEST_F(NetMaintenance, ReleasingPinsEmptiesTheirLinksAndLogicalNets) {
  SymPlace* part = AddPart({{1, 0, 0, 5, 1}, {1, 10, 0, 6, 2}});
  NetGrpData* grp = Net(5);
  const DAMPageNo g = No(grp), other = No(Net(6));
  Pin(part, 0)->netPages[0] = g;
  // A link to another net in the same pin must survive, so only entries equal to g are emptied.
  Pin(part, 0)->netPages[2] = other;
  Pin(part, 1)->netPages[1] = g;  // not referenced: kept while the pin page counts 0
  std::strcpy(Pin(part, 0)->pinName, "A1");
  std::strcpy(reinterpret_cast<char*>(Fig(part, 0)) + kPinRecName, "A1");
  std::strcpy(reinterpret_cast<char*>(Fig(part, 1)) + kPinRecName, "A1");  // a second pad by name
  // The second pad gets a different pin number, so only the shared name "A1" can tie it to the
  // released pin; its logical net is emptied as well.
  Fig(part, 1)->pinNo = 2;
  EXPECT_EQ(DDM_NetGrpUnlinkPins(ctx, grp, DAM_GetPage(dam(), Slots(5)[0])), 1);
  EXPECT_EQ(Pin(part, 0)->netPages[0], 0u);
  EXPECT_EQ(Pin(part, 0)->netPages[2], other);
  EXPECT_EQ(Pin(part, 1)->netPages[1], g);
  EXPECT_EQ(Fig(part, 0)->lgNet, -1);
  EXPECT_EQ(Fig(part, 1)->lgNet, -1);

  DAM_SetCount(dam(), DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin), 2);  // a counted page: every pin
  EXPECT_EQ(DDM_NetGrpUnlinkPins(ctx, grp, DAM_GetPage(dam(), Slots(5)[0])), 1);
  EXPECT_EQ(Pin(part, 1)->netPages[1], 0u);
}

TEST_F(NetMaintenance, StatusClearsPassOverDeletedRecords) {
  SymPlace* part = AddPart({{1, 0, 0, 0, 1}, {1, 10, 0, 0, 2}});
  // 0x30 holds two bits. Clearing 0x10 from the pins leaves 0x20, and clearing 0x20 from the vias
  // leaves 0x10, which shows that only the bits asked for go.
  Fig(part, 0)->status = 0x30;
  Fig(part, 1)->status = kFigDeleted | 0x30;
  SigVia* live = AddVia(5, 1, 0, 0);
  live->status = 0x30;
  SigVia* gone = AddVia(5, 1, 10, 0);
  gone->status = kSigStsDeleted | 0x30;
  EXPECT_EQ(DDM_QnPinStatusClear(ctx, 0x10), 1);
  EXPECT_EQ(DDM_SigViaStatusClear(ctx, 0x20), 1);
  EXPECT_EQ(Fig(part, 0)->status, 0x20u);
  EXPECT_EQ(Fig(part, 1)->status, kFigDeleted | 0x30);
  EXPECT_EQ(live->status, 0x10u);
  EXPECT_EQ(gone->status, kSigStsDeleted | 0x30);

  void* refs = nullptr;
  AddRef(5, part, 0);
  // The vias were added first and took slot 0, so the reference page is in slot 1 and the Ref
  // helper cannot be used here.
  refs = DAM_GetPage(dam(), Slots(5)[1]);
  auto* ref = static_cast<PinRef*>(SigFixedSlot(refs, kPinRefBytes, 0));
  ref->status = 0x300C0000 | 0x8;
  ref->netinFileIdx = 4;
  // The return value is the status left after clearing: the mask bits go and 0x8 stays.
  EXPECT_EQ(DDM_PinRefStatusClear(ctx, refs, 0, 0x300C0000), 0x8u);
  EXPECT_EQ(DDM_PinRefFileIdxClear(ctx, refs, 0), 1);
  EXPECT_EQ(ref->netinFileIdx, 0);
  // Slot 99 is beyond the page, and the call answers 0 instead of 1.
  EXPECT_EQ(DDM_PinRefFileIdxClear(ctx, refs, 99), 0);
}

TEST_F(NetMaintenance, TheEditBitFollowsOnlyLinesFromSignalData) {
  DDMLBlock<3> list;
  list.head.count = 3;
  for (int i = 0; i < 3; ++i) {
    list.recs[i].level = 1;
    DdmlSetLine(&list.recs[i], 1, -1, -1, FmtXY{0, 0}, FmtXY{1000 * (i + 1), 0});
  }
  ASSERT_EQ(DDM_RegistQNFigList(ctx, &list.head), 1);
  std::vector<QNFigRec*> recs;
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 0, 0); p; p = dam_NextPage(p, kKindFigLines, 0, 0))
    for (int32_t i = 0; i < p->cnt; ++i) recs.push_back(&static_cast<QNFigRec*>(DAM_GetPageData(p))[i]);
  ASSERT_EQ(recs.size(), 3u);
  // Here 0x100000 marks a line that comes from signal data and 0x2000 is the edit bit. Record 1
  // lacks the mark, so its edit bit must come through both calls unchanged.
  recs[0]->status = 0x100000 | 0x2000;
  recs[1]->status = 0x2000;
  recs[2]->status = kFigDeleted | 0x100000;
  EXPECT_EQ(PDL_ACT_EdtBit_SignalOnOff(1), 0);
  EXPECT_EQ(recs[2]->status, kFigDeleted | 0x100000 | 0x2000);  // deleted ones too
  // Switching off takes the edit bit from records 0 and 2 only. Both calls return 0 when they
  // succeed.
  EXPECT_EQ(PDL_ACT_EdtBit_SignalOnOff(0), 0);
  EXPECT_EQ(recs[0]->status, 0x100000u);
  EXPECT_EQ(recs[1]->status, 0x2000u);
  EXPECT_EQ(recs[2]->status, kFigDeleted | 0x100000);
}

}  // namespace
