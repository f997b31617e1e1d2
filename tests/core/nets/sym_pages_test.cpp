/*
 * Exercises the pages that belong to a placed part: the list of page numbers in the part itself,
 * its pin page and its pin figure page. Parts are built through the fixture, then found by name,
 * walked with a condition, or reached through selection lists that name a page, a record index and
 * an owner. Net numbers and status words are written through such lists and read back, singly or
 * by design-wide clears. The lists returned by lookups belong to the caller and are freed in each
 * test.
 */
#include "core/nets/sym_pages.h"

#include <gtest/gtest.h>

#include <array>

#include "core/concurrent/data_lock_check.h"
#include "core/nets/net_group.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sym_pages_internal.h"
#include "core/select/select_obj.h"
#include "tests/core/nets/net_fixture.h"

namespace {

struct SymPages : tolva::test::NetDesign {
  // Pin records are 78 bytes long and start 16 bytes into the page, so pin 2 is at byte 16 + 156 =
  // 172. The index is not checked against the page, and the page is looked up anew on each call.
  SymPin* PinOf(SymPlace* part, int32_t k) {
    char* page = static_cast<char*>(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin));
    return reinterpret_cast<SymPin*>(page + 16 + 78 * k);
  }
  // A one-entry list naming pin k of the part's pin page, owned by the part.
  SelectObj* PinSel(SymPlace* part, int32_t k) {
    DAMPageNo pins = No(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin));
    return DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(pins), k, 0, 0, 0, int32_t(No(part)), 0, 0, 0, 0);
  }
};

TEST_F(SymPages, NewPartPageHasNoCornersAndAnEmptyList) {
  void* info = DAM_CreatePage(dam(), 10, 0x3020, 16);
  void* index = DAM_CreatePage(dam(), 10, 0x3010, 16);
  SymPlace* part = DDM_SymPlaceCreate(ctx, info, index, 0);
  ASSERT_NE(part, nullptr);
  // The part has 196 fixed bytes, then its list of four-byte page numbers: 196 + 4 * 64 = 452
  // bytes for a new part.
  EXPECT_EQ(DataBytes(part), 196u + 4 * 64);
  // Unary plus hands the macro a copy of the value, so it does not bind a reference to the field
  // inside the record.
  EXPECT_EQ(+part->capacity, 64);
  EXPECT_EQ(+part->count, 0);
  EXPECT_EQ(+part->shapeInfoPage, No(info));
  EXPECT_EQ(+part->shapeIndexPage, No(index));
  // 0x80000000 is the smallest int32_t and stands for a corner that is not set. A corner takes two
  // words, 8 bytes, starting at byte 90.
  for (int c = 0; c < kSymCorners; ++c) {
    EXPECT_EQ(uint32_t(RecGet<int32_t>(part, 90 + 8 * c)), 0x80000000u);
    EXPECT_EQ(uint32_t(RecGet<int32_t>(part, 94 + 8 * c)), 0x80000000u);
  }
  for (int i = 0; i < 64; ++i) EXPECT_EQ(RecGet<DAMPageNo>(part, 196 + 4 * i), 0u);
}

TEST_F(SymPages, The65thPageDoublesThePartsListAndKeepsItsNumber) {
  SymPlace* part = DDM_SymPlaceCreate(ctx, nullptr, nullptr, 0);
  DAMPageNo no = No(part);
  std::vector<DAMPageNo> pages;
  for (int i = 0; i < 65; ++i) {
    void* p = DAM_CreatePage(dam(), 10, 0x54060, 16);
    pages.push_back(No(p));
    // The returned pointer must replace the old one, since adding a page may enlarge the part. The
    // first 64 numbers fill the list, and the 65th makes it grow to 128 while the part's page
    // number stays the same.
    part = DDM_SymAddPageNo(ctx, part, p);
  }
  EXPECT_EQ(No(part), no);
  EXPECT_EQ(+part->capacity, 128);
  EXPECT_EQ(+part->count, 65);
  EXPECT_EQ(DataBytes(part), 196u + 4 * 128);
  for (int i = 0; i < 65; ++i) EXPECT_EQ(RecGet<DAMPageNo>(part, 196 + 4 * i), pages[i]);
}

TEST_F(SymPages, PartsAreFoundByAssignNameWithoutTrailingBlanksOrCase) {
  SymPlace* u1 = Part("U1", {}, {});
  SymPlace* r10 = Part("R 10  ", {}, {});
  DAMPageNo r10No = No(r10);
  // `after` is what the lookup leaves in the caller's buffer. Trailing blanks are cut there even
  // when no part matches, a blank inside a name is kept, and a name that starts with a blank comes
  // back empty.
  struct Case {
    const char* given;
    DAMPageNo want;
    const char* after;
  } cases[] = {
      {"u1   ", No(u1), "u1"}, {"U1", No(u1), "U1"}, {"r 10", r10No, "r 10"},
      {"R10", 0, "R10"},     {" U1", 0, ""},        {"", 0, ""}, {"U", 0, "U"},
  };
  for (const Case& c : cases) {
    char buf[40];
    // The lookup edits the name in place, so it needs a writable copy and not the literal.
    std::strcpy(buf, c.given);
    SymPlace* found = DDM_GetSymFromName(ctx, buf);
    EXPECT_EQ(found ? No(found) : 0u, +c.want) << c.given;
    EXPECT_STREQ(buf, c.after);
  }
  static_cast<SymPlace*>(DAM_GetPage(dam(), r10No))->flags |= kSymPlaceDeleted;
  char buf[] = "R 10";
  EXPECT_EQ(DDM_GetSymFromName(ctx, buf), nullptr);  // a deleted part is not found
}

TEST_F(SymPages, PinPointsAreRefreshedFromDistinctPinNumbers) {
  SymPlace* part = Part("IC1", {"1", "2", "spare"},
                        {{1, "1", 11, 100, 200}, {1, "1", 12, 300, 400}, {2, "2", 13, 500, 600}, {0, "x", 14, 700, 800}});
  // Records 0 and 1 share pin number 1, and only the first is used. Number 2 then refreshes the
  // second pin, and number 0 refreshes none. The -5 would be overwritten if a third refresh took
  // place.
  PinOf(part, 2)->x = -5;
  EXPECT_EQ(DDM_UpdateAllSymPinPnt_QnPin(ctx), 1);
  EXPECT_EQ(+PinOf(part, 0)->viaNo, 11);
  EXPECT_EQ(+PinOf(part, 0)->x, 100);
  EXPECT_EQ(+PinOf(part, 1)->viaNo, 13);
  EXPECT_EQ(+PinOf(part, 1)->y, 600);
  EXPECT_EQ(+PinOf(part, 2)->x, -5);  // only two updates
}

TEST_F(SymPages, AssignLookupsCompareSeventeenBytes) {
  Part("CONNECTOR_PANEL_A1", {"A", "B", "A"}, {});
  // The two names share their first 17 characters, "CONNECTOR_PANEL_A" apart from case, and differ
  // only in the 18th. The part is therefore found, and the search stops at its first pin named A.
  SelectObj* one = DDM_GetSymPinDataFromAssignPin(ctx, "connector_panel_a9", "A");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(DDM_GetSelectGrpDataNum(ctx, one, 0), 1);
  EXPECT_EQ(+one->grp[0]->data[0].index, 0);
  DDM_SelectObjFree(ctx, one);
  // This variant gathers every pin with the name, here records 0 and 2.
  SelectObj* all = DDM_GetSymPinDataFromAssignPin3(ctx, "CONNECTOR_PANEL_A1", "A");
  ASSERT_EQ(DDM_GetSelectGrpDataNum(ctx, all, 0), 2);
  EXPECT_EQ(+all->grp[0]->data[1].index, 2);
  DDM_SelectObjFree(ctx, all);
  char name[] = "connector_panel_a9";
  EXPECT_EQ(DDM_GetSymFromName(ctx, name), nullptr);  // the name lookup compares all of it
  // An unknown part gives null, while a known part without such a pin gives an empty list that
  // still has to be freed.
  EXPECT_EQ(DDM_GetSymPinDataFromAssignPin(ctx, "CONNECTOR", "A"), nullptr);
  SelectObj* none = DDM_GetSymPinDataFromAssignPin(ctx, "CONNECTOR_PANEL_A1", "a");  // pin names keep case
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(DDM_GetSelectGrpDataNum(ctx, none, 0), 0);
  DDM_SelectObjFree(ctx, none);
}

TEST_F(SymPages, PinLookupsByOwnerAndPinFigureRecords) {
  SymPlace* part = Part("J1", {"1", "2"}, {{1, "1", 0, 0, 0}, {2, "2", 0, 0, 0}, {2, "2", 0, 0, 0}});
  SelectObj* sel = PinSel(part, 0);
  SelectObj* pin = DDM_GetSymPinDataFromPinName2(ctx, sel, 0, 0, "2  ");
  ASSERT_EQ(DDM_GetSelectGrpDataNum(ctx, pin, 0), 1);
  EXPECT_EQ(+pin->grp[0]->data[0].index, 1);
  // The owner field here repeats the page number of the entry passed in, whereas the figure list
  // further down names the part as owner.
  EXPECT_EQ(+pin->grp[0]->data[0].ownerPageNo, +sel->grp[0]->data[0].pageNo);
  DDM_SelectObjFree(ctx, pin);
  SelectObj* figs = DDM_GetPinQnDataFromPinName(ctx, sel, "2", 0);
  ASSERT_EQ(DDM_GetSelectGrpDataNum(ctx, figs, 0), 2);
  EXPECT_EQ(+figs->grp[0]->data[1].index, 2);
  EXPECT_EQ(+figs->grp[0]->data[0].ownerPageNo, No(part));
  DDM_SetPinQnLGNet(ctx, figs, 0, 0, 44);  // both records of pin 2
  EXPECT_EQ(DDM_GetPinQnLGNet(ctx, figs, 0, 1), 44);
  DDM_SelectObjFree(ctx, figs);
  EXPECT_EQ(DDM_GetPinQnDataFromPinName(ctx, nullptr, "2", 0), nullptr);
  DDM_SelectObjFree(ctx, sel);
}

TEST_F(SymPages, LogicalNetsOfPinsGoThroughPinReferences) {
  SymPlace* part = Part("U7", {"1", "2"}, {});
  DAMPageNo partNo = No(part);
  SelectObj* sel = PinSel(part, 1);
  // -1 is the answer for a slot without a net.
  EXPECT_EQ(DDM_GetSymPinLGNet(ctx, sel, 0, 0), -1);
  EXPECT_EQ(DDM_SetSymPinLGNet(ctx, sel, 0, -1, "", "", 0, 0, 0), 1);  // nothing done
  EXPECT_TRUE(NetList().empty());
  // Net 31 does not exist yet, so this call also creates its group with both names. Only slot 2 of
  // the pin is filled.
  EXPECT_EQ(DDM_SetSymPinLGNet(ctx, sel, 2, 31, "VCC", "V", 0, 6, 0), 1);
  EXPECT_EQ(DDM_GetSymPinLGNet(ctx, sel, 2, 0), 31);
  EXPECT_EQ(DDM_GetSymPinLGNet(ctx, sel, 0, 0), -1);
  auto* grp = static_cast<NetGrpData*>(DAM_GetPage(dam(), NetList()[0]));
  PinRef ref;
  // The group keeps the number of its reference page at byte 120, and the first reference follows
  // the 16-byte page head.
  std::memcpy(&ref, static_cast<char*>(DAM_GetPage(dam(), RecGet<DAMPageNo>(grp, 120))) + 16, sizeof ref);
  EXPECT_EQ(+ref.partPage, partNo);
  EXPECT_EQ(+ref.pinIndex, 1);
  EXPECT_EQ(+ref.netinFileIdx, 6);
  EXPECT_EQ(+ref.status, kPinRefNetinMarks);
  EXPECT_EQ(+ref.physNet, -1);

  int32_t net = 0, phys = 0;
  char n1[32], n2[32];
  EXPECT_EQ(DDM_SelPindefDataNetno(ctx, sel, 0, 0, &net, &phys, n1, n2), 0);  // slot 0 is empty
  EXPECT_EQ(net, -1);
  // The empty names do not replace those the net already has: VCC and V are read back below.
  DDM_SetSymPinLGNet(ctx, sel, 0, 31, "", "", 1, 0, 0);
  EXPECT_EQ(DDM_SelPindefDataNetno(ctx, sel, 0, 0, &net, &phys, n1, n2), 1);
  EXPECT_EQ(net, 31);
  EXPECT_STREQ(n1, "VCC");
  EXPECT_STREQ(n2, "V");

  EXPECT_EQ(DDM_AllSymPinLGNetPagenoClear(ctx, 2), 2);
  EXPECT_EQ(DDM_GetSymPinLGNet(ctx, sel, 2, 0), -1);
  EXPECT_EQ(DDM_GetSymPinLGNet(ctx, sel, 0, 0), 31);
  // With -1 the clear is not limited to one slot, so slot 0 loses its net too. The previous call
  // named slot 2 and left slot 0 alone.
  EXPECT_EQ(DDM_AllSymPinLGNetPagenoClear(ctx, -1), 2);
  EXPECT_EQ(DDM_GetSymPinLGNet(ctx, sel, 0, 0), -1);
  DDM_SelectObjFree(ctx, sel);
}

TEST_F(SymPages, StatusWordsOfPinsAndWholeDesignClears) {
  SymPlace* a = Part("A", {"1", "2"}, {{1, "1", 0, 0, 0}});
  SymPlace* b = Part("B", {"1"}, {{1, "1", 0, 0, 0}});
  SelectObj* sel = PinSel(a, 0);
  EXPECT_EQ(DDM_SetSymPinSts(ctx, sel, 0x30000), 1);
  EXPECT_EQ(DDM_GetSymPinSts(ctx, sel), 0x30000u);
  EXPECT_EQ(DDM_GetSymPinStsClear(ctx, sel, 0x10000), 1);
  EXPECT_EQ(DDM_GetSymPinSts(ctx, sel), 0x20000u);
  // Bit 0 is set along with the bit to be cleared, to show that the design-wide clear touches only
  // its mask: 0x20001 becomes 1.
  PinOf(b, 0)->status = 0x20001;
  // The design-wide calls return how many records they went through: 2 + 1 pins here, and one
  // figure record per part further down.
  EXPECT_EQ(DDM_AllSymPinStsClear(ctx, 0x20000), 3);
  EXPECT_EQ(DDM_GetSymPinSts(ctx, sel), 0u);
  EXPECT_EQ(+PinOf(b, 0)->status, 1u);
  EXPECT_EQ(DDM_AllSymPinPHNetnoClear(ctx, 0), 3);
  EXPECT_EQ(DDM_AllPinQnLGNetnoClear(ctx, -1), 2);
  EXPECT_EQ(DDM_AllPinQnPHNetnoClear(ctx, 0), 2);
  b->flags |= kSymPlaceDeleted;  // a deleted part is passed over
  EXPECT_EQ(DDM_AllPinQnNetinStsClear(ctx), 1);
  // Status words of a pin figure record through a list naming it.
  void* figs = DDM_SymGetPageByCode(ctx, a, kPageCodePinFigure);
  SelectObj* fig = DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(No(figs)), 0, 0, 0, 0, int32_t(No(a)), 0, 0, 0, 0);
  EXPECT_EQ(DDM_SetPinQnSts(ctx, fig, 0xC0000, 0), 1);
  EXPECT_EQ(DDM_AllPinQnNetinStsClear(ctx), 1);
  EXPECT_EQ(RecGet<uint32_t>(figs, 0), 0u);
  EXPECT_EQ(DDM_GetSymPinSts(ctx, fig), 0u);  // not a pin page
  EXPECT_EQ(DDM_SetSymPinSts(ctx, fig, 1), 0);
  DDM_SelectObjFree(ctx, fig);
  DDM_SelectObjFree(ctx, sel);
}

TEST_F(SymPages, NetInformationAndPageWideDeleteFlags) {
  SymPlace* part = Part("Q1", {"1", "2"}, {{1, "1", 0, 0, 0}, {2, "2", 0, 0, 0}});
  // The part's symbol number equals the last key word of the part record, 41, and this ties the
  // two together for the net check.
  part->symbolNo = 41;
  DataPH* record = DAM_GetPageHeader(DAM_CreateKeyedPage(dam(), 6, kPageCodePartRecord, 60, std::array<int32_t, 4>{0, 0, 0, 41}.data()));
  EXPECT_EQ(DDM_SymPinNetInfCheck(ctx, record), 0);
  SelectObj* sel = PinSel(part, 1);
  // The pin reference is stored before the page kind is checked.
  SelectObj* wrong = DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(No(part)), 0, 0, 0, 0, int32_t(No(part)), 0, 0, 0, 0);
  EXPECT_EQ(DDM_SetSymPinLGNet(ctx, wrong, 0, 8, "N8", "", 1, 0, 0), 0);
  // The call above returned 0 and yet left the group of net 8 behind, so a failed call is not free
  // of effects.
  EXPECT_EQ(NetList().size(), 1u);
  EXPECT_EQ(DDM_SetSymPinLGNet(ctx, sel, 3, 8, "", "", 1, 0, 0), 1);
  EXPECT_EQ(DDM_SymPinNetInfCheck(ctx, record), 1);
  EXPECT_EQ(DDM_SetSymPinLGNet(ctx, sel, 4, 8, "", "", 1, 0, 0), 0);  // slots are 0..3

  void* figs = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
  void* pins = DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin);
  // Sets the record count to the two pins before the page-wide call runs over the page.
  DAM_SetCount(dam(), pins, 2);
  EXPECT_EQ(DDM_PageRecDelFlagSet(ctx, figs, 1), 1);
  EXPECT_EQ(DDM_PageVarRecFlagSet(ctx, pins, 1), 1);
  // Figure records are 60 bytes long, so byte 60 is the status word of the second one. They are
  // flagged in the top bit, pins in bit 0.
  EXPECT_EQ(RecGet<uint32_t>(figs, 60), 0x80000000u);
  EXPECT_EQ(+PinOf(part, 1)->status, 1u);
  DDM_PageRecDelFlagSet(ctx, figs, 0);
  DDM_PageVarRecFlagSet(ctx, pins, 0);
  EXPECT_EQ(RecGet<uint32_t>(figs, 0), 0u);
  EXPECT_EQ(+PinOf(part, 0)->status, 0u);
  DDM_SelectObjFree(ctx, wrong);
  DDM_SelectObjFree(ctx, sel);
}

TEST_F(SymPages, PartWalkVisitsLivePartsAndEndsAtTheCount) {
  Part("A", {}, {});
  SymPlace* b = Part("B", {}, {});
  Part("C", {}, {});
  b->flags |= kSymPlaceDeleted;
  SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, "", "", 0);
  std::string seen;
  while (SymPlace* p = DDM_SelCond_NextSym(ctx, cond)) seen += p->assignName;
  EXPECT_EQ(seen, "AC");
  // The cursor counts list positions, including the deleted part that was skipped, so it ends at 3
  // after two hits.
  EXPECT_EQ(+cond->cursor[0], 3);
  EXPECT_EQ(DDM_SelCond_NextSym(ctx, cond), nullptr);
  b->flags |= kSymPlaceHeld;  // deleted here, but another designer still holds it
  // The walk goes on from the stored cursor, so it must be set back to 0 to start again.
  cond->cursor[0] = 0;
  seen.clear();
  while (SymPlace* p = DDM_SelCond_NextSym(ctx, cond)) seen += p->assignName;
  EXPECT_EQ(seen, "ABC");
  DDM_DelSelCondition(ctx, cond);
}

}  // namespace
