/*
 * Exercises the aperture table: its state when new, lookups by number, the thermal shape check,
 * the first-row queries and a round trip through an editable copy. Init sizes and opens the table,
 * the tests then write rows directly into its memory, and the library calls read them back. Row 0
 * is a placeholder without a size, returned for a number that no row holds.
 */
#include "core/tables/aperture_table.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "tests/core/tables/design_tables_fixture.h"

namespace {

struct ApertureTable : tolva::test::DesignTables {
  DataPH* t = nullptr;
  void Init(int32_t max = 256) {
    // The maximum has to be set before the module is initialised, as the new table takes its row
    // count from it.
    sys()->maxAPSize = max;
    ASSERT_EQ(TSZ_ModuleInit(ctx, 0), 1);
    t = DDM_Open_APSizeTable(ctx);
    ASSERT_NE(t, nullptr);
  }
  void* data() { return DAM_GetPageData(t); }
  // Picks a row by position, not by number. The two agree in a new table but part once a cleared
  // row has been squeezed out.
  TszTblRec& row(int k) { return reinterpret_cast<TszTblRec*>(static_cast<char*>(data()) + kTszRowsOffset)[k]; }
  // Rows of the copy count from 0, so copy row i corresponds to table row i + 1.
  static TszTblRec& copyRow(void* copy, int i) {
    return reinterpret_cast<TszTblRec*>(static_cast<char*>(copy) + kTszCopyHeadBytes)[i];
  }
};

TEST_F(ApertureTable, NewTableHasItsSizeAndEmptyNumberedRows) {
  Init();
  EXPECT_EQ(DataBytes(data()), 256u * 80 + 92);
  EXPECT_EQ(static_cast<TszTableHead*>(data())->size, 256 * 80 + 92);
  EXPECT_EQ(TSZ_Get_LinTbl_UseNum(t), 256);
  EXPECT_EQ(TSZ_Get_TszTbl_DispNum(t), 256);
  EXPECT_EQ(TSZ_Get_TszClass(), t);
  EXPECT_EQ(DDM_GetCachedPage(ctx, kDdmAPSizeTable), t);
  EXPECT_EQ(row(0).number, 0);
  for (int k = 1; k <= 256; ++k) {
    SCOPED_TRACE(k);
    const TszTblRec* r = TSZ_Get_TszTblRec(t, k);
    EXPECT_EQ(r, &row(k));
    EXPECT_EQ(r->number, k);
    EXPECT_EQ(r->dCode, 0);
    EXPECT_EQ(TSZ_Get_Expenditure(r), 0u);
    EXPECT_EQ(TSZ_Get_Classification(r), 0u);
    EXPECT_EQ(TSZ_Get_ShpCode(r), 0);
    EXPECT_EQ(TSZ_Get_OutWidthXY(r).x, 0);
    EXPECT_EQ(r->pageNo, 0u);
  }
  // With no row in use the first-row queries give -1 and the largest size is 0 by 0. The thermal
  // check still gives 1, as no row fails it.
  EXPECT_EQ(DDM_Tsz_Use1stIdx2(ctx), -1);
  EXPECT_EQ(DDM_Tsz_Use1stIdx(ctx, 0), -1);
  FmtXY m = TSZ_GetMaxSize(ctx);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, 0);
  EXPECT_EQ(IsThermalShapableTSZ(ctx), 1);
}

TEST_F(ApertureTable, RowsPast256GetAutomaticDCodes) {
  Init(300);
  EXPECT_EQ(row(256).dCode, 0);
  // Past row 256 the D code is the row number plus 9: 257 gives 266 and 300 gives 309. Row 256
  // itself still has 0.
  EXPECT_EQ(row(257).dCode, 266);
  EXPECT_EQ(row(300).dCode, 309);
}

TEST_F(ApertureTable, ThermalShapability) {
  Init();
  struct Case {
    uint32_t cls;
    uint16_t shape;
    int32_t outX, outY, inX, inY;
    int expected;
  };
  const Case cases[] = {
      {2, 4, 100000, 0, 60000, 0, 1},       // given by its X widths
      {2, 4, 100000, 100000, 60000, 0, 0},  // outer Y set
      {2, 4, 100000, 0, 100000, 0, 0},      // inner not inside the outer width
      {2, 7, 100000, 0, 60000, 5, 0},       // inner Y set
      {2, 5, 100000, 0, 0, 0, 0},           // no inner width
      {2, 6, 100000, 0, -5, 0, 0},
      {2, 4, 0, 100000, 0, 0, 1},           // no outer X
      {2, 3, 100000, 100000, 0, 0, 1},      // not a thermal shape
      {2, 8, 100000, 100000, 0, 0, 1},
      {1, 4, 100000, 100000, 0, 0, 1},      // not of the thermal class
  };
  for (const Case& c : cases) {
    TszTblRec r{};
    // The class sits above the two low bits, so class 2 is stored as 8.
    r.flags = c.cls << 2;
    r.shape = c.shape;
    r.outX = c.outX;
    r.outY = c.outY;
    r.inX = c.inX;
    r.inY = c.inY;
    EXPECT_EQ(IsThermalShapableTSZrec(&r), c.expected) << c.cls << " " << c.shape << " " << c.outX << " " << c.outY
                                                       << " " << c.inX << " " << c.inY;
  }
  // One failing row is enough to make the answer for the whole table 0. This one fails because its
  // outer Y is set.
  row(9).flags = 2 << 2;
  row(9).shape = 4;
  row(9).outX = 100;
  row(9).outY = 100;
  EXPECT_EQ(IsThermalShapableTSZ(ctx), 0);
}

TEST_F(ApertureTable, FirstRowQueriesAndLargestSize) {
  Init();
  row(3).flags = 0;  // line
  row(3).outX = 50;
  row(4).flags = 1 | (3 << 2);  // flash, clearance
  row(4).outX = 70;
  row(4).outY = 900;
  row(5).flags = 2 | (1 << 2);  // both, land
  row(5).outX = 60;
  row(6).flags = 2;
  row(6).outX = 0;
  // Rows 1 and 2 also have flags 0 but no size, so they count as unused and row 3 is the first
  // line row.
  EXPECT_EQ(DDM_Tsz_Use1stIdx(ctx, 0), 3);
  EXPECT_EQ(DDM_Tsz_Use1stIdx(ctx, 2), 5);
  EXPECT_EQ(DDM_Tsz_Use1stIdx(ctx, 1), 4);
  EXPECT_EQ(DDM_Tsz_Use1stIdx2(ctx), 5);
  FmtXY m = TSZ_GetMaxSize(ctx);
  // The largest X is 70, out of 50, 70 and 60; only row 4 has a Y.
  EXPECT_EQ(m.x, 70);
  EXPECT_EQ(m.y, 900);
  EXPECT_EQ(TSZ_Get_InsideWidthXY(&row(4)).y, 0);
}

TEST_F(ApertureTable, AClearedRowMovesLaterNumbersAndTheyAreStillFound) {
  Init();
  row(3).outX = 333;
  // Number 0 alone marks the row as cleared. The size 222 is left in it to show that leftover data
  // does not keep a row alive.
  row(2).number = 0;
  row(2).outX = 222;
  void* copy = DDM_OpenAPSizeTable(ctx);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(MemSize(copy), 257u * 80 + 8);
  // Opening the copy closes the gap: number 3 moves up to copy row 1, number 256 to copy row 254,
  // and the last row is left with number 0.
  EXPECT_EQ(copyRow(copy, 1).number, 3);
  EXPECT_EQ(copyRow(copy, 255).number, 0);
  EXPECT_EQ(DDM_UpdateAPSizeTable(ctx, copy), 1);
  EXPECT_EQ(row(2).number, 3);
  EXPECT_EQ(row(256).number, 0);
  // Number 3 now sits in row 2, so the lookup has to go by the stored number; taking row 3 would
  // give the aperture numbered 4.
  EXPECT_EQ(TSZ_Get_TszTblRec(t, 3)->outX, 333);
  EXPECT_EQ(TSZ_Get_TszTblRec(t, 256), &row(255));
  // A number no row holds gives the placeholder, with no size.
  for (int32_t k : {2, 0, -1, 257, 100000}) {
    const TszTblRec* r = TSZ_Get_TszTblRec(t, k);
    EXPECT_EQ(r, &row(0)) << k;
    EXPECT_EQ(TSZ_Get_OutWidthXY(r).x, 0) << k;
  }
  // The copy is still open after the update and is closed by its own call.
  EXPECT_EQ(DDM_CloseAPSizeTable(ctx, copy), 1);
}

}  // namespace
