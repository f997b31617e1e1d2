/*
 * Exercises the page of display modes: its bytes when new, the modes a new design reports, and the
 * setters that store each mode in its own bits. The page already exists when a test starts, so it
 * is looked up by its page code or reached through the context. The modes belong to the stored
 * design, so a second context on the same store reads a change made through the first.
 */
#include "core/tables/display_mode.h"

#include <gtest/gtest.h>

#include "core/tables/table_pattern.h"
#include "tests/core/tables/design_tables_fixture.h"

namespace {

using tables2_test::Get;
using DisplayModes = tables2_test::DesignTables;

TEST_F(DisplayModes, NewPageHoldsEightRecordsAndTheEndMarkerByteForByte) {
  auto* page = static_cast<const char*>(TBL_FindTablePage(ctx, kPageCodeWinDispMode));
  ASSERT_NE(page, nullptr);
  // Eight records of 2068 bytes take 16544, and the 4-byte end marker brings the data to 16548.
  EXPECT_EQ(DAM_GetPageHeader(page)->pageSize, kDataPHBytes + 16548);
  for (int i = 0; i < 8; ++i) {
    const char* r = page + 2068 * i;
    EXPECT_EQ(Get<uint16_t>(r, 0), 2068);
    EXPECT_EQ(Get<uint16_t>(r, 2), 12);
    EXPECT_EQ(Get<int32_t>(r, 4), i);
    EXPECT_EQ(Get<int16_t>(r, 8), i == 0 ? 1 : 0);
    EXPECT_EQ(Get<uint16_t>(r, 10), 2);
    for (int off : {12, 14, 16, 18, 20}) EXPECT_EQ(Get<int16_t>(r, off), 3) << off;
    // These 1000 two-byte values fill offsets 22 to 2021, which puts the next field at 2022.
    for (int k = 0; k < 1000; ++k) ASSERT_EQ(Get<int16_t>(r, 22 + 2 * k), 3) << k;
    EXPECT_EQ(Get<int16_t>(r, 2022), 0);
    EXPECT_EQ(Get<int32_t>(r, 2024), 1);
    EXPECT_EQ(Get<int32_t>(r, 2028), 0);
    EXPECT_EQ(Get<int32_t>(r, 2032), 0);
    EXPECT_EQ(Get<int32_t>(r, 2036), 0);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(Get<int32_t>(r, 2040 + 4 * k), 1);
  }
  const unsigned char end[4] = {0x04, 0x00, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(page + 16544, end, 4), 0);
}

TEST_F(DisplayModes, NewDesignDrawsViasAndLinesFilledPlanesSolidThermalsAsCrosses) {
  EXPECT_EQ(WIN_GetViaDispMode(ctx), 2);
  EXPECT_EQ(WIN_GetLineDispMode(ctx), 3);
  EXPECT_EQ(WIN_GetTextDispMode(ctx), 3);
  EXPECT_EQ(WIN_GetPlaneDispMode(ctx), 3);
  EXPECT_EQ(WIN_GetThermalDispMode1(ctx), 0);
  EXPECT_EQ(WIN_GetThermalDispMode2(ctx), 0);
}

TEST_F(DisplayModes, SettersKeepOnlyTheirFieldsBitsAndLeaveTheOtherModes) {
  // Each setter returns the mode as stored, after dropping the bits outside its field: 0x102
  // leaves 2, 7 leaves 3 and, for the second thermal mode, 3 leaves 1.
  EXPECT_EQ(WIN_SetViaDispMode(ctx, 0x102), 2);
  EXPECT_EQ(WIN_SetThermalDispMode1(ctx, 7), 3);
  EXPECT_EQ(WIN_SetThermalDispMode2(ctx, 3), 1);
  EXPECT_EQ(WIN_GetViaDispMode(ctx), 2);
  EXPECT_EQ(WIN_SetViaDispMode(ctx, 1), 1);
  EXPECT_EQ(WIN_GetThermalDispMode1(ctx), 3);
  EXPECT_EQ(WIN_GetThermalDispMode2(ctx), 1);
  EXPECT_EQ(WIN_SetThermalDispMode1(ctx, 0), 0);
  EXPECT_EQ(WIN_GetViaDispMode(ctx), 1);
  EXPECT_EQ(WIN_GetThermalDispMode2(ctx), 1);
  EXPECT_EQ(WIN_SetLineDispMode(ctx, 0x10002), 2);
  EXPECT_EQ(WIN_GetLineDispMode(ctx), 2);
  EXPECT_EQ(WIN_GetTextDispMode(ctx), 3);
}

TEST_F(DisplayModes, AnInitialisedDesignKeepsItsPageAndAnotherContextFindsIt) {
  // A second init must find the existing page; a duplicate would raise the page count above 2.
  EXPECT_EQ(WIN_ModuleInit(ctx, 0), 1);
  EXPECT_EQ(DDM_Open_TablePageList(ctx)->count, 2);  // system table and display modes
  WIN_SetPlaneDispMode(ctx, 2);
  DDMContext* other = DDM_Open(store);
  EXPECT_EQ(WIN_GetPlaneDispMode(other), 2);
  DDM_Close(other);
  EXPECT_EQ(WIN_ModuleInit(nullptr, 0), 0);
}

}  // namespace
