/*
 * Checks the byte layout of net pages and net groups, then how they grow and link. A page has a
 * 16-byte header, then slots that start with a 16-bit length and a 16-bit kind, then a 4-byte end
 * record. The tests read raw offsets instead of going through accessors, so a changed field size
 * or header shows up at once. Later tests list such pages in a net group, whose page numbers start
 * at byte 120, and the group in turn is listed in the root.
 */
#include "core/nets/sig_pages.h"

#include <gtest/gtest.h>

#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using SigPages = tolva::test::NetDesign;

uint16_t U16(const void* page, size_t at) { return RecGet<uint16_t>(page, at); }

// A count of 0 asks for the default of 64 slots. The slots end at 16 + 46 * 64 = 2960, where the
// end record (length 4, kind 0xFFFF) brings the total to 2964.
TEST_F(SigPages, NewRatsPageIsPreformattedWithItsEndRecord) {
  void* page = DDM_RatsPageCreate(ctx, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(DataBytes(page), 2964u);
  EXPECT_EQ(Max(page), 64);
  EXPECT_EQ(Count(page), 0);
  EXPECT_EQ(DAM_GetDamCode(No(page)), 10u);
  EXPECT_EQ(DAM_GetPageCode(page), kPageCodeRats);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(U16(page, 16 + 46 * i), 46);
    EXPECT_EQ(U16(page, 18 + 46 * i), 3);
  }
  EXPECT_EQ(U16(page, 2960), 4);
  EXPECT_EQ(U16(page, 2962), 0xFFFF);
}

// One slot of 200 points takes 54 + 26 * 200 = 5254 bytes, so the end record sits at 16 + 5254 =
// 5270. The page is 5354 bytes long, which leaves 80 bytes after that record.
TEST_F(SigPages, NewStringPageHoldsOneSlotOf200Points) {
  void* page = DDM_SigStringPageCreate(ctx, 0, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(DataBytes(page), 5354u);
  EXPECT_EQ(U16(page, 16), 5254);
  EXPECT_EQ(U16(page, 18), 5);
  EXPECT_EQ(RecGet<int32_t>(page, 16 + 42), 200);
  EXPECT_EQ(U16(page, 5270), 4);
  EXPECT_EQ(U16(page, 5272), 0xFFFF);
  EXPECT_EQ(Max(page), 1);
}

TEST_F(SigPages, PageKindsTakeTheirDefaultsAndSizes) {
  // The fixed-size kinds need 16 + 4 = 20 bytes beyond their slots; two tapers of 74 bytes give
  // 168. String pages need 100, so three slots of 12 points come to 3 * 366 + 100 = 1198.
  struct Case {
    void* page;
    uint32_t code;
    uint32_t bytes;
    int32_t max;
  } cases[] = {
      {DDM_PinRefPageCreate(ctx, 0), kPageCodePinRef, 32 * 32 + 20, 32},
      {DDM_SigViaPageCreate(ctx, 0), kPageCodeSigVia, 36 * 64 + 20, 64},
      {DDM_SigTaperPageCreate(ctx), kPageCodeSigTaper, 168, 2},
      {DDM_RatsPageCreate(ctx, 5), kPageCodeRats, 46 * 5 + 20, 5},
      {DDM_SigStringPageCreate(ctx, 3, 12), kPageCodeSigString, 3 * (54 + 26 * 12) + 100, 3},
  };
  for (const Case& c : cases) {
    ASSERT_NE(+c.page, nullptr);
    EXPECT_EQ(DAM_GetPageCode(c.page), +c.code);
    EXPECT_EQ(DataBytes(c.page), +c.bytes);
    EXPECT_EQ(Max(c.page), +c.max);
  }
}

TEST_F(SigPages, UnusedPinReferenceSlotsCarryTheirOwnIndex) {
  void* page = DDM_PinRefPageCreate(ctx, 0);
  for (int i = 0; i < 32; ++i) {
    PinRef ref;
    // Copying the bytes out avoids any demand on the alignment of the slot. The unary plus below
    // passes the macro a value, not a reference into the record.
    std::memcpy(&ref, static_cast<char*>(page) + 16 + 32 * i, sizeof ref);
    EXPECT_EQ(+ref.index, i);
    EXPECT_EQ(+ref.index2, i);
    EXPECT_EQ(+ref.partPage, 0u);
    EXPECT_EQ(+ref.length, 32);
    EXPECT_EQ(+ref.kind, 2);
  }
}

// The record length is a signed 16-bit number: 54 + 26 * 1258 = 32762 fits, while one more point
// gives 32788, above 32767. A negative slot count is refused too, unlike 0, which selects the
// default.
TEST_F(SigPages, StringPagesRefuseMoreThan1258Points) {
  EXPECT_NE(DDM_SigStringPageCreate(ctx, 1, 1258), nullptr);
  EXPECT_EQ(DDM_SigStringPageCreate(ctx, 1, 1259), nullptr);
  EXPECT_EQ(DDM_RatsPageCreate(ctx, -1), nullptr);
}

TEST_F(SigPages, GrowingDoublesKeepsThePageNumberAndZeroesNewSlots) {
  void* page = DDM_RatsPageCreate(ctx, 0);
  // Taken before growing, since other records refer to the page by this number and it has to
  // survive the growth.
  DAMPageNo no = No(page);
  void* grown = DDM_RatsPageGrow(ctx, page);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(No(grown), no);
  EXPECT_EQ(Max(grown), 128);
  EXPECT_EQ(DataBytes(grown), 46u * 128 + 20);
  // Slot 64 begins at 16 + 46 * 64 = 2960, right on the old end record, so storing the 65th record
  // overwrites it.
  EXPECT_EQ(U16(grown, 2960), 4);  // the old end record stays until covered
  EXPECT_EQ(U16(grown, 2962), 0xFFFF);
  for (uint32_t at = 2964; at < DataBytes(grown); ++at) ASSERT_EQ(static_cast<char*>(grown)[at], 0) << at;
  EXPECT_EQ(DDM_RatsPageGrow(ctx, nullptr), nullptr);
  EXPECT_EQ(DDM_SigViaPageGrow(ctx, grown), nullptr);  // not a via page
}

TEST_F(SigPages, NetGroupIsCreatedWithItsNamesAndEmptyList) {
  NetGrpData* grp = DDM_NetGrpCreate(ctx, 7, "GND", "AGND", 0);
  ASSERT_NE(grp, nullptr);
  EXPECT_EQ(DataBytes(grp), 376u);
  EXPECT_EQ(+grp->netNo, 7);
  EXPECT_STREQ(grp->netName, "GND");
  EXPECT_STREQ(grp->secondName, "AGND");
  EXPECT_EQ(+grp->capacity, 64);
  EXPECT_EQ(+grp->count, 0);
  EXPECT_TRUE(NetList().empty());  // the caller adds it to the root
}

// The name is 32 bytes long and 30 are kept: both bytes of the last character go together, so no
// lone lead byte 0x93 ends the name.
TEST_F(SigPages, LongNamesAreCutWithoutSplittingADoubleByteCharacter) {
  std::string name(30, 'A');
  name += "\x93\x64";  // one double-byte character across bytes 30 and 31
  NetGrpData* grp = DDM_NetGrpCreate(ctx, 1, name.c_str(), "", 0);
  EXPECT_EQ(std::strlen(grp->netName), 30u);
}

TEST_F(SigPages, AddingToAMissingNetCreatesTheGroupInTheRootList) {
  void* page = DDM_RatsPageCreate(ctx, 0);
  EXPECT_EQ(DDM_NetGrpAddDataPage(ctx, page, 12, "CLK", "C2"), 1);
  ASSERT_EQ(NetList().size(), 1u);
  auto* grp = static_cast<NetGrpData*>(DAM_GetPage(dam(), NetList()[0]));
  EXPECT_EQ(+grp->netNo, 12);
  EXPECT_STREQ(grp->netName, "CLK");
  EXPECT_EQ(+grp->capacity, 64);
  EXPECT_EQ(RecGet<DAMPageNo>(grp, 120), No(page));
  // The result is the number of pages now in the group. The net number alone finds the group, so
  // empty names do no harm here.
  EXPECT_EQ(DDM_NetGrpAddDataPage(ctx, DDM_RatsPageCreate(ctx, 0), 12, "", ""), 2);
  EXPECT_EQ(NetList().size(), 1u);
}

TEST_F(SigPages, The65thDataPageDoublesTheGroup) {
  std::vector<DAMPageNo> pages;
  for (int i = 0; i < 64; ++i) {
    void* p = DDM_SigTaperPageCreate(ctx);
    pages.push_back(No(p));
    ASSERT_EQ(DDM_NetGrpAddDataPage(ctx, p, 3, "N3", ""), i + 1);
  }
  DAMPageNo grpNo = NetList()[0];
  void* last = DDM_SigTaperPageCreate(ctx);
  EXPECT_EQ(DDM_NetGrpAddDataPage(ctx, last, 3, "N3", ""), 65);
  EXPECT_EQ(NetList()[0], grpNo);
  // Fetched by number after the growth, because a pointer from before it need not point at the
  // enlarged group.
  auto* grp = static_cast<NetGrpData*>(DAM_GetPage(dam(), grpNo));
  EXPECT_EQ(+grp->capacity, 128);
  EXPECT_EQ(DataBytes(grp), 120u + 4 * 128);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(RecGet<DAMPageNo>(grp, 120 + 4 * i), pages[i]);
  // Entry 64 lies at byte 376, just past the end of a 64-entry group. The entry after it must read
  // 0, as unused entries do.
  EXPECT_EQ(RecGet<DAMPageNo>(grp, 120 + 4 * 64), No(last));
  EXPECT_EQ(RecGet<DAMPageNo>(grp, 120 + 4 * 65), 0u);
}

TEST_F(SigPages, RecordWalkAdvancesByTheSignedLength) {
  void* page = DDM_SigStringPageCreate(ctx, 2, 3);
  char* first = static_cast<char*>(page) + 16;
  // The step is the record's own length, 54 + 26 * 3 = 132, which leads to the second slot.
  EXPECT_EQ(DDM_SigRecNext(ctx, first), first + 54 + 78);
}

}  // namespace
