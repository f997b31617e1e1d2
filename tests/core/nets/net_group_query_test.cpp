/*
 * Builds small designs with the select fixture and checks the queries that read net groups and
 * selected signal entries, as well as the drawing and rats display calls that work on the same
 * records. Lookups go from a net number to a group, while the listing and stepping queries take a
 * SelCondition that filters and, when stepping, also holds the position. Entries made by Sel are
 * passed back to ask for pins, points and nets. Drawing is judged by the paints that the port
 * recorded, and rats display by the status bits left on pins and rats, which in turn decide the
 * box.
 */
#include "core/nets/net_group_query.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "core/db/parts/part_records.h"
#include "core/nets/net_group_display.h"
#include "core/nets/pin_names.h"
#include "core/nets/rats_display.h"
#include "core/nets/sel_data_fields.h"
#include "core/nets/sig_taper.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::PinPlan;
using select_test::Pt;

struct NetQueries : select_test::SelectDesign {
  // A second net group of an existing number, at the end of the list.
  NetGrpData* Duplicate(int32_t net, const char* name) {
    NetGrpData* g = DDM_NetGrpCreate(ctx, net, name, "", 4);
    EXPECT_GT(DDM_PCBInf_AddNetPage(ctx, g), 0);
    // The group is fetched again by its page number once it is in the list, so callers get the
    // pointer the store holds after the add.
    return static_cast<NetGrpData*>(DAM_GetPage(dam(), No(g)));
  }
  // The position lives in cond, so the same condition must be passed on each call until null comes
  // back. Each object belongs to the caller and is freed once its net number is read.
  std::vector<int32_t> Walk(SelCondition* cond) {
    std::vector<int32_t> nets;
    while (SelectObj* one = DDM_GetNextNetGrpData(ctx, cond)) {
      nets.push_back(DDM_GetSelectObjLGNetno(ctx, one));
      DDM_SelectObjFree(ctx, one);
      // A cursor that stopped advancing would loop for ever; the cap ends the walk at 11 nets, and
      // the comparison in the test then fails.
      if (nets.size() > 10) break;
    }
    return nets;
  }
};

TEST_F(NetQueries, LookupsByNumberTakeTheFirstInListOrder) {
  NetGrpData* first = Net(5);
  first->colour = 9;
  first->routeLineNo = 3;
  Duplicate(5, "LATER");
  EXPECT_EQ(DDM_GetNetGrpData(ctx, 5), first);
  EXPECT_EQ(DDM_GetNetGrpPageNo(ctx, 5), No(first));
  EXPECT_EQ(DDM_IsNetGrpDataExist(ctx, 5), 1);
  int32_t route = -7;
  EXPECT_STREQ(DDM_GetNetName_lgnet(ctx, 5, &route), "N5");
  EXPECT_EQ(route, 3);
  EXPECT_EQ(DDM_GetNetColor_lgnet(ctx, 5), 9);
  EXPECT_EQ(DDM_GetNetLock_lgnet(ctx, 5), 0);
  Lock(5);
  EXPECT_EQ(DDM_GetNetLock_lgnet(ctx, 5), 1);

  // The value -7 is put back so that the failed lookup below can be seen to leave the output
  // argument untouched.
  route = -7;
  EXPECT_EQ(DDM_GetNetGrpData(ctx, 6), nullptr);
  EXPECT_TRUE(IsPagenoEmpty(DDM_GetNetGrpPageNo(ctx, 6)));
  EXPECT_EQ(DDM_IsNetGrpDataExist(ctx, 6), 0);
  EXPECT_EQ(DDM_GetNetName_lgnet(ctx, 6, &route), nullptr);
  EXPECT_EQ(route, -7);
  EXPECT_EQ(DDM_GetNetColor_lgnet(ctx, 6), 0);
  EXPECT_EQ(DDM_GetNetLock_lgnet(ctx, 6), 0);
}

TEST_F(NetQueries, ListingAndIteratingTheNetGroups) {
  EXPECT_EQ(DDM_GetNetGroups(ctx, Cond()), nullptr);
  EXPECT_EQ(DDM_GetNextNetGrpData(ctx, Cond()), nullptr);
  Net(3);
  Net(5);
  Duplicate(5, "AGAIN");
  Net(8);

  SelectObj* all = Keep(DDM_GetNetGroups(ctx, Cond()));
  ASSERT_NE(all, nullptr);
  ASSERT_EQ(all->grp[0]->count, 4);
  EXPECT_EQ(Entry(all, 0).pageNo, No(Net(3)));
  EXPECT_EQ(Entry(all, 3).pageNo, No(Net(8)));
  // The index is 0 even for the second entry of the list: a net group entry is told apart by its
  // page number, not by this field.
  EXPECT_EQ(Entry(all, 1).index, 0);
  SelectObj* five = Keep(DDM_GetNetGroups(ctx, Cond(0, 0, 5)));
  ASSERT_NE(five, nullptr);
  // Both groups of net 5 are listed, unlike the lookups by number, which stop at the first.
  EXPECT_EQ(five->grp[0]->count, 2);

  SelCondition* cursor = Cond();
  EXPECT_EQ(Walk(cursor), (std::vector<int32_t>{3, 5, 5, 8}));
  // After the last of the four groups the cursor stands at 4, the end of the list, so a further
  // call finds nothing.
  EXPECT_EQ(cursor->cursor[0], 4);
  EXPECT_EQ(DDM_GetNextNetGrpData(ctx, cursor), nullptr);
  SelCondition* onlyFive = Cond(0, 0, 5);
  SelectObj* one = Keep(DDM_GetNextNetGrpData(ctx, onlyFive));
  EXPECT_EQ(onlyFive->currentPage, Net(5));
  // The list is 3, 5, 5, 8. The first match sits at position 1 and the cursor is left one past it,
  // at 2, so the walk below goes on with the second group of net 5 and returns that one alone.
  EXPECT_EQ(onlyFive->cursor[0], 2);
  EXPECT_STREQ(DDM_GetSelectObjNetName(ctx, one), "N5");
  EXPECT_STREQ(DDM_GetSelectObjSigName(ctx, one), "");
  EXPECT_EQ(Walk(onlyFive), (std::vector<int32_t>{5}));
}

TEST_F(NetQueries, NumbersAndNamesForPhysicalNetLists) {
  Net(3);
  Net(4);
  int32_t count = -1;
  auto* table = DDM_GetNetGrpDataPhys(ctx, nullptr, &count);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(count, 2);
  // The block is one 38-byte entry longer than the count says: two nets take 3 * 38 = 114 bytes.
  // The caller releases it with MemFree.
  EXPECT_EQ(MemSize(table), 3u * 38u);
  EXPECT_EQ(table[1].netNo, 4);
  EXPECT_STREQ(table[1].netName, "N4");
  MemFree(nullptr, table, nullptr);
}

TEST_F(NetQueries, SelectedSignalElementsGiveTheirPinAndPoints) {
  AddRats(2, 1, 1, {0, 0}, {100, 50});
  AddString(2, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}});
  static_cast<Rats*>(Record(Sel(2, kPageCodeRats, 0)))->lgpin = 11;
  SelectObj* rats = Sel(2, kPageCodeRats, 0);
  SelectObj* last = Sel(2, kPageCodeSigString, 0, 1);
  SelectObj* first = Sel(2, kPageCodeSigString, 0, 0);
  EXPECT_EQ(DDM_Get_SelDataLgpin(ctx, rats, 0, 0), 11);
  EXPECT_EQ(DDM_Get_SelDataLgpin(ctx, rats, 0, 1), -1);
  FmtXY a{}, b{};
  EXPECT_EQ(DDM_GetSelDataPoint(ctx, rats, 0, 0, &a, &b), 1);
  EXPECT_EQ(b.x, 100);
  EXPECT_EQ(DDM_GetSelDataPoint(ctx, first, 0, 0, &a, &b), 1);
  // Selecting a string point stands for the segment that starts there, so point 0 gives point 1,
  // at x = 10, as its far end.
  EXPECT_EQ(b.x, 10);
  EXPECT_EQ(DDM_GetSelDataPoint(ctx, last, 0, 0, &a, &b), 0);  // no point after the last
  EXPECT_EQ(DDM_GetSelDataPoint(ctx, nullptr, 0, 0, &a, &b), 0);
  // A signal entry names a data page, not a net group.
  EXPECT_EQ(DDM_GetSelectObjLGNetno(ctx, rats), -1);
  EXPECT_EQ(DDM_GetSelectObjNetName(ctx, rats), nullptr);
}

TEST_F(NetQueries, AssignPinNamesCutTrailingBlanks) {
  SymPlace* part = AddPart({{1, 0, 0, 4, 0}, {1, 10, 0, 4, 0}});
  const DAMPageNo partNo = No(part);
  auto* rec = static_cast<char*>(DAM_CreatePage(dam(), 7, kPageCodeSymbol, sizeof(SymbolRec)));
  std::strcpy(reinterpret_cast<SymbolRec*>(rec)->assignName, "IC1  ");
  // The assign name is read through this link to the part record, so the page made by hand has to
  // be tied to the part before any name is asked for.
  part->partRecordPage = No(rec);
  std::strcpy(SymPinAt(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin), 1)->pinName, "12 ");
  PinRef* ref = DDM_GetPinRefRec(ctx, partNo, 1);
  ASSERT_NE(ref, nullptr);
  EXPECT_EQ(ref->pinIndex, 1);
  EXPECT_EQ(DDM_GetPinRefRec(ctx, partNo, 2), nullptr);

  char out[kAssPinNameBytes] = "x";
  EXPECT_EQ(dDM_GetAssPinName(ctx, *ref, out), 1);
  EXPECT_STREQ(out, "IC1-12");
  char assign[kAssPinAssignBytes + 1], pin[kAssPinPinBytes + 1];
  EXPECT_EQ(dDM_GetAssPinNameSplit(ctx, *ref, assign, pin), 1);
  EXPECT_STREQ(assign, "IC1");
  EXPECT_STREQ(pin, "12");
  EXPECT_EQ(DDM_GetSymPinViaNo(ctx, *ref), 1);

  reinterpret_cast<SymbolRec*>(rec)->assignName[0] = '\0';
  // An empty assign name makes the joined form fail, and it also empties the buffer, which still
  // held "IC1-12". The split form accepts the empty name and fails only below, where the pin index
  // 5 lies outside the two pins.
  EXPECT_EQ(dDM_GetAssPinName(ctx, *ref, out), 0);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(dDM_GetAssPinNameSplit(ctx, *ref, assign, pin), 1);
  PinRef beyond = *ref;
  beyond.pinIndex = 5;
  EXPECT_EQ(dDM_GetAssPinNameSplit(ctx, beyond, assign, pin), 0);
  EXPECT_EQ(DDM_GetSymPinViaNo(ctx, beyond), 0);
}

TEST_F(NetQueries, DrawingOneRecordSendsOnePaintAndFreesItsLists) {
  AddString(1, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 10, 0}, {kSigPointLine, 10, 10}});
  AddVia(1, 1, 5, 5);
  const void* string = Record(Sel(1, kPageCodeSigString, 0));
  const void* via = Record(Sel(1, kPageCodeSigVia, 0));
  // Counted after the records exist, so the comparison at the end covers only what the drawing
  // calls allocate.
  const long before = MemTestLiveBlocks();
  DDM_DspNetGrpData(ctx, view, string, 1, 0, 1);
  ASSERT_EQ(port.Paints().size(), 1u);
  EXPECT_EQ(port.Paints()[0].wParam, kPageCodeSigString | 1);
  DDM_DspNetGrpData(ctx, view, string, 2, 0, 1);  // the last point starts no segment
  // A string needs the index of a point that starts a segment, so -1 draws nothing; the via below
  // is drawn with that same -1.
  DDM_DspNetGrpData(ctx, view, string, -1, 0, 1);
  EXPECT_EQ(port.Paints().size(), 1u);
  DDM_DspNetGrpData(ctx, view, via, -1, 0, 1);
  ASSERT_EQ(port.Paints().size(), 2u);
  EXPECT_EQ(port.Paints()[1].wParam, kPageCodeSigVia | 1);
  // A chain piece ends at its point: drawn from point 1 back to point 0.
  DDM_DspNetGrpData_forLinChain(ctx, view, string, 1, 0, 1);
  ASSERT_EQ(port.Paints().size(), 3u);
  EXPECT_EQ(port.Paints()[2].wParam, 0xA5031u);
  DDM_DspNetGrpData_forLinChain(ctx, view, via, 1, 0, 1);
  EXPECT_EQ(port.Paints().size(), 3u);
  // A taper's fan is built in a list of its own.
  SigTaper taper{};
  taper.length = kSigTaperBytes;
  taper.kind = kSigKindTaper;
  taper.level = 1;
  taper.farX = 500000;
  taper.halfLineWidth = 10000;
  taper.halfPadWidth = 30000;
  // The taper is a local variable that was never put in the store: drawing works from the record
  // pointer alone.
  DDM_DspNetGrpData(ctx, view, &taper, -1, 0, 1);
  ASSERT_EQ(port.Paints().size(), 4u);
  EXPECT_EQ(port.Paints()[3].wParam, kPageCodeSigTaper | 1);
  EXPECT_EQ(MemTestLiveBlocks(), before);
}

TEST_F(NetQueries, RatsDisplayNetZeroMarksEveryPinButOnlyItsOwnRats) {
  SymPlace* part = AddPart({{1, 0, 0, 3, 0}, {1, 1000, 0, 4, 0}});
  AddRats(0, 1, 1, {0, 0}, {10, 0});
  AddRats(3, 1, 1, {0, 0}, {1000, 0});
  SetWidth(1, 40);
  auto pin = [&](int32_t i) {
    return reinterpret_cast<QNFigRec*>(PinRecAt(ctx, DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure), i));
  };
  auto rats = [&](int32_t net) { return static_cast<Rats*>(Record(Sel(net, kPageCodeRats, 0))); };

  EXPECT_EQ(DDM_RatsDispFlagChange(ctx, 0, 1), 1);
  // Pin 0 is on net 3 and pin 1 on net 4, yet both are marked, while the rats of net 3 stays
  // clear.
  EXPECT_EQ(pin(0)->status, kPinRecRatsShown);
  EXPECT_EQ(pin(1)->status, kPinRecRatsShown);
  EXPECT_EQ(rats(0)->status, kRatsShown);
  EXPECT_EQ(rats(3)->status, 0u);

  // Net -1 stands for all nets; the OR below is 0 only if all three records were cleared.
  DDM_RatsDispFlagChange(ctx, -1, 0);
  EXPECT_EQ(pin(0)->status | rats(0)->status | rats(3)->status, 0u);
  DDM_RatsDispFlagChange(ctx, 3, 1);
  EXPECT_EQ(pin(0)->status, kPinRecRatsShown);
  EXPECT_EQ(pin(1)->status, 0u);
  EXPECT_EQ(rats(3)->status, kRatsShown);

  // Pin 0 at the origin widened by its full largest pad; the rats by half
  // its width.
  SetAperture(2, 600, 0, 0);
  ViaPad(1, 1, 2);
  LtrbRect box{};
  EXPECT_EQ(DDM_RatsDispGetMinMax(ctx, &box), 1);
  // Pin 0 reaches from -600 to 600 both ways and sets three sides. The rats, 40 wide, ends at 1000
  // + 20 = 1020 and sets the right side. Pin 1 is not marked as shown; with its pad the right side
  // would be 1600. Top is the larger y.
  EXPECT_EQ(box.left, -600);
  EXPECT_EQ(box.top, 600);
  EXPECT_EQ(box.right, 1020);
  EXPECT_EQ(box.bottom, -600);
  DDM_RatsDispFlagChange(ctx, -1, 0);
  DDM_RatsDispGetMinMax(ctx, &box);
  // With nothing shown the box keeps its inverted start values, left greater than right, and a
  // caller must not take it for a real area.
  EXPECT_EQ(box.left, INT32_MAX);
  EXPECT_EQ(box.right, INT32_MIN);
}

}  // namespace
