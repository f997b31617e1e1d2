/*
 * Exercises the level table through its page and its edit copy: defaults, presets, counts, lookup
 * by level number, status marks and via layer indexes. The fixture keeps the page header in t,
 * which the TLV calls take, while data, head and row reach the bytes behind it. Some tests write
 * rows directly and check what the accessors make of them; others open a copy, change it and
 * update the page from it. The calls that take a context find the table themselves, so a second
 * context on the same store serves for a missing or newly made page.
 */
#include "core/tables/level_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "tests/core/tables/design_tables_fixture.h"

namespace {

struct LevelTable : tolva::test::DesignTables {
  // This is the page header, not the data. The size and delete helpers need the data pointer, so
  // the tests pass data() to those and t to the TLV calls.
  DataPH* t = nullptr;
  void SetUp() override {
    DesignTables::SetUp();
    ASSERT_EQ(TLV_ModuleInit(ctx, 0), 1);
    t = DDM_Open_LevelTable(ctx);
    ASSERT_NE(t, nullptr);
  }
  void* data() { return DAM_GetPageData(t); }
  LevelTableHead* head() { return static_cast<LevelTableHead*>(data()); }
  // Row 0 is the placeholder, so in a new table level k is at row k. After an update that no
  // longer holds, and levels must be looked up by number.
  LevelRec& row(int k) { return reinterpret_cast<LevelRec*>(static_cast<char*>(data()) + kLevelRowsOffset)[k]; }
  static LevelRec& copyRow(void* copy, int i) {
    return reinterpret_cast<LevelRec*>(static_cast<char*>(copy) + kLevelCopyHeadBytes)[i];
  }
};

TEST_F(LevelTable, NewTableHasItsSizeDefaultRowsPresetsAndCounts) {
  constexpr uint32_t kBytes = 256 * 66 + 162564;
  EXPECT_EQ(DataBytes(data()), kBytes);
  // The data takes 16896 + 162564 = 179460 bytes, of which the 16-bit field keeps 48388, so the
  // real size has to come from the page header.
  EXPECT_EQ(head()->size, kBytes & 0xFFFF);  // the size does not fit in 16 bits
  EXPECT_EQ(TLV_GetActiveLevel(t), 1);
  EXPECT_EQ(TLV_Get_Layer_UseNum(t), 4);
  EXPECT_EQ(TLV_Get_Level_UseNum(t), 256);
  EXPECT_EQ(TLV_Get_Level_DispNum(t), 256);
  EXPECT_EQ(TLV_Get_TlvClass(), t);
  for (int16_t k = 1; k <= 256; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(row(k).number, k);
    EXPECT_EQ(TLV_GetSwapLevel(t, k), k);
    EXPECT_EQ(row(k).pairLevel, k);
    EXPECT_EQ(TLV_GetLevCode_DatType(t, k), 2u);
    EXPECT_EQ(TLV_GetLevCode_LevType(t, k), 0u);
    EXPECT_EQ(TLV_Get_DispColor(t, k), 4);
    EXPECT_EQ(TLV_Get_DrcRule(t, k), 1);
    EXPECT_EQ(TLV_Get_DispSts(t, k), 0);
    EXPECT_EQ(TLV_CheckLevelLock(t, k), 0u);
    EXPECT_EQ(TLV_GetPosiNega(t, k), 0u);
    EXPECT_EQ(TLV_Get_DrcMode(t, k), 1);
    EXPECT_EQ(TLV_Get_Layer(t, k), 0);
    EXPECT_EQ(TLV_GetViaLayerIdx(t, k), 0);
    EXPECT_STREQ(TLV_Get_LevelName(t, k), "");
  }
  EXPECT_EQ(row(0).number, 0);
  EXPECT_EQ(row(0).pairLevel, 0);
  EXPECT_EQ(row(0).colour, 0);
  EXPECT_EQ(row(0).levelCode, 2u);
  EXPECT_EQ(row(0).rule, 1);
  for (int p = 0; p < kLevelPresets; ++p) {
    const LevelDispSet& s = head()->presets[p];
    SCOPED_TRACE(p);
    EXPECT_EQ(s.registered, -1);
    EXPECT_EQ(s.reserved, 4);
    EXPECT_EQ(s.dispSts[0], 0);
    EXPECT_EQ(s.dispSts[999], 0);
    EXPECT_EQ(s.colour[0], 4);
    EXPECT_EQ(s.colour[999], 4);
    EXPECT_EQ(s.viaSlots[5][1], 0);
    EXPECT_EQ(std::string(s.name), std::to_string(p + 1));
  }
}

TEST_F(LevelTable, ModuleInitFindsTheExistingTableAndSizesFromTheSystemTable) {
  EXPECT_EQ(TLV_ModuleInit(ctx, 0), 1);
  EXPECT_EQ(DDM_Open_LevelTable(ctx), t);

  DDMContext* other = DDM_Open(store);
  // Init keeps a table it finds, so the old page must go before the new maximum of 3 levels can
  // take effect.
  DAM_DeletePage(dam(), No(data()));
  DDM_Open_SystemTable(other)->maxLevel = 3;
  ASSERT_EQ(TLV_ModuleInit(other, 0), 1);
  DataPH* small = DDM_Open_LevelTable(other);
  EXPECT_EQ(DataBytes(DAM_GetPageData(small)), 3u * 66 + 162564);
  // The module pointer follows the latest init, so it now names the small table and no longer t.
  EXPECT_EQ(TLV_Get_TlvClass(), small);
  EXPECT_EQ(TLV_Get_Level_UseNum(small), 3);
  DDM_Close(other);
}

TEST_F(LevelTable, EditCopyHoldsTheCountsPresetsAndRows) {
  head()->activeLevel = -2;
  auto* copy = static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx));
  ASSERT_NE(copy, nullptr);
  // The head and the 256 rows, with one spare row for a design whose row 0 is in use.
  EXPECT_EQ(MemSize(copy), 256u * 66 + 162492 + 66);
  EXPECT_EQ(copy->levelUseNum, 256);
  EXPECT_EQ(copy->levelDispNum, 256);
  EXPECT_EQ(copy->activeLevel, -2);
  EXPECT_EQ(std::memcmp(copy->presets, head()->presets, sizeof copy->presets), 0);
  EXPECT_EQ(copyRow(copy, 0).number, 1);
  EXPECT_EQ(copyRow(copy, 255).number, 256);
  EXPECT_EQ(DDM_OpenLevelTable(ctx), copy);
  EXPECT_EQ(DDM_CloseLevelTable(ctx, copy), 1);
  EXPECT_EQ(ctx->copies[kDdmCopyLevel], nullptr);
}

TEST_F(LevelTable, UpdateWritesCountsPresetsAndRowsAndLeavesRowsAboveTheCount) {
  // Row 11 lies just above the count of 10 written below, so its name shows whether the update
  // touches rows past the count.
  std::strcpy(row(11).name, "above");
  auto* copy = static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx));
  copy->levelUseNum = 10;
  copy->levelDispNum = 8;
  copy->activeLevel = 7;
  copy->presets[3].registered = 0;
  std::strcpy(copy->presets[3].name, "top");
  // Copy rows count from 0, so index 4 is level 5.
  std::strcpy(copyRow(copy, 4).name, "level 5");
  copyRow(copy, 4).colour = 9;
  EXPECT_EQ(DDM_UpdateLevelTable(ctx, copy), 1);
  EXPECT_EQ(TLV_Get_Level_UseNum(t), 10);
  EXPECT_EQ(TLV_Get_Level_DispNum(t), 8);
  EXPECT_EQ(TLV_GetActiveLevel(t), 7);
  EXPECT_EQ(head()->presets[3].registered, 0);
  EXPECT_STREQ(head()->presets[3].name, "top");
  EXPECT_STREQ(TLV_Get_LevelName(t, 5), "level 5");
  EXPECT_EQ(TLV_Get_DispColor(t, 5), 9);
  EXPECT_STREQ(row(11).name, "above");
  EXPECT_EQ(row(11).number, 11);
  DDM_CloseLevelTable(ctx, copy);
}

TEST_F(LevelTable, RowsNumbered5304ComeBackSortedWithTheirPairLevels) {
  head()->levelUseNum = 4;
  const int16_t numbers[] = {5, 3, 0, 4};
  const int16_t pairs[] = {0, 7, 0, 0};
  for (int i = 0; i < 4; ++i) {
    row(i + 1).number = numbers[i];
    row(i + 1).pairLevel = pairs[i];
    row(i + 1).colour = static_cast<int16_t>(10 + numbers[i]);
  }
  void* copy = DDM_OpenLevelTable(ctx);
  ASSERT_NE(copy, nullptr);
  // Opening the copy already sorts the rows: 5, 3, 0, 4 becomes 3, 4, 5, 0, with the cleared row
  // last. That row still counts, so the count stays 4.
  EXPECT_EQ(static_cast<LevelCopyHead*>(copy)->levelUseNum, 4);
  EXPECT_EQ(copyRow(copy, 0).number, 3);
  EXPECT_EQ(copyRow(copy, 1).number, 4);
  EXPECT_EQ(copyRow(copy, 2).number, 5);
  EXPECT_EQ(copyRow(copy, 3).number, 0);
  DDM_UpdateLevelTable(ctx, copy);
  EXPECT_EQ(row(1).number, 3);
  EXPECT_EQ(row(1).pairLevel, 7);  // kept
  EXPECT_EQ(row(2).number, 4);
  EXPECT_EQ(row(2).pairLevel, 2);  // was 0: its row index
  EXPECT_EQ(row(3).number, 5);
  EXPECT_EQ(row(3).pairLevel, 3);
  EXPECT_EQ(row(4).number, 0);
  EXPECT_EQ(row(4).pairLevel, 4);
  EXPECT_EQ(row(0).number, 0);
  // Levels are found by number wherever the update put them.
  EXPECT_EQ(TLV_Get_DispColor(t, 5), 15);
  EXPECT_EQ(TLV_Get_DispColor(t, 3), 13);
  // The pair level was filled in from the row, not from the number: level 5 had 0, landed in row
  // 3, and so its swap level is 3.
  EXPECT_EQ(TLV_GetSwapLevel(t, 5), 3);
  DDM_CloseLevelTable(ctx, copy);
}

TEST_F(LevelTable, SigListLevelDropsTheRatsMarkOfLevelsThatAreNotRatsLevels) {
  // The low bits of the status hold the position in the list, here 3, 1 and 2 for levels 2, 5 and
  // 9. Level 2 carries the rats mark without being a rats level, since its code is still the
  // default 2.
  row(2).status = kLevStatusListed | kLevStatusRatsListed | 3;
  row(5).status = kLevStatusListed | kLevStatusRatsListed | 1;
  row(5).levelCode = 0x10 | kLevDataTypeRats;
  row(9).status = kLevStatusListed | 2;
  // This query also writes: it removes the rats mark from level 2 on its way to level 5. The
  // queries below depend on that changed state.
  EXPECT_EQ(TLV_GetSigListLevel(ctx, kLevStatusRatsListed, 1), 5);
  EXPECT_EQ(row(2).status, kLevStatusListed);  // mark and list position gone
  EXPECT_EQ(row(5).status, kLevStatusListed | kLevStatusRatsListed | 1);
  EXPECT_EQ(TLV_GetSigListLevel(ctx, kLevStatusRatsListed, 2), 0);
  // Any other mask counts every marked level.
  EXPECT_EQ(TLV_GetSigListLevel(ctx, kLevStatusListed, 1), 2);
  EXPECT_EQ(TLV_GetSigListLevel(ctx, kLevStatusListed, 2), 5);
  // The last argument counts marked levels in row order and ignores the stored position: level 9
  // has position 2 but comes third.
  EXPECT_EQ(TLV_GetSigListLevel(ctx, kLevStatusListed, 3), 9);
  EXPECT_EQ(TLV_GetSigListLevel(ctx, kLevStatusListed, 4), 0);
  // One bit of the mask is enough for a match. If both were required, level 5 would be the sole
  // match and a second one would not exist.
  EXPECT_EQ(TLV_GetSigListLevel(ctx, kLevStatusListed | kLevStatusRatsListed, 2), 5);
}

TEST_F(LevelTable, AccessorsReadAndWriteTheirFields) {
  // The low four bits of the code are the data type and the next four the level type, so 0x5A
  // splits into 10 and 5.
  row(3).levelCode = 0x5A;
  // The value 2 comes back unshifted from TLV_GetPosiNega. Neither of these bits is the DRC flag,
  // so the mode drops from the default 1 to 0.
  row(3).flags = 4 | 2;
  row(3).layer = 7;
  row(3).dispSts = kLevDispHidden;
  EXPECT_EQ(TLV_GetLevCode_DatType(t, 3), 10u);
  EXPECT_EQ(TLV_GetLevCode_LevType(t, 3), 5u);
  EXPECT_EQ(TLV_GetLevelCode(t, 3), 0x5Au);
  EXPECT_EQ(TLV_GetPosiNega(t, 3), 2u);
  EXPECT_EQ(TLV_Get_DrcMode(t, 3), 0);
  EXPECT_EQ(TLV_Get_Layer(t, 3), 7);
  EXPECT_EQ(TLV_Get_DispSts(t, 3), kLevDispHidden);
  EXPECT_EQ(TLV_SetLevStatus(t, 3, kLevStatusLock | 0x10), kLevStatusLock | 0x10);
  EXPECT_EQ(TLV_CheckLevelLock(t, 3), kLevStatusLock);
  // Clearing returns the status that is left, so the other bit, 0x10, must survive.
  EXPECT_EQ(TLV_ClearLevStatus(t, 3, kLevStatusLock), 0x10u);
  EXPECT_EQ(TLV_GetLevStatus(t, 3), 0x10u);
  EXPECT_EQ(tLV_Set_DispColor(t, 3, 12), 1);
  EXPECT_EQ(TLV_Get_DispColor(t, 3), 12);
  // The setter returns the index it replaces: first the default 0, then the 6 stored by this call.
  EXPECT_EQ(TLV_SetViaLayerIdx(t, 3, 6), 0);
  EXPECT_EQ(TLV_SetViaLayerIdx(t, 3, 8), 6);
  EXPECT_EQ(TLV_GetViaLayerIdx(t, 3), 8);
  EXPECT_EQ(TLV_Set_Layer_UseNum(t, 6), 6);
  EXPECT_EQ(TLV_Get_Layer_UseNum(t), 6);
  EXPECT_EQ(TLV_SetActiveLevel(t, 12), 1);
  EXPECT_EQ(TLV_GetActiveLevel(t), 12);
  LevelRec out;
  EXPECT_EQ(TLV_Get_LevTblRec(t, 3, &out), 1);
  EXPECT_EQ(std::memcmp(&out, &row(3), sizeof out), 0);
  void* copy = DDM_OpenLevelTable(ctx);
  // The rows of the copy start right after its head, so index 2 is level 3, whose via layer index
  // was set to 8 above.
  EXPECT_EQ(TLV_GetViaLayerIdx_LevTbl(static_cast<char*>(copy) + kLevelCopyHeadBytes, 2), 8);
  DDM_CloseLevelTable(ctx, copy);
}

TEST_F(LevelTable, ContextQueriesCountAndCheckDataTypes) {
  row(4).levelCode = 5;
  row(6).levelCode = 5;
  row(6).layer = 2;
  EXPECT_EQ(DDM_GetLevelNum_ShiteiLevType(ctx, 5), 2);
  // Two of the 256 levels were changed to type 5, which leaves 254 with the default type 2.
  EXPECT_EQ(DDM_GetLevelNum_ShiteiLevType(ctx, 2), 254);
  EXPECT_EQ(DDM_Tlv_LevelTypeCheck(ctx, 4, 5), 1);
  EXPECT_EQ(DDM_Tlv_LevelTypeCheck(ctx, 4, 2), 0);
  EXPECT_EQ(TLV_GetLayerOfLevel(ctx, 6), 2);
  EXPECT_EQ(TLV_GetLayerOfLevel(ctx, 999), 0);
}

TEST_F(LevelTable, FindViaLayerIdxPrefersTheLevelThenTheLayerAndType) {
  row(2).layer = 1;
  row(3).layer = 1;
  row(3).viaLayerIdx = 4;
  row(7).layer = 2;
  row(7).levelCode = 3;
  row(7).viaLayerIdx = 9;
  int32_t idx = -1;
  // Level 7 has an index of its own, so the layer and type, given as 0, play no part.
  EXPECT_EQ(TLV_FindViaLayerIdx(t, 7, 0, 0, &idx), 7);
  EXPECT_EQ(idx, 9);
  // Level 2 has no via layer: the first level of layer 1, type 2 that has one.
  EXPECT_EQ(TLV_FindViaLayerIdx(t, 2, 1, 2, &idx), 3);
  EXPECT_EQ(idx, 4);
  // Level 0 stands for no level, so the search goes straight to layer 2 and type 3 and again finds
  // level 7.
  EXPECT_EQ(TLV_FindViaLayerIdx(t, 0, 2, 3, &idx), 7);
  EXPECT_EQ(idx, 9);
  EXPECT_EQ(TLV_FindViaLayerIdx(t, 0, 5, 2, &idx), 0);
  // The result pointer may be null when the caller does not need the index.
  EXPECT_EQ(TLV_FindViaLayerIdx(t, 0, 5, 2, nullptr), 0);
}

TEST_F(LevelTable, LevelsNoRowHoldsReadAsThePlaceholderAndAreNotWritten) {
  for (int16_t k : {int16_t{0}, int16_t{-3}, int16_t{257}, int16_t{32767}}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(TLV_Get_Layer(t, k), 0);
    // An unknown level is its own swap level, unlike the other reads, which give the placeholder's
    // value; its pair level would be 0.
    EXPECT_EQ(TLV_GetSwapLevel(t, k), k);
    EXPECT_EQ(tLV_Set_DispColor(t, k, 5), 0);
    EXPECT_EQ(TLV_SetLevStatus(t, k, kLevStatusLock), 0u);
    EXPECT_EQ(TLV_SetViaLayerIdx(t, k, 3), 0);
    LevelRec out;
    EXPECT_EQ(TLV_Get_LevTblRec(t, k, &out), 0);
  }
  // The refused writes must not land in row 0 either, because every unknown level is read from it.
  EXPECT_EQ(row(0).colour, 0);
  EXPECT_EQ(row(0).status, 0u);
}

TEST_F(LevelTable, CountsFromABrokenFileAreBoundedByThePage) {
  head()->levelUseNum = 1 << 30;
  EXPECT_EQ(TLV_Get_Layer(t, 30000), 0);  // no row past the page is read
  EXPECT_EQ(TLV_GetSigListLevel(ctx, kLevStatusListed, 1), 0);
  auto* copy = static_cast<LevelCopyHead*>(DDM_OpenLevelTable(ctx));
  ASSERT_NE(copy, nullptr);
  // The copy gets the 256 rows the page can hold, not the 1 << 30 the head claims, so neither its
  // size nor its count follows the bad value.
  EXPECT_EQ(copy->levelUseNum, 256);
  DDM_CloseLevelTable(ctx, copy);
  // A negative count is taken as no rows: there is no copy to open and no level to count.
  head()->levelUseNum = -5;
  EXPECT_EQ(DDM_OpenLevelTable(ctx), nullptr);
  EXPECT_EQ(DDM_GetLevelNum_ShiteiLevType(ctx, 2), 0);
}

TEST_F(LevelTable, WithoutAPageNothingIsOpenedOrWritten) {
  DDMContext* other = DDM_Open(store);
  DAM_DeletePage(dam(), No(data()));
  EXPECT_EQ(DDM_Open_LevelTable(other), nullptr);
  EXPECT_EQ(DDM_OpenLevelTable(other), nullptr);
  LevelCopyHead copy{};
  EXPECT_EQ(DDM_UpdateLevelTable(other, &copy), 1);
  EXPECT_EQ(TLV_GetSigListLevel(other, kLevStatusListed, 1), 0);
  EXPECT_EQ(TLV_GetLayerOfLevel(other, 1), 0);
  DDM_Close(other);
}

}  // namespace
