/*
 * Exercises the default via table: its contents when new, its accessors, its use switch, the edit
 * copy of its rows and the copy of its level names. The fixture creates the table in a fresh
 * design and keeps the page data in d, which the head and row helpers view as typed records. The
 * edit tests open a copy, update the page from it and close it, then read the page again. Lookups
 * go by via number, because an update can move a number to another row.
 */
#include "core/tables/defvia_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "core/base/heap/heap.h"
#include "tests/core/tables/design_tables_fixture.h"

namespace {

struct DefViaTable : tolva::test::DesignTables {
  void* d = nullptr;
  void SetUp() override {
    DesignTables::SetUp();
    ASSERT_EQ(TDV_ModuleInit(ctx, 0), 1);
    d = DDM_Open_DefViaTable(ctx);
    ASSERT_NE(d, nullptr);
  }
  DefViaTableHead* head() { return static_cast<DefViaTableHead*>(d); }
  DefViaTblRec& row(int r) {
    return reinterpret_cast<DefViaTblRec*>(static_cast<char*>(d) + kDefViaRowsOffset)[r];
  }
  // A copy has no placeholder row in front, so in a full table number n is at index n - 1 here,
  // while the page has it at row n.
  static DefViaTblRec& copyRow(void* copy, int i) {
    return reinterpret_cast<DefViaTblRec*>(static_cast<char*>(copy) + kDefViaCopyHeadBytes)[i];
  }
  // One open-and-update cycle of the table editor.
  void Cycle() {
    void* copy = DDM_OpenDefViaTable(ctx);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(DDM_UpdateDefViaTable(ctx, copy), 1);
    DDM_CloseDefViaTable(ctx, copy);
  }
};

TEST_F(DefViaTable, NewTableHas128NumberedRowsAndTheDefaults) {
  // The 128 numbered rows take 54528 bytes, and the 788 for the head and row 0 bring the data to
  // 55316. The size stored in the head is 4 less than that.
  EXPECT_EQ(DataBytes(d), 128u * 426 + 788);
  EXPECT_EQ(head()->size, 55312);
  EXPECT_EQ(head()->version, 0);
  EXPECT_EQ(TDV_Get_DefViaTbl_UseNum(d), 128);
  EXPECT_EQ(TDV_Get_DefViaTbl_DispNum(d), 128);
  EXPECT_EQ(TDV_GetActiveDefViaNo(d), 1);
  EXPECT_EQ(DDM_GetDefViaUse(ctx), 0);
  EXPECT_EQ(row(0).number, 0);
  for (int n = 1; n <= 128; ++n) {
    SCOPED_TRACE(n);
    const DefViaTblRec* r = TDV_Get_DefViaTblRec(d, n);
    ASSERT_EQ(r, &row(n));
    EXPECT_EQ(TDV_GetDefViaNo(r), n);
    EXPECT_EQ(TDV_GetDBcno(r), 0);
    EXPECT_EQ(TDV_GetColor(r), 0);
    EXPECT_STREQ(TDV_GetDefViaName(r), "");
    for (int k = 0; k < kDefViaDrills; ++k) EXPECT_EQ(TDV_GetDrillNo(r, k), 0);
    for (int k = 0; k < kDefViaLevels; ++k)
      for (int j = 0; j < kDefViaPadKinds; ++j) EXPECT_EQ(TDV_GetAptNo(r, k, j), 0);
  }
  for (int k = 0; k < kDefViaLevels; ++k) EXPECT_STREQ(TDV_Get_DefViaLevName(d, k), "");
}

TEST_F(DefViaTable, AccessorsReadTheirFieldsAndRefuseIndexesOutsideTheRow) {
  DefViaTblRec& r = row(4);
  r.drills[31] = 7;
  r.apertures[16][3] = 12;
  r.apertures[2][1] = 5;
  std::strcpy(head()->levels[16].name, "L16");
  EXPECT_EQ(TDV_GetDrillNo(&r, 31), 7);
  EXPECT_EQ(TDV_GetAptNo(&r, 16, 3), 12);
  EXPECT_EQ(TDV_GetAptNo(&r, 2, 1), 5);
  EXPECT_STREQ(TDV_Get_DefViaLevName(d, 16), "L16");
  // An index outside the row reads as 0, or as an empty name, instead of reaching the neighbouring
  // fields: 32 is one past the last drill, 17 one past the last level and 4 one past the last pad
  // kind.
  EXPECT_EQ(TDV_GetDrillNo(&r, 32), 0);
  EXPECT_EQ(TDV_GetDrillNo(&r, -1), 0);
  EXPECT_EQ(TDV_GetAptNo(&r, 17, 0), 0);
  EXPECT_EQ(TDV_GetAptNo(&r, 0, 4), 0);
  EXPECT_STREQ(TDV_Get_DefViaLevName(d, 17), "");
  EXPECT_EQ(TDV_SetActiveDefViaNo(d, 9), 9);
  EXPECT_EQ(TDV_GetActiveDefViaNo(d), 9);
}

TEST_F(DefViaTable, UseSwitch) {
  EXPECT_EQ(DDM_GetDefViaUse2(ctx, nullptr), 0);
  EXPECT_EQ(DDM_GetDefViaUse2(ctx, d), 0);
  // A non-zero switch is reported as 1, not as its stored value of 5.
  head()->useSwitch = 5;
  EXPECT_EQ(DDM_GetDefViaUse(ctx), 1);
  EXPECT_EQ(DDM_GetDefViaUse2(ctx, d), 1);
}

TEST_F(DefViaTable, AClearedRowIsDroppedAndLaterNumbersAreStillFound) {
  row(2).number = 0;
  row(3).colour = 33;
  void* copy = DDM_OpenDefViaTable(ctx);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(MemSize(copy), 129u * 426 + 12);
  // With number 2 dropped, 127 rows remain at indexes 0 to 126. Number 128 therefore moves to
  // index 126, and the freed place at the end has number 0.
  EXPECT_EQ(copyRow(copy, 126).number, 128);
  EXPECT_EQ(copyRow(copy, 127).number, 0);
  EXPECT_EQ(DDM_UpdateDefViaTable(ctx, copy), 1);
  DDM_CloseDefViaTable(ctx, copy);
  EXPECT_EQ(row(1).number, 1);
  for (int r = 2; r <= 127; ++r) EXPECT_EQ(row(r).number, r + 1) << r;
  EXPECT_EQ(row(128).number, 0);
  const DefViaTblRec* three = TDV_Get_DefViaTblRec(d, 3);
  EXPECT_EQ(TDV_GetDefViaNo(three), 3);
  EXPECT_EQ(TDV_GetColor(three), 33);
  // Number 128 now sits in row 127, so a lookup that took the number for the row index would
  // return the empty last row.
  EXPECT_EQ(TDV_GetDefViaNo(TDV_Get_DefViaTblRec(d, 128)), 128);
  EXPECT_EQ(TDV_Get_DefViaTblRec(d, 2), &row(0));  // no row holds it: the placeholder
  EXPECT_EQ(TDV_Get_DefViaTblRec(d, 5000), &row(0));
}

TEST_F(DefViaTable, RowsNumbered30_10_20ComeBackInOrder) {
  head()->useNum = 3;
  row(1).number = 30;
  row(2).number = 10;
  row(3).number = 20;
  row(1).colour = 300;
  Cycle();
  EXPECT_EQ(row(1).number, 10);
  EXPECT_EQ(row(2).number, 20);
  EXPECT_EQ(row(3).number, 30);
  EXPECT_EQ(row(3).colour, 300);
  EXPECT_EQ(TDV_GetColor(TDV_Get_DefViaTblRec(d, 30)), 300);
}

TEST_F(DefViaTable, ActiveNumberIsWrittenBackFromItsLow16Bits) {
  // The cast to 16 bits keeps the sign bit of the low half: 0x18000 leaves 0x8000, which reads as
  // -32768, while -2 fits and comes back unchanged.
  for (auto [given, stored] : {std::pair{0x12345, 0x2345}, std::pair{0x18000, -32768}, std::pair{-2, -2}}) {
    auto* copy = static_cast<DefViaCopyHead*>(DDM_OpenDefViaTable(ctx));
    copy->activeNo = given;
    DDM_UpdateDefViaTable(ctx, copy);
    DDM_CloseDefViaTable(ctx, copy);
    EXPECT_EQ(TDV_GetActiveDefViaNo(d), stored) << given;
  }
}

TEST_F(DefViaTable, LevelNamesCopy) {
  std::strcpy(head()->levels[1].name, "TOP");
  head()->levels[1].word = 3;
  std::strcpy(head()->levels[0].name, "not copied");
  auto* names = static_cast<DefViaLevelNames*>(DDM_OpenDefViaLevelTable(ctx));
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->count, 16);
  // Entry k of the copy is level k + 1 of the head, so level 1 comes first and the name of level 0
  // is left out.
  EXPECT_STREQ(names->entries[0].name, "TOP");
  EXPECT_EQ(names->entries[0].word, 3);
  for (int k = 1; k < 16; ++k) EXPECT_STREQ(names->entries[k].name, "") << k;
  EXPECT_EQ(DDM_OpenDefViaLevelTable(ctx), names);
  EXPECT_EQ(DDM_CloseDefViaLevelTable(ctx, names), 1);
  EXPECT_EQ(ctx->copies[kDdmCopyDefViaLevel], nullptr);
  DDM_OpenDefViaLevelTable(ctx);  // left open: DDM_Close frees it

  head()->useNum = 0;
  // The first context still has a copy open and would return it again, so a context without one is
  // needed to see that a table with no rows gives no copy.
  DDMContext* other = DDM_Open(store);
  EXPECT_EQ(DDM_OpenDefViaLevelTable(other), nullptr);
  EXPECT_EQ(DDM_OpenDefViaTable(other), nullptr);
  DDM_Close(other);
}

TEST_F(DefViaTable, WithoutAPage) {
  DDMContext* other = DDM_Open(store);
  DAM_DeletePage(dam(), No(d));
  EXPECT_EQ(DDM_Open_DefViaTable(other), nullptr);
  EXPECT_EQ(DDM_OpenDefViaTable(other), nullptr);
  EXPECT_EQ(DDM_OpenDefViaLevelTable(other), nullptr);
  EXPECT_EQ(DDM_GetDefViaUse(other), 0);
  DefViaCopyHead copy{};
  // The update reports 1 even though there is no page to write to.
  EXPECT_EQ(DDM_UpdateDefViaTable(other, &copy), 1);
  DDM_Close(other);
}

}  // namespace
