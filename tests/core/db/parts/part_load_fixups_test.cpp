/*
 * Checks two repairs made after a design is loaded: placement angles are rescaled or brought into
 * one turn, and repeated entries of the shape list are cleared. The angle tests read both the
 * stored part record and its indexed form, since the two must agree afterwards.
 */
#include "core/db/parts/part_load_fixups.h"

#include <gtest/gtest.h>

#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/nets/sym_walk_internal.h"
#include "tests/core/db/parts/parts_fixture.h"

namespace {

// The angle sits above the low eight bits, which hold the mirror value. Going through uint32_t
// lets a negative angle be shifted as a 24-bit two's complement number.
constexpr uint32_t Word(int32_t angle, uint32_t mirror = 0) { return (static_cast<uint32_t>(angle) << 8) | mirror; }

struct PartLoadFixups : parts_test::PartsDesign {
  DataPH* shape = nullptr;
  TextRec* shapeText = nullptr;
  void SetUp() override {
    PartsDesign::SetUp();
    shape = MakeShape("S", {{1, "1", 0, 0}});
    DataPH* texts = PDP_AllocNewDataArea_ShpTxt(2, shape->key[3].value, 1);
    shapeText = &PdpRecords<TextRec>(texts)[texts->cnt++];
    *shapeText = TextRec{};
    shapeText->kind = kTextKind;
    shapeText->flags = Word(900, 1);
    shapeText->work = 5;  // a stale work word of the file
  }
  SymbolRec* Record(DataPH* part) { return PdpRecords<SymbolRec>(part); }
};

// 900 tenths of a degree become 90000 thousandths, a factor of 100, and the low byte stays as it
// was.
TEST_F(PartLoadFixups, OldFilesHaveTheirAnglesInThousandthsAfterwards) {
  DataPH* a = Place(shape, "U1", "P", 0, 0, Word(900));
  DataPH* b = Place(shape, "U2", "P", 0, 0, Word(900));
  TextRec free{};
  free.kind = kTextKind;
  free.flags = Word(-450, 2);
  DataPH* page = nullptr;
  TextRec* freeText = PDT_InsertNewData(3, &free, &page);
  ASSERT_NE(freeText, nullptr);
  ASSERT_EQ(SymPartCount(ctx), 2);
  EXPECT_EQ(FilLoad_SymRotCorrect(ctx, kLastTenthDegreeVersion), 1);
  EXPECT_EQ(Record(a)->placement, Word(90000));
  EXPECT_EQ(Record(b)->placement, Word(90000));
  EXPECT_EQ(SymPartAt(ctx, 0)->placement, Word(90000));
  EXPECT_EQ(shapeText->flags, Word(90000, 1));  // once, though two parts use the shape
  EXPECT_EQ(shapeText->work, 1);
  EXPECT_EQ(freeText->flags, Word(-45000, 2));
}

// -1000 gains a full turn and becomes 359000, while 360000 wraps to 0 with its mirror bit kept.
TEST_F(PartLoadFixups, NewerFilesKeepTheirAnglesButAllAreBroughtIntoOneTurn) {
  DataPH* a = Place(shape, "U1", "P", 0, 0, Word(900));
  DataPH* b = Place(shape, "U2", "P", 0, 0, Word(-1000));
  DataPH* c = Place(shape, "U3", "P", 0, 0, Word(360000, 1));
  EXPECT_EQ(FilLoad_SymRotCorrect(ctx, kLastTenthDegreeVersion + 1), 1);
  EXPECT_EQ(Record(a)->placement, Word(900));
  EXPECT_EQ(Record(b)->placement, Word(359000));
  EXPECT_EQ(SymPartAt(ctx, 1)->placement, Word(359000));
  EXPECT_EQ(Record(c)->placement, Word(0, 1));
  EXPECT_EQ(shapeText->flags, Word(900, 1));
}

// pa is entered at n and again at n + 2, so slot n is zeroed but not removed, and pb keeps its
// place at n + 1.
TEST_F(PartLoadFixups, TheLastOccurrenceOfARepeatedShapeEntryStays) {
  const int32_t n = DDM_SLIB_GetCount(ctx, 0);
  void* pa = DAM_CreatePage(dam(), 5, 0x3010, 64);
  void* pb = DAM_CreatePage(dam(), 5, 0x3010, 64);
  for (void* p : {pa, pb, pa}) ASSERT_NE(DDM_SLIBInfData_AddShapePage(ctx, p), nullptr);
  ASSERT_EQ(DDM_Load_SLIBCheck(ctx), 1);
  EXPECT_EQ(DDM_SLIB_GetEntry(ctx, 0, n), 0u);
  EXPECT_EQ(DDM_SLIB_GetEntry(ctx, 0, n + 1), DAM_GetPageNo(dam(), pb));
  EXPECT_EQ(DDM_SLIB_GetEntry(ctx, 0, n + 2), DAM_GetPageNo(dam(), pa));
}

}  // namespace
