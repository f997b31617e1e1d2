// Re-measuring the design's texts after the text-line table changed.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/font/font.h"
#include "core/db/store/root_pages.h"
#include "core/tables/text_line_table.h"
#include "tests/core/tables/design_tables_fixture.h"

namespace {

using tables2_test::Get;
using tables2_test::Put;

struct TextRemeasure : tables2_test::DesignTables {
  char* page = nullptr;
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    ASSERT_EQ(FNT_Initialize(), 1);
    page = static_cast<char*>(DAM_CreatePage(dam(), 3, 0x34020, 200 * 4));
    ASSERT_GT(DDM_AddPageToLevelPage(ctx, page, 2), 0);
    // The page has room for four records of 200 bytes, but only the first two count as texts.
    DAM_GetPageHeader(page)->cnt = 2;
    for (int i = 0; i < 2; ++i) {
      char* rec = Text(i);
      Put<int32_t>(rec, 6, 3);  // text-line 3
      Put<int32_t>(rec, 14, 1000);
      Put<int32_t>(rec, 18, 2000);
      Put<int32_t>(rec, 26, 100000);  // the height the measure starts from
      Put<int16_t>(rec, 62, 3);
      const uint16_t codes[3] = {'T', 'o', 'l'};
      std::memcpy(rec + 68, codes, sizeof codes);
    }
    Put<uint32_t>(Text(1), 0, 0x80000000u);  // deleted, not kept for another designer
  }
  char* Text(int i) { return page + 200 * i; }
};

TEST_F(TextRemeasure, LiveTextsTakeTheFontsMeasureWithTheRowsScaleAndDeletedOnesStay) {
  TTL_Get_TLtblRec(DDM_Open_TextLineTable(ctx), 3)->widthScale = 150000;
  const uint16_t codes[3] = {'T', 'o', 'l'};
  // Worked out after the scale is set, so the expected width includes it; the later comparison
  // with scale 100000 relies on that.
  FmtXY expected = FNT_CalcStrWidth(ctx, 3, codes, 100000, 3);
  FmtXY corners[4];
  FNT_CalcArea(0, 1000, 2000, expected.x, expected.y, &corners[0], &corners[1], &corners[2], &corners[3]);
  EXPECT_EQ(TTL_TableUpdate(ctx), 1);
  // The update writes the width at 22, the height at 26 and the four corners from 30 on.
  EXPECT_EQ(Get<int32_t>(Text(0), 22), expected.x);
  EXPECT_EQ(Get<int32_t>(Text(0), 26), expected.y);
  EXPECT_EQ(std::memcmp(Text(0) + 30, corners, sizeof corners), 0);
  EXPECT_EQ(Get<int32_t>(Text(1), 22), 0);
  EXPECT_EQ(Get<int32_t>(Text(1), 26), 100000);

  TTL_Get_TLtblRec(DDM_Open_TextLineTable(ctx), 3)->widthScale = 100000;
  // The first update replaced the height with the measured one. Putting 100000 back makes both
  // measures start alike, so only the scale can change the width.
  Put<int32_t>(Text(0), 26, 100000);
  TTL_TableUpdate(ctx);
  EXPECT_LT(Get<int32_t>(Text(0), 22), expected.x);  // narrower without the scale
}

TEST_F(TextRemeasure, AStoredCharacterCountBeyondTheRecordIsBounded) {
  // Characters start at byte 68 and take two bytes, so a 200-byte record has room for at most (200
  // - 68) / 2 = 66 of them, far below 30000.
  Put<int16_t>(Text(0), 62, 30000);
  EXPECT_EQ(TTL_TableUpdate(ctx), 1);
  EXPECT_GT(Get<int32_t>(Text(0), 22), 0);
}

}  // namespace
