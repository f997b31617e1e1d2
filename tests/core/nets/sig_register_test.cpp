/*
 * Checks where records land when they are registered into a net by number, and what the caller
 * gets back. A registration finds the net's group through the root list, looks through the group's
 * pages for one of the right kind with room, and otherwise grows a page or adds a new one. The
 * kinds differ in whether a missing group is created, whether a full page grows or is skipped, and
 * whether the result is a count, a slot index or a record pointer. Tests keep page numbers across
 * calls and fetch pages again, since growing keeps the number.
 */
#include "core/nets/sig_register.h"

#include <gtest/gtest.h>

#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using tolva::test::StringBuf;

struct SigRegister : tolva::test::NetDesign {
  // Creating a group does not list it, so the second call is what lets registrations find the net.
  NetGrpData* Net(int32_t netNo, const char* name) {
    NetGrpData* g = DDM_NetGrpCreate(ctx, netNo, name, "", 0);
    DDM_PCBInf_AddNetPage(ctx, g);
    return g;
  }
  // Gives the first group with the number in list order, or null. With two groups of one number
  // the later one cannot be reached this way.
  NetGrpData* Group(int32_t netNo) {
    for (DAMPageNo no : NetList()) {
      auto* g = static_cast<NetGrpData*>(DAM_GetPage(dam(), no));
      if (g->netNo == netNo) return g;
    }
    return nullptr;
  }
  // The net must already have a group and an entry i; neither is checked. Page numbers are 4 bytes
  // each and follow the 120-byte group header.
  void* DataPage(int32_t netNo, int32_t i) { return DAM_GetPage(dam(), RecGet<DAMPageNo>(Group(netNo), 120 + 4 * i)); }
  // Capacity and used count are separate, so a test can leave spare points. The points lie 1000
  // apart on the x axis, and the first has the starting code 0x111.
  StringBuf Points(int32_t capacity, int32_t used) {
    StringBuf s(capacity);
    for (int32_t i = 0; i < used; ++i) s.Add(i ? 0x112 : 0x111, 1000 * i, 0);
    return s;
  }
  Rats RatsRec(int32_t x) {
    Rats r{};
    DDM_MakeFmtRats(ctx, 1, 1, x, 0, x + 1000, 0, 0, 0, &r);
    return r;
  }
};

// The first form returns 1 when stored and 0 when not, and needs a group that already has a name;
// a name passed in the call does not make up for it. The second form creates the group itself and
// returns the slot index, so its 0 means success.
TEST_F(SigRegister, StringsGoOnlyIntoNamedNetsUnlessTheSecondFormIsUsed) {
  StringBuf s = Points(4, 3);
  EXPECT_EQ(DDM_RegistorSigLine(ctx, s.data(), 1, "N1", ""), 0);  // no net group
  EXPECT_TRUE(NetList().empty());
  Net(2, "");
  EXPECT_EQ(DDM_RegistorSigLine(ctx, s.data(), 2, "N2", ""), 0);  // a group without a name
  Net(3, "N3");
  EXPECT_EQ(DDM_RegistorSigLine(ctx, s.data(), 3, "", ""), 1);
  void* page = DataPage(3, 0);
  // 54 + 26 * 4 + 100 = 258: the new page is sized by the capacity of 4, not by the 3 points used,
  // and has a single slot.
  EXPECT_EQ(DataBytes(page), uint32_t(54 + 26 * 4 + 100));  // exactly the record's capacity
  EXPECT_EQ(DDM_RegistorSigLine(ctx, s.data(), 3, "", ""), 1);  // the page is full: a new one
  EXPECT_EQ(+Group(3)->count, 2);

  DAMPageNo no = 123;
  EXPECT_EQ(DDM_RegistorSigLine2(ctx, s.data(), 9, "N9", "S9", &no), 0);  // group and page made
  ASSERT_NE(Group(9), nullptr);
  EXPECT_STREQ(Group(9)->secondName, "S9");
  EXPECT_EQ(no, No(DataPage(9, 0)));
  auto* stored = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DataPage(9, 0), 0));
  EXPECT_EQ(+stored->used, 3);
  EXPECT_EQ(+stored->convSwitch, 0);
}

// A net is found by its number through an index beside the store; whatever
// becomes of the root's list, the net found is the one a walk of the list
// from its start would find.
TEST_F(SigRegister, NetsAreFoundByNumberInListOrderWhateverBecameOfTheList) {
  const DAMPageNo first = No(Net(1, "N1")), two = No(Net(2, "N2")), dup = No(Net(1, "dup"));
  // Takes the group's page number because two groups share net 1. Each string here fills its own
  // one-slot page, so the group that was chosen is the one whose page count rises.
  auto pagesOf = [&](DAMPageNo grp) { return +static_cast<NetGrpData*>(DAM_GetPage(dam(), grp))->count; };
  // Writes the root's entry directly, so no registration call announces the change to the index.
  // The entries start one full list capacity, at 4 bytes each, after the root structure.
  auto setEntry = [&](int32_t i, DAMPageNo no) {
    PCBInfData* root = DDM_Open_PCBInfData(ctx);
    RecPut<DAMPageNo>(root, sizeof(PCBInfData) + 4 * (size_t(root->lists[0].capacity) + size_t(i)), no);
  };
  StringBuf s = Points(4, 3);
  ASSERT_EQ(DDM_RegistorSigLine(ctx, s.data(), 1, "", ""), 1);
  EXPECT_EQ(pagesOf(first), 1);  // the first group of the number
  EXPECT_EQ(pagesOf(dup), 0);

  setEntry(0, 0);  // a blanked entry: the next group of the number
  ASSERT_EQ(DDM_RegistorSigLine(ctx, s.data(), 1, "", ""), 1);
  EXPECT_EQ(pagesOf(dup), 1);

  // The order is now dup, first, two, so the group called dup must win for net 1 although it was
  // created later.
  setEntry(0, dup);  // a reordered list
  setEntry(1, first);
  setEntry(2, two);
  ASSERT_EQ(DDM_RegistorSigLine(ctx, s.data(), 1, "", ""), 1);
  EXPECT_EQ(pagesOf(dup), 2);
  ASSERT_EQ(DDM_RegistorSigLine(ctx, s.data(), 2, "", ""), 1);
  EXPECT_EQ(pagesOf(two), 1);

  // Net 7 was not in the list when the index was last used, so the look-up has to notice the
  // longer list.
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, 7, "N7", "", 0));  // appended after the last look-up
  EXPECT_EQ(DDM_RegistorSigLine(ctx, s.data(), 7, "", ""), 1);

  // The page numbers held above mean nothing after this, and net 1 must be missing until it is
  // created again.
  DDM_ClearContext(ctx);  // a cleared store (a load, a template) has no nets
  EXPECT_EQ(DDM_RegistorSigLine(ctx, s.data(), 1, "", ""), 0);
  Net(1, "again");
  EXPECT_EQ(DDM_RegistorSigLine(ctx, s.data(), 1, "", ""), 1);
}

// A free slot is usable when its capacity is at least the string's. The slot keeps its own length
// and capacity, 5254 and 200, as the walk from record to record depends on the length; only the
// contents are replaced.
TEST_F(SigRegister, AStringLandsInALargerFreeSlotAndKeepsItsCapacity) {
  Net(4, "N4");
  void* page = DDM_SigStringPageCreate(ctx, 0, 0);
  DDM_NetGrpAddDataPage(ctx, page, 4, "", "");
  StringBuf s = Points(12, 12);
  s.head()->elementNo = 321;
  EXPECT_EQ(DDM_RegistorSigLine(ctx, s.data(), 4, "", ""), 1);
  auto* stored = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, 0));
  EXPECT_EQ(+stored->length, 5254);
  EXPECT_EQ(+stored->capacity, 200);
  EXPECT_EQ(+stored->used, 12);
  EXPECT_EQ(+stored->elementNo, 321);
  EXPECT_EQ(+SigStringPoint(stored, 11)->x, 11000);

  void* two = DDM_SigStringPageCreate(ctx, 2, 5);
  Net(5, "N5");
  DDM_NetGrpAddDataPage(ctx, two, 5, "", "");
  StringBuf big = Points(6, 6);
  DAMPageNo no = 0;
  // Six points do not fit the 5-point slots, so a new page is made and the string takes its slot
  // 0. The smaller strings then go to the earlier page, which is still empty.
  EXPECT_EQ(DDM_RegistorSigLine2(ctx, big.data(), 5, "", "", &no), 0);  // too big for the 5-point slots
  EXPECT_NE(no, No(two));
  EXPECT_EQ(Count(two), 0);
  StringBuf small = Points(5, 2);
  EXPECT_EQ(DDM_RegistorSigLine2(ctx, small.data(), 5, "", "", &no), 0);
  EXPECT_EQ(DDM_RegistorSigLine2(ctx, small.data(), 5, "", "", &no), 1);  // the second slot
  EXPECT_EQ(no, No(two));
}

TEST_F(SigRegister, MalformedStringsAreRefused) {
  Net(6, "N6");
  StringBuf tooMany(1259);  // its length would not fit a signed 16-bit record length
  tooMany.Add(0x111, 0, 0).Add(0x112, 1, 0);
  StringBuf overUsed = Points(3, 3);
  // Claims one more point than the record has room for.
  overUsed.head()->used = 4;
  StringBuf fits = Points(1258, 2);
  // Starts away from 0, so that the 0 written on the first refusal can be seen. Refusal is -1 in
  // the second form, because 0 is a valid slot.
  DAMPageNo no = 5;
  for (StringBuf* bad : {&tooMany, &overUsed}) {
    EXPECT_EQ(DDM_RegistorSigLine(ctx, bad->data(), 6, "", ""), 0);
    EXPECT_EQ(DDM_RegistorSigLine2(ctx, bad->data(), 6, "", "", &no), -1);
    EXPECT_EQ(no, 0u);
  }
  // A refused string must leave no empty page behind in the net.
  EXPECT_EQ(+Group(6)->count, 0);
  EXPECT_EQ(DDM_RegistorSigLine(ctx, fits.data(), 6, "", ""), 1);
  EXPECT_EQ(static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DataPage(6, 0), 0))->length, 32762);
}

// The first form returns the number of records in the page after storing, and creates a missing
// group with the names given.
TEST_F(SigRegister, RatsIntoAMissingNetCreateTheGroupAndA64SlotPage) {
  Rats r = RatsRec(0);
  EXPECT_EQ(DDM_RegistorRats(ctx, &r, 8, "CLK", "CLK2"), 1);
  NetGrpData* g = Group(8);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(+g->capacity, 64);
  EXPECT_STREQ(g->netName, "CLK");
  void* page = DataPage(8, 0);
  EXPECT_EQ(Max(page), 64);
  EXPECT_EQ(std::memcmp(static_cast<char*>(page) + 16, &r, sizeof r), 0);
  for (int i = 1; i < 64; ++i) ASSERT_EQ(DDM_RegistorRats(ctx, &r, 8, "", ""), i + 1);
  DAMPageNo no = No(page);
  EXPECT_EQ(DDM_RegistorRats(ctx, &r, 8, "", ""), 65);  // the first page grows
  EXPECT_EQ(Max(DAM_GetPage(dam(), no)), 128);
  EXPECT_EQ(+Group(8)->count, 1);

  // The second form skips full pages instead.
  Rats r2 = RatsRec(5000);
  // The page holds 65 records by now, so 63 more fill it to exactly 128.
  for (int i = 0; i < 63; ++i) DDM_RegistorRats(ctx, &r2, 8, "", "");
  DAMPageNo at = 0;
  EXPECT_EQ(DDM_RegistorRats2(ctx, &r2, 8, "", "", &at), 0);  // page 1 is full at 128
  EXPECT_NE(at, no);
  EXPECT_EQ(+Group(8)->count, 2);
  EXPECT_EQ(DDM_RegistorRats2(ctx, &r2, 8, "", "", &at), 1);
}

// A run of stores sharing one 'from' lands where stores without it land:
// past the full pages, into the next page made when all are full.
TEST_F(SigRegister, ARunOfRatsSharingWhereItLooksLandsWhereSingleStoresLand) {
  Rats r = RatsRec(0);
  std::vector<std::pair<DAMPageNo, int32_t>> single, run;
  for (int i = 0; i < 200; ++i) {
    DAMPageNo at = 0;
    const int32_t index = DDM_RegistorRats2(ctx, &r, 8, "N8", "", &at);
    // Serials differ between the two nets, so the places are compared below as distances from the
    // first page of each run.
    single.push_back({DAM_GetSerial(at), index});
  }
  // Shared by the whole run: the index of the entry where the next search starts. Entries before
  // it are full pages and need no second look.
  int32_t from = 0;
  for (int i = 0; i < 200; ++i) {
    DAMPageNo at = 0;
    const int32_t index = DDM_RegistorRats2(ctx, &r, 9, "N9", "", &at, &from);
    run.push_back({DAM_GetSerial(at), index});
  }
  ASSERT_EQ(+Group(8)->count, 4);  // 64 slots a page
  ASSERT_EQ(+Group(9)->count, 4);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(run[size_t(i)].second, single[size_t(i)].second) << i;
    // The same place in each net's list of pages.
    EXPECT_EQ(run[size_t(i)].first - run[0].first, single[size_t(i)].first - single[0].first) << i;
  }
  // 200 records fill three pages of 64, which makes 192, and put 8 in the fourth, at index 3.
  EXPECT_EQ(from, 3);
}

TEST_F(SigRegister, ViasGrowTheirFirstPageAndReturnTheStoredRecord) {
  SigVia v;
  DDM_MakeFmtSigVia(ctx, 3, -1, 0, 100, 200, &v);
  // A marker value that is never dereferenced; it shows that a failed call leaves the caller's
  // pointer alone. Vias, unlike rats, do not create a missing group.
  void* page = reinterpret_cast<void*>(1);
  EXPECT_EQ(DDM_RegistorSigVia(ctx, &v, 10, "N10", "", &page), nullptr);  // no net group
  EXPECT_EQ(page, reinterpret_cast<void*>(1));
  Net(10, "N10");
  void* first = DDM_RegistorSigVia(ctx, &v, 10, "", "", &page);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, static_cast<char*>(page) + 16);
  DAMPageNo no = No(page);
  // The page result is optional, so null may be passed.
  for (int i = 1; i < 64; ++i) ASSERT_NE(DDM_RegistorSigVia(ctx, &v, 10, "", "", nullptr), nullptr);
  v.x = 999;
  void* rec65 = DDM_RegistorSigVia(ctx, &v, 10, "", "", &page);
  EXPECT_EQ(No(page), no);
  EXPECT_EQ(Max(page), 128);
  // The 65th via follows 64 slots of 36 bytes, at 16 + 2304 = 2320 in the grown page. Its x of 999
  // tells it from the 64 before it.
  EXPECT_EQ(rec65, static_cast<char*>(page) + 16 + 36 * 64);
  EXPECT_EQ(RecGet<int32_t>(rec65, 28), 999);
}

// The slot index is written into the caller's record as well as the stored one, so one record can
// be registered repeatedly. The result is a count, one more than the index: the sixth gives 6 and
// index 5.
TEST_F(SigRegister, PinReferencesCarryTheSlotTheyLandIn) {
  PinRef ref;
  DDM_MakeFmtPinRef(&ref, ctx, 77, 3, -1);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(DDM_RegistorPinRef(ctx, &ref, 11, "P", ""), i + 1);
  EXPECT_EQ(DDM_RegistorPinRef(ctx, &ref, 11, "", ""), 6);
  EXPECT_EQ(+ref.index, 5);
  EXPECT_EQ(+ref.index2, 5);
  PinRef stored;
  std::memcpy(&stored, static_cast<char*>(DataPage(11, 0)) + 16 + 32 * 5, sizeof stored);
  EXPECT_EQ(+stored.index, 5);
  EXPECT_EQ(+stored.partPage, 77u);
}

TEST_F(SigRegister, APointHoldsAtMostTwoTapers) {
  SigPoint pt{};
  SigTaper t;
  DDM_MakeFmtSigTaper(ctx, 1, 2, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0, 50, 100, 0, 500, kTaperStsAtFirst, &t);
  // The point's taperPage is 0 at first, so a page is made, its number is put there, and the page
  // is listed in an unnamed group created for net 12.
  void* first = DDM_RegistorSigTaper(ctx, &t, 12, &pt.taperPage);
  ASSERT_NE(first, nullptr);
  void* page = DAM_GetPage(dam(), pt.taperPage);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(first, static_cast<char*>(page) + 16);
  EXPECT_EQ(+Group(12)->count, 1);  // the page is listed in the net
  EXPECT_STREQ(Group(12)->netName, "");
  t.status = kTaperStsAtSecond;
  // A nonzero taperPage leads to the same page, where the second slot starts 74 bytes after the
  // first.
  EXPECT_EQ(DDM_RegistorSigTaper(ctx, &t, 12, &pt.taperPage), static_cast<char*>(page) + 16 + 74);
  DAMPageNo before = pt.taperPage;
  // A taper page has two slots and does not grow, so the third is refused with the point and the
  // count unchanged.
  EXPECT_EQ(DDM_RegistorSigTaper(ctx, &t, 12, &pt.taperPage), nullptr);
  EXPECT_EQ(+pt.taperPage, before);
  EXPECT_EQ(Count(page), 2);
}

}  // namespace
