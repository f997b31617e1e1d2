/*
 * Exercises the hole table: its contents when new, lookup by hole number, the field accessors and
 * the write-back of an edit copy. The fixture creates the table in a fresh design and keeps its
 * page data in d, so a test can set a row or the head directly and read it through the context
 * calls. Holes are found by number and not by row, which matters once an update has closed the gap
 * of a cleared row.
 */
#include "core/tables/hole_table.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/core/tables/design_tables_fixture.h"

namespace {

struct HoleTable : tolva::test::DesignTables {
  void* d = nullptr;
  void SetUp() override {
    DesignTables::SetUp();
    ASSERT_EQ(THL_ModuleInit(ctx, 0), 1);
    d = DDM_Open_HoleTable(ctx);
    ASSERT_NE(d, nullptr);
  }
  HoleTblRec& row(int k) { return reinterpret_cast<HoleTblRec*>(static_cast<char*>(d) + kHoleRowsOffset)[k]; }
  HoleTableHead* head() { return static_cast<HoleTableHead*>(d); }
};

TEST_F(HoleTable, NewTableHas128NumberedEmptyRows) {
  EXPECT_EQ(DataBytes(d), 128u * 48 + 60);
  // The 128 numbered rows take 6144 bytes, and 60 more hold the head and row 0, 6204 in all.
  EXPECT_EQ(head()->size, 128 * 48 + 60);
  EXPECT_EQ(THL_Get_HoleTbl_UseNum(ctx), 128);
  EXPECT_EQ(THL_Get_HoleTbl_DispNum(ctx), 128);
  EXPECT_EQ(row(0).number, 0);
  for (int k = 1; k <= 128; ++k) {
    SCOPED_TRACE(k);
    const HoleTblRec* r = THL_Get_HoleTblRec(ctx, k);
    ASSERT_EQ(r, &row(k));
    EXPECT_EQ(THL_GetHoleNo(ctx, r), k);
    EXPECT_EQ(THL_GetHoleDBcno(ctx, r), 0);
    EXPECT_EQ(THL_GetHoleToolNo(ctx, r), 0);
    EXPECT_EQ(THL_GetHoleColor(ctx, r), 0);
    EXPECT_EQ(THL_GetFromLayer(ctx, r), 0);
    EXPECT_EQ(THL_GetToLayer(ctx, r), 0);
    EXPECT_EQ(THL_GetHoleType(ctx, r), 0u);
    EXPECT_EQ(THL_GetHoleShpCode(ctx, r), 0);
    EXPECT_EQ(THL_GetHoleSize(ctx, r).x, 0);
    EXPECT_STREQ(THL_GetHoleName(ctx, r), "");
  }
  // Initialising again keeps the existing table, so the data pointer in d stays valid.
  EXPECT_EQ(THL_ModuleInit(ctx, 0), 1);
  EXPECT_EQ(DDM_Open_HoleTable(ctx), d);
}

TEST_F(HoleTable, RowLookupIsBoundedByTheCount) {
  // Row 0 exists in the page but is not a hole, so number 0 finds nothing, just like 129 and -4.
  EXPECT_EQ(THL_Get_HoleTblRec(ctx, 0), nullptr);
  EXPECT_EQ(THL_Get_HoleTblRec(ctx, 129), nullptr);
  EXPECT_EQ(THL_Get_HoleTblRec(ctx, -4), nullptr);
  head()->useNum = 1 << 30;  // from a broken file
  EXPECT_EQ(THL_Get_HoleTblRec(ctx, 100000), nullptr);
  EXPECT_EQ(THL_GetHoleColorNo(ctx, 100000), 0);
}

TEST_F(HoleTable, AccessorsReadTheirFields) {
  HoleTblRec& r = row(7);
  r.dbConvNo = 3;
  r.toolNo = 12;
  r.colour = 5;
  r.fromLayer = 1;
  r.toLayer = 4;
  // Bits 8 to 11 of the type hold the hole shape, so 1 << 8 reads back as shape 1, the square,
  // whatever the low bits say.
  r.type = 1 | (1 << 8);
  r.shapeCode = 9;
  r.sizeX = 80000;
  r.sizeY = 90000;
  std::strcpy(r.name, "drill");
  const HoleTblRec* p = THL_Get_HoleTblRec(ctx, 7);
  EXPECT_EQ(THL_GetHoleDBcno(ctx, p), 3);
  EXPECT_EQ(THL_GetHoleToolNo(ctx, p), 12);
  EXPECT_EQ(THL_GetHoleColorNo(ctx, 7), 5);
  EXPECT_EQ(THL_GetFromLayer(ctx, p), 1);
  EXPECT_EQ(THL_GetToLayer(ctx, p), 4);
  EXPECT_EQ((THL_GetHoleType(ctx, p) >> 8) & 0xF, kHoleShapeSquare);
  EXPECT_EQ(THL_GetHoleShpCode(ctx, p), 9);
  EXPECT_EQ(THL_GetHoleSize(ctx, p).x, 80000);
  EXPECT_EQ(THL_GetHoleSize(ctx, p).y, 90000);
  EXPECT_STREQ(THL_GetHoleName(ctx, p), "drill");
}

TEST_F(HoleTable, UpdateRecountsRowsAndDisplayCount) {
  struct Case {
    int32_t rows, shown, wantRows, wantShown;
  };
  // The display count is held between 0 and the row count: 5 shown of 3 rows becomes 3, 2 of 5
  // stays 2, and -1 becomes 0.
  for (Case c : {Case{3, 5, 3, 3}, Case{5, 2, 5, 2}, Case{4, -1, 4, 0}}) {
    // Each case leaves a smaller count in the page. Without this reset the second case would ask
    // for 5 rows from a copy opened on a table of 3.
    head()->useNum = 128;
    auto* copy = static_cast<HoleCopyHead*>(DDM_OpenHoleTable(ctx));
    ASSERT_NE(copy, nullptr);
    copy->useNum = c.rows;
    copy->dispNum = c.shown;
    EXPECT_EQ(DDM_UpdateHoleTable(ctx, copy), 1);
    EXPECT_EQ(THL_Get_HoleTbl_UseNum(ctx), c.wantRows) << c.rows << "/" << c.shown;
    EXPECT_EQ(THL_Get_HoleTbl_DispNum(ctx), c.wantShown) << c.rows << "/" << c.shown;
    DDM_CloseHoleTable(ctx, copy);
  }
}

TEST_F(HoleTable, HolesAreFoundByNumberAfterARowIsCleared) {
  row(1).number = 0;
  row(3).colour = 6;
  void* copy = DDM_OpenHoleTable(ctx);
  DDM_UpdateHoleTable(ctx, copy);
  DDM_CloseHoleTable(ctx, copy);
  // Number 1 is gone and the rows behind it moved up by one, so number 3 is in row 2 together with
  // its colour.
  EXPECT_EQ(row(2).number, 3);
  EXPECT_EQ(THL_Get_HoleTblRec(ctx, 3), &row(2));
  EXPECT_EQ(THL_GetHoleColorNo(ctx, 3), 6);
  // A number that no row holds gives null here, not a placeholder row, so callers of the row
  // lookup must be ready for null.
  EXPECT_EQ(THL_Get_HoleTblRec(ctx, 1), nullptr);
}

}  // namespace
