/*
 * Checks the inner-layer conduction table as it is stored in a design: its creation values, its
 * lookups, and the working copy that is opened, changed and written back. Row 0 holds the heads,
 * the via numbers to change from, and rows 1 to 64 hold one net each with the vias to change to,
 * column by column. The fixture's pointer leads straight into the design's page, so tests write
 * rows there and then ask through the context. A copy gathers the rows of all the table's pages
 * without the first page's head row, and stays with the context until it is closed.
 */
#include "core/db/pages/inner_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/heap/heap.h"
#include "core/db/pages/table_page_find_internal.h"
#include "core/db/store/table_page_list.h"
#include "platform/sjis.h"
#include "tests/core/db/pages/design_fixture.h"

namespace {

// A pin's figure record on via 'viaNo'.
QNFigRec Pin(int32_t viaNo) {
  QNFigRec rec{};
  rec.kind = kFigKindVia;
  rec.tableNo = viaNo;
  rec.pinNo = 1;
  return rec;
}

struct InnerTableTest : tolva::test::DesignFixture {
  InnerTable* t = nullptr;
  void SetUp() override {
    DesignFixture::SetUp();
    ASSERT_EQ(DDM_Init_InnerTable(ctx), 1);
    t = DDM_Open_InnerTable(ctx);
    ASSERT_NE(t, nullptr);
  }
  // Writes the row directly into the page, with the net number that belongs to its position: row 5
  // gets 105, the number the lookups by net expect.
  void Name(int row, const char* name, int32_t code = 0) {
    std::memset(t->rows[row].name, 0, kInnerNameBytes);
    std::strcpy(t->rows[row].name, name);
    t->rows[row].netNo = kInnerNetNoBase + row;
    t->rows[row].code = code;
  }
};

TEST_F(InnerTableTest, CreationValues) {
  EXPECT_EQ(PGS_DataBytes(t), 7414u);
  EXPECT_EQ(DAM_GetPageHeader(t)->dataCode, kPageCodeInnerTable);
  EXPECT_EQ(+t->rowCount, 64);
  EXPECT_EQ(std::string(t->rows[0].name), plat::ToSjis("部品構成図形  "));
  for (int n = 0; n <= 64; ++n) {
    const InnerTableRow& r = t->rows[n];
    EXPECT_EQ(+r.rowNo, n);
    EXPECT_EQ(+r.reserved, 0);
    EXPECT_EQ(+r.netNo, -1);
    EXPECT_EQ(+r.code, 0);
    for (int c = 0; c < kInnerColumns; ++c) EXPECT_EQ(+r.via[c], 0);
    if (n) {
      EXPECT_STREQ(r.name, "              ");
    }
  }
  // Found again by a later context; initialising again makes no second page.
  Reopen();
  // The same address comes back because the store stays in memory across Reopen; only the context
  // is new.
  EXPECT_EQ(DDM_Open_InnerTable(ctx), t);
  EXPECT_EQ(DDM_Init_InnerTable(ctx), 1);
  EXPECT_EQ(DDM_TablePageList_Count(DDM_Open_TablePageList(ctx)), 1);
}

TEST_F(InnerTableTest, InitRowsRefusesBadRanges) {
  // The range is first to last, both included, and rows is indexed by row number. So 64 to 64
  // fills just rows[64], the last element, while a last row of 65 would run past the array.
  InnerTableRow rows[65];
  EXPECT_EQ(INN_InitRows(-1, 3, rows), 0);
  EXPECT_EQ(INN_InitRows(4, 3, rows), 0);
  EXPECT_EQ(INN_InitRows(0, 65, rows), 0);
  EXPECT_EQ(INN_InitRows(64, 64, rows), 1);
  EXPECT_EQ(rows[64].rowNo, 64);
}

TEST_F(InnerTableTest, FreshTableLookups) {
  EXPECT_EQ(INN_UseNetNameCheck(ctx, "VCC"), -1);
  // Trailing blanks are cut on both sides before comparing, so 14 blanks equal an empty name. The
  // answer is 1 and not 0 because row 0 carries its title.
  EXPECT_EQ(INN_UseNetNameCheck(ctx, ""), 1);  // an empty row matches an empty name
  EXPECT_EQ(INN_UseNetNameCheck(ctx, "   "), 1);
  char name[kInnerNameBytes];
  // 100 to 164 are the numbers that rows 0 to 64 would have, but each row still holds -1, so none
  // is found.
  for (int32_t no = 100; no <= 164; ++no) EXPECT_EQ(INN_GetNameFromNetNo(ctx, no, name), 0);
  // Via 0 equals the heads' creation value, so the pin could match a head; the lookups still give
  // -1 because no row carries the code.
  const QNFigRec pin = Pin(0);
  for (int32_t code : {int32_t{'A'}, int32_t{'1'}, int32_t{0xFF}}) EXPECT_EQ(INN_Get_ChangeVia_Code(ctx, code, &pin), -1) << code;
}

// A change takes two steps: find the row by name or code, then the column whose head equals the
// present via. Via 12 is the head of column 3, so VCC gives 40 from row 5. Via 13 is in no head
// and gives -1.
TEST_F(InnerTableTest, LookupsByNameCodeAndNetNumber) {
  t->rows[0].via[3] = 12;
  Name(5, "VCC", 'A');
  t->rows[5].via[3] = 40;
  Name(7, "GND  ", 'A');  // same code, later row
  t->rows[7].via[3] = 50;
  EXPECT_EQ(INN_UseNetNameCheck(ctx, "VCC  "), 5);
  EXPECT_EQ(INN_UseNetNameCheck(ctx, "GND"), 7);
  // Case matters, and blanks are cut at the end only, so a leading blank makes another name.
  EXPECT_EQ(INN_UseNetNameCheck(ctx, "vcc"), -1);
  EXPECT_EQ(INN_UseNetNameCheck(ctx, " VCC"), -1);
  EXPECT_EQ(INN_Get_ChangeVia_Name(ctx, "VCC", 12), 40);
  EXPECT_EQ(INN_Get_ChangeVia_Name(ctx, "VCC", 13), -1);
  EXPECT_EQ(INN_Get_ChangeVia_Name(ctx, "NONE", 12), -1);
  const QNFigRec on12 = Pin(12), on13 = Pin(13);
  EXPECT_EQ(INN_Get_ChangeVia_Code(ctx, 'A', &on12), 40);  // the lower row wins
  EXPECT_EQ(INN_Get_ChangeVia_Code(ctx, 'A', &on13), -1);
  EXPECT_EQ(INN_Get_ChangeVia_Code(ctx, 'B', &on12), -1);
  EXPECT_EQ(INN_Get_ChangeVia_Code(ctx, 'A', nullptr), -1);
  char name[kInnerNameBytes];
  EXPECT_EQ(INN_GetNameFromNetNo(ctx, 105, name), 1);
  EXPECT_STREQ(name, "VCC");
  // 99 and 165 lie just outside the numbers 100 to 164 that the 65 rows can have.
  EXPECT_EQ(INN_GetNameFromNetNo(ctx, 99, name), 0);
  EXPECT_EQ(INN_GetNameFromNetNo(ctx, 165, name), 0);
}

TEST_F(InnerTableTest, UnterminatedNamesFromAFileAreReadWithinTheirField) {
  std::memset(t->rows[2].name, 'N', kInnerNameBytes);
  t->rows[2].netNo = 102;
  // The lookup can match all kInnerNameBytes characters, whereas the name handed out below loses
  // its last one to make room for the terminator.
  EXPECT_EQ(INN_UseNetNameCheck(ctx, std::string(kInnerNameBytes, 'N').c_str()), 2);
  char name[kInnerNameBytes];
  EXPECT_EQ(INN_GetNameFromNetNo(ctx, 102, name), 1);
  EXPECT_EQ(std::strlen(name), size_t(kInnerNameBytes - 1));
}

// Rows 1 to 64 now carry the numbers 9, 3, 3, 4 and so on up to 64. Sorted by number the copy
// begins 3, 3, and its last row, index 63, is 64. Equal numbers are both kept.
TEST_F(InnerTableTest, CopyTakesTheRowsSortedAndIsKeptUntilClosed) {
  t->rows[1].rowNo = 9;
  t->rows[2].rowNo = 3;
  InnerTableCopy* copy = DDM_OpenInnerTable(ctx);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(+copy->rowCount, 64);
  EXPECT_EQ(+copy->rowCount2, 64);
  EXPECT_EQ(+copy->rows[0].rowNo, 3);
  EXPECT_EQ(+copy->rows[1].rowNo, 3);  // row 3 keeps its number too
  EXPECT_EQ(+copy->rows[63].rowNo, 64);
  // A second open returns the copy already held by the context, so changes made in it are shared;
  // closing empties the context's slot.
  EXPECT_EQ(DDM_OpenInnerTable(ctx), copy);
  EXPECT_NE(DDM_CloseInnerTable(ctx, copy), 0);
  EXPECT_EQ(+ctx->copies[kDdmCopyInner], nullptr);
}

// Copy row i goes to page row i + 1, since the head row is not part of the copy. Rows beyond the
// new count keep their old content, so a reader must go by rowCount.
TEST_F(InnerTableTest, UpdateWritesFromRowOneAndLeavesTheRestAlone) {
  InnerTableCopy* copy = DDM_OpenInnerTable(ctx);
  ASSERT_NE(copy, nullptr);
  copy->rowCount = copy->rowCount2 = 2;
  std::strcpy(copy->rows[0].name, "A");
  std::strcpy(copy->rows[1].name, "B");
  std::strcpy(t->rows[3].name, "old");
  EXPECT_EQ(DDM_UpdateInnerTable(ctx, copy), 1);
  EXPECT_EQ(+t->rowCount, 2);
  EXPECT_STREQ(t->rows[1].name, "A");
  EXPECT_STREQ(t->rows[2].name, "B");
  EXPECT_STREQ(t->rows[3].name, "old");
  EXPECT_EQ(+t->rows[0].rowNo, 0);
  DDM_CloseInnerTable(ctx, copy);
}

TEST_F(InnerTableTest, RowsSpreadOverASecondPageFromItsRowZero) {
  // The page must also be added to the table-page list, as the table's pages are found through it.
  auto* second = static_cast<InnerTable*>(DAM_CreatePage(ctx->dam, kDamTables, kPageCodeInnerTable, sizeof(InnerTable)));
  ASSERT_NE(second, nullptr);
  ASSERT_GT(DDM_TablePageList_Add(ctx, second), 0);
  second->rowCount = 2;
  second->rows[0].rowNo = 65;
  second->rows[1].rowNo = 66;
  second->rows[2].rowNo = 99;  // beyond the count: not taken
  InnerTableCopy* copy = DDM_OpenInnerTable(ctx);
  ASSERT_NE(copy, nullptr);
  // The first page gives 64 rows from its row 1 on, the second gives 2 from its row 0, so the copy
  // has 66 and the second page starts at index 64.
  EXPECT_EQ(+copy->rowCount, 66);
  EXPECT_EQ(+copy->rows[64].rowNo, 65);
  EXPECT_EQ(+copy->rows[65].rowNo, 66);
  copy->rows[65].code = 'Z';
  // Zeroed so that the 2 expected below can only come from the update: 66 rows less the 64 that
  // fit on the first page.
  second->rowCount = 0;
  EXPECT_EQ(DDM_UpdateInnerTable(ctx, copy), 1);
  EXPECT_EQ(+t->rowCount, 64);
  EXPECT_EQ(+second->rowCount, 2);
  EXPECT_EQ(+second->rows[1].code, 'Z');
  DDM_CloseInnerTable(ctx, copy);
}

// Counts are limited at both ends: opening cuts 100000 down to the 64 rows of the page, and
// updating does not go by a count larger than the copy's block. A negative count leaves no rows,
// and then no copy is made.
TEST_F(InnerTableTest, BadCountsFromAFileStayInsideThePage) {
  t->rowCount = 100000;
  InnerTableCopy* copy = DDM_OpenInnerTable(ctx);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(+copy->rowCount, 64);
  copy->rowCount = 1 << 30;  // a caller's count beyond its block
  EXPECT_EQ(DDM_UpdateInnerTable(ctx, copy), 1);
  EXPECT_EQ(+t->rowCount, 64);
  DDM_CloseInnerTable(ctx, copy);
  t->rowCount = -5;
  EXPECT_EQ(DDM_OpenInnerTable(ctx), nullptr);
}

using InnerTableNone = tolva::test::DesignFixture;

// Uses the plain design fixture, so no table page exists. An empty name now gives -1 instead of
// row 1, and an update without a table returns 1 before it needs the copy, which is null here.
TEST_F(InnerTableNone, DesignWithoutTheTable) {
  EXPECT_EQ(DDM_Open_InnerTable(ctx), nullptr);
  EXPECT_EQ(INN_UseNetNameCheck(ctx, ""), -1);
  EXPECT_EQ(DDM_OpenInnerTable(ctx), nullptr);
  EXPECT_EQ(DDM_UpdateInnerTable(ctx, nullptr), 1);
}

}  // namespace
