/*
 * Exercises the line, plane-line and text-line tables, which share one layout: a page header, a
 * 16-byte head, then rows of 72, 72 and 68 bytes starting with row 0. The handles are page
 * headers, so the Row helper skips header and head before it steps to a row. Many answers combine
 * tables: a row's aperture gives width, height and end shape, a colour of 0 falls back to the
 * level's colour, and a display mode without a mapping falls back to the design-wide one. The last
 * tests write edit copies back to the page.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/base/font/text_line_seam.h"
#include "core/tables/display_mode.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/text_line_table.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

using tables2_test::Get;
using tables2_test::Put;

struct LineTables : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
  }
  void* Line() { return DDM_Open_LineLineTable(ctx); }
  void* Plane() { return DDM_Open_PlaneLineTable(ctx); }
  void* Text() { return DDM_Open_TextLineTable(ctx); }
  // The caller passes the row size because it differs between the tables: 72 bytes for lines and
  // plane lines, 68 for text lines. A wrong size lands in the middle of another row.
  char* Row(void* t, int32_t k, size_t rowBytes) {
    return static_cast<char*>(t) + kDataPHBytes + 16 + size_t(k) * rowBytes;
  }
};

TEST_F(LineTables, NewTablesHaveTheirSizesCountsAndModulePointers) {
  // The bytes beyond the 256 numbered rows are the head and row 0: 16 + 72 = 88 and 16 + 68 = 84.
  struct Case {
    void* t;
    uint32_t bytes;
    void* module;
  } cases[] = {{Line(), 256 * 72 + 88, TLL_Get_TllClass()},
               {Plane(), 256 * 72 + 88, TPL_Get_TplClass()},
               {Text(), 256 * 68 + 84, TTL_Get_TtlClass()}};
  for (const Case& c : cases) {
    ASSERT_NE(c.t, nullptr);
    EXPECT_EQ(c.module, c.t);
    EXPECT_EQ(static_cast<DataPH*>(c.t)->pageSize, kDataPHBytes + c.bytes);
    const char* data = static_cast<char*>(c.t) + kDataPHBytes;
    EXPECT_EQ(Get<uint16_t>(data, 0), uint16_t(c.bytes));
    EXPECT_EQ(Get<int32_t>(data, 4), 256);
    EXPECT_EQ(Get<int32_t>(data, 8), 256);
    EXPECT_EQ(Get<int32_t>(data, 12), 1);
  }
}

TEST_F(LineTables, NewLineRowsTakeTheApertureOfTheirNumberAndATenthOfAMillimetreEach) {
  ZLinTbl* row7 = reinterpret_cast<ZLinTbl*>(Row(Line(), 7, 72));
  EXPECT_EQ(+row7->number, 7);
  EXPECT_EQ(+row7->aptNo, 7);
  // The default width is 10000 for each step of the row number, so row 7 gets 70000.
  EXPECT_EQ(+row7->width, 70000);
  EXPECT_EQ(+row7->colour, 0);
  EXPECT_EQ(+row7->dispMode, 0);
  EXPECT_EQ(row7->name[0], 0);
  EXPECT_EQ(TLL_Get_ZLinWidth(Line(), 7), 0);  // aperture 7 has no size yet
  SetAperture(7, 12345, 500);
  EXPECT_EQ(TLL_Get_ZLinWidth(Line(), 7), 12345);
  // With no aperture the row's own width applies. While an aperture is set it wins, even with a
  // size of 0, as the first check shows.
  row7->aptNo = 0;
  EXPECT_EQ(TLL_Get_ZLinWidth(Line(), 7), 70000);
  ZLinTbl* row0 = reinterpret_cast<ZLinTbl*>(Row(Line(), 0, 72));
  EXPECT_EQ(+row0->number, 0);
  EXPECT_EQ(+row0->width, 0);
}

struct SmallApertureTable : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    // The apertures must exist before the line tables are made, since new rows take their aperture
    // numbers from the count found then.
    MakeApertures(100);
    TablesUp();
  }
};

TEST_F(SmallApertureTable, RowsBeyondTheApertureCountTakeTheLastAperture) {
  for (int32_t k = 1; k <= 256; ++k) {
    // Rows 1 to 100 take the aperture of their own number and rows 101 to 256 all take number 100,
    // so no new row points past the aperture table.
    int32_t want = k < 100 ? k : 100;
    ASSERT_EQ(TLL_Get_AptNo(DDM_Open_LineLineTable(ctx), k), want) << k;
    ASSERT_EQ(TPL_Get_AptNo(DDM_Open_PlaneLineTable(ctx), k), want) << k;
    ASSERT_EQ(TTL_Get_AptNo(DDM_Open_TextLineTable(ctx), k), want) << k;
  }
}

TEST_F(LineTables, ColourZeroIsTheLevelsColourOnALevelAndZeroWithout) {
  // Level 3 gets colour 11, a value no new row has, so 11 can come from the level alone.
  SetLevel(3, 0, 2, 11);
  EXPECT_EQ(TLL_Get_ZLinTbl_color(Line(), 5, 3), 11);
  EXPECT_EQ(TLL_Get_ZLinTbl_color(Line(), 5, 0), 0);
  EXPECT_EQ(TPL_Get_PlnTblDsts_color(Plane(), 5, 3), 11);
  EXPECT_EQ(TTL_Get_TLtblDsts_color(Text(), 5, 3), 11);
  // A colour set in the row wins over the level's 11.
  reinterpret_cast<ZLinTbl*>(Row(Line(), 5, 72))->colour = 7;
  EXPECT_EQ(TLL_Get_ZLinTbl_color(Line(), 5, 3), 7);
  // Until net colours exist the net form gives the row's colour.
  EXPECT_EQ(TLL_Get_ZLinTbl_color_withLgnet(Line(), 5, 3, 12), 7);
  EXPECT_EQ(TPL_Get_PlnTblDsts_color_withLgnet(Plane(), 5, 3, 12), 11);
}

// One table's part in the shared mode test: how to open it, its row size, the byte offset of the
// mode within a row, the results expected for stored modes 1, 2 and 3, and the setter of the
// design-wide mode it falls back to.
struct ModeCase {
  const char* table;
  int (*mode)(DDMContext*, int32_t);
  void* (*open)(DDMContext*);
  size_t rowBytes, modeAt;
  int expected[3];
  int (*setFallback)(DDMContext*, int);
};

class DisplayModeMapping : public tables2_test::DesignTables, public ::testing::WithParamInterface<ModeCase> {
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
  }
};

TEST_P(DisplayModeMapping, StoredOneTwoThreeMapAsTabledAndOthersTakeTheDesignWideMode) {
  const ModeCase& c = GetParam();
  // Row 4 is reached by plain byte steps, since the row type differs from table to table.
  char* row = static_cast<char*>(c.open(ctx)) + kDataPHBytes + 16 + 4 * c.rowBytes;
  for (uint16_t stored = 1; stored <= 3; ++stored) {
    Put<uint16_t>(row, c.modeAt, stored);
    EXPECT_EQ(c.mode(ctx, 4), c.expected[stored - 1]) << c.table << " stored " << stored;
  }
  // The plane-line table shares the fallback of the lines, and the text table has its own, so each
  // case sets the mode its table reads.
  c.setFallback(ctx, 2);
  // Both 0 and values above 3 have no mapping. The fallback is set to 2 after the loop above, so a
  // 2 here shows that the design-wide mode is read.
  for (uint16_t stored : {0, 4, 99}) {
    Put<uint16_t>(row, c.modeAt, stored);
    EXPECT_EQ(c.mode(ctx, 4), 2) << c.table << " stored " << stored;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Tables, DisplayModeMapping,
    ::testing::Values(ModeCase{"line", TLL_GetDispMode, DDM_Open_LineLineTable, 72, 44, {3, 1, 2}, WIN_SetLineDispMode},
                      ModeCase{"plane", TPL_GetDispMode, DDM_Open_PlaneLineTable, 72, 28, {1, 3, 2},
                               WIN_SetLineDispMode},
                      ModeCase{"text", TTL_GetDispMode, DDM_Open_TextLineTable, 68, 50, {3, 1, 2},
                               WIN_SetTextDispMode}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.table); });

TEST_F(LineTables, EndShapeIsSquareOnlyForASquareAperture) {
  SetAperture(8, 1000, 1000, 1);
  SetAperture(9, 1000, 1000, 0);
  // Without an aperture there is no shape to ask for, and the end counts as not square.
  reinterpret_cast<ZLinTbl*>(Row(Line(), 10, 72))->aptNo = 0;
  EXPECT_EQ(TLL_GetTantenKeijyou(Line(), 8), 1);
  EXPECT_EQ(TLL_GetTantenKeijyou(Line(), 9), 0);
  EXPECT_EQ(TLL_GetTantenKeijyou(Line(), 10), 0);
  EXPECT_EQ(TPL_GetTantenKeijyou(Plane(), 8), 1);
  EXPECT_EQ(TTL_GetTantenKeijyou(Text(), 8), 1);
}

TEST_F(LineTables, LineTypeShapeDistancesAndPriorityBit) {
  ZLinTbl* row = reinterpret_cast<ZLinTbl*>(Row(Line(), 6, 72));
  // Bit 0x20 is the priority bit, which TLL_GetLevTypeHighUse reports as 1; the low 2 is the part
  // that a re-initialised row loses.
  row->lineType = 0x22;
  row->shapeDistance[1] = 4000;
  EXPECT_EQ(TLL_GetLineType(ctx, 6), 0x22u);
  EXPECT_EQ(TLL_GetLevTypeHighUse(Line(), 6), 1u);
  EXPECT_EQ(TLL_GetShapeDistance(ctx, 6, 1), 4000);
  EXPECT_EQ(TLL_GetShapeDistance(ctx, 6, 4), 0);
  // Re-initialising a row keeps only the priority bit of its type.
  EXPECT_EQ(tLL_ZLinTblInit_idx(6, 6, reinterpret_cast<ZLinTbl*>(Row(Line(), 0, 72))), 1);
  EXPECT_EQ(+row->lineType, 0x20u);
  EXPECT_EQ(+row->number, 0);
  // Without rows to work on, both row functions report 0.
  EXPECT_EQ(tLL_ZLinTblInit_idx(7, 6, nullptr), 0);
  EXPECT_EQ(tLL_ZLinTbl_SetDef_idx(7, 6, 10, nullptr), 0);
}

TEST_F(LineTables, NewPlaneLineRowsHaveTheirWidthsAndZeroReservedWords) {
  for (int32_t k = 1; k <= 256; ++k) {
    const PlnLinTbl* row = reinterpret_cast<PlnLinTbl*>(Row(Plane(), k, 72));
    ASSERT_EQ(+row->number, k);
    ASSERT_EQ(+row->width, 10000 * k);
    ASSERT_EQ(+row->colour, 0);
    ASSERT_EQ(row->name[0], 0);
    for (int32_t w : row->reserved56) ASSERT_EQ(w, 0);
  }
  // The plane type is the 32-bit word at offset 20 of the row. In 0x21 the bit 0x20 is the
  // priority bit again.
  Put<uint32_t>(Row(Plane(), 3, 72), 20, 0x21);
  EXPECT_EQ(TPL_Get_PlnTblPlnType(Plane(), 3), 0x21u);
  EXPECT_EQ(TPL_GetLevTypeHighUse(Plane(), 3), 1u);
}

TEST_F(LineTables, NewTextLineRowsCarryTheFontDefaults) {
  for (int32_t k = 1; k <= 256; ++k) {
    const TLtblRec* row = TTL_Get_TLtblRec(Text(), k);
    ASSERT_EQ(+row->number, k);
    ASSERT_EQ(+row->width, 10000 * k);
    ASSERT_EQ(+row->height, 0);
    ASSERT_EQ(+row->charHeight, 1000000);
    // The scale is kept in units of 1/100000, so this default is a factor of 1.0.
    ASSERT_EQ(+row->widthScale, 100000);
    ASSERT_EQ(+row->fontGap, 5);
  }
  // Row 0 is left at 0 when the table is new, unlike the numbered rows.
  EXPECT_EQ(+TTL_Get_TLtblRec(Text(), 0)->widthScale, 0);
}

TEST_F(LineTables, ModuleInitRepairsZeroScaleAndGapInEveryRowUpToTheLast) {
  int32_t u = TTL_Get_TLtbl_UseNum(Text());
  // The first and last rows are included because the repair must cover row 0 and the row whose
  // index equals the count.
  for (int32_t k : {0, 1, 100, u}) {
    TTL_Get_TLtblRec(Text(), k)->widthScale = 0;
    TTL_Get_TLtblRec(Text(), k)->fontGap = 0;
  }
  // A gap that is not zero is a setting of the design, so the repair must leave the 9 alone.
  TTL_Get_TLtblRec(Text(), 2)->fontGap = 9;
  ASSERT_EQ(TTL_ModuleInit(ctx, 0), 1);
  for (int32_t k : {0, 1, 100, u}) {
    EXPECT_EQ(+TTL_Get_TLtblRec(Text(), k)->widthScale, 100000) << k;
    EXPECT_EQ(+TTL_Get_TLtblRec(Text(), k)->fontGap, 5) << k;
  }
  EXPECT_EQ(+TTL_Get_TLtblRec(Text(), 2)->fontGap, 9);
}

TEST_F(LineTables, WidthScaleAndGapOutsideTheRowsTakeTheDefaultsAndTheFontReadsThem) {
  TTL_Get_TLtblRec(Text(), 3)->widthScale = 150000;
  TTL_Get_TLtblRec(Text(), 3)->fontGap = 8;
  int32_t u = TTL_Get_TLtbl_UseNum(Text());
  // The stored 150000 divided by 100000 gives 1.5. Numbers outside 1 to the row count give the
  // default instead of reading a row.
  EXPECT_DOUBLE_EQ(TTL_GetWidthScale(ctx, 3), 1.5);
  EXPECT_DOUBLE_EQ(TTL_GetWidthScale(ctx, 0), 1.0);
  EXPECT_DOUBLE_EQ(TTL_GetWidthScale(ctx, u + 1), 1.0);
  EXPECT_EQ(TTL_GetFontGap(ctx, 3), 8);
  EXPECT_EQ(TTL_GetFontGap(ctx, u + 1), 5);
  EXPECT_EQ(TTL_GetFontGap(ctx, -1), 5);
  // The font code reaches the same row through its own functions, so it must agree with the
  // table's answers.
  EXPECT_DOUBLE_EQ(FntTextLineWidthScale(ctx, 3), 1.5);
  EXPECT_EQ(FntTextLineFontGap(ctx, 3), 8);
  // This store has no tables, so the defaults must come without a page to read.
  DDMContext* empty = DDM_Open(WPS_OpenInMemory(1 << 20));
  EXPECT_EQ(TTL_GetFontGap(empty, 3), 5);
  EXPECT_DOUBLE_EQ(TTL_GetWidthScale(empty, 3), 1.0);
  // The store handle is taken out first, because the context that leads to it is gone after
  // DDM_Close.
  WPSHandle s = empty->dam->store;
  DDM_Close(empty);
  WPS_Close(s);
}

TEST_F(LineTables, TextHeightComesFromTheApertureOrTheRowsOwnHeight) {
  SetAperture(10, 30000, 120000);
  TTL_Get_TLtblRec(Text(), 10)->aptNo = 10;
  // Row 11 has no aperture, so its height is the 250000 set below and its width the default 11 *
  // 10000 = 110000.
  TTL_Get_TLtblRec(Text(), 11)->aptNo = 0;
  TTL_Get_TLtblRec(Text(), 11)->height = 250000;
  EXPECT_EQ(TTL_Get_TLtblTxtHeight(Text(), 10), 120000);
  EXPECT_EQ(TTL_Get_TextLinWidth(Text(), 10), 30000);
  EXPECT_EQ(TTL_Get_TLtblTxtHeight(Text(), 11), 250000);
  EXPECT_EQ(TTL_Get_TextLinWidth(Text(), 11), 110000);
}

TEST_F(LineTables, AfterARowIsClearedAndTheCopyWrittenBackNumbersStillFindTheirRows) {
  ZLinTbl* row2 = reinterpret_cast<ZLinTbl*>(Row(Line(), 2, 72));
  row2->number = 0;
  std::strcpy(reinterpret_cast<ZLinTbl*>(Row(Line(), 3, 72))->name, "THREE");
  void* copy = DDM_OpenLineLineTable(ctx);
  ASSERT_NE(copy, nullptr);
  // While a copy is open, opening again returns the same one.
  EXPECT_EQ(DDM_OpenLineLineTable(ctx), copy);
  EXPECT_EQ(DDM_UpdateLineLineTable(ctx, copy), 1);
  EXPECT_EQ(DDM_CloseLineLineTable(ctx, copy), 1);
  // Row 2 now holds number 3; the lookups follow the number, not the row.
  EXPECT_EQ(reinterpret_cast<ZLinTbl*>(Row(Line(), 2, 72))->number, 3);
  EXPECT_STREQ(TLL_Get_ZLinTbl_Name(Line(), 3), "THREE");
  EXPECT_EQ(TLL_Get_ZLinTbl_LineTblNo(Line(), 3), 3);
  reinterpret_cast<ZLinTbl*>(Row(Line(), 2, 72))->aptNo = 0;
  // Number 3 kept its own default width of 30000 when it moved to row 2; the default of row 2 was
  // 20000.
  EXPECT_EQ(TLL_Get_ZLinWidth(Line(), 3), 30000);
  EXPECT_STREQ(TLL_Get_ZLinTbl_Name(Line(), 100000), "");
}

TEST_F(LineTables, EditCopiesOfThePlaneAndTextTablesRoundTrip) {
  auto* copy = static_cast<int32_t*>(DDM_OpenTextLineTable(ctx));
  ASSERT_NE(copy, nullptr);
  // The copy starts with three 32-bit words: the row count, the display count and the active
  // number. The rows follow from copy + 3, with number 1 at index 0.
  EXPECT_EQ(copy[0], 256);
  copy[2] = 9;
  reinterpret_cast<TLtblRec*>(copy + 3)[4].fontGap = 12;  // number 5
  DDM_UpdateTextLineTable(ctx, copy);
  DDM_CloseTextLineTable(ctx, copy);
  EXPECT_EQ(TTL_GetActiveLTblNo(Text()), 9);
  EXPECT_EQ(TTL_GetFontGap(ctx, 5), 12);
  auto* plane = static_cast<int32_t*>(DDM_OpenPlaneLineTable(ctx));
  ASSERT_NE(plane, nullptr);
  // The second word is the display count. The update must carry 40 into the page, where the table
  // call reads it after the copy is closed.
  plane[1] = 40;
  DDM_UpdatePlaneLineTable(ctx, plane);
  DDM_ClosePlaneLineTable(ctx, plane);
  EXPECT_EQ(TPL_Get_PlnTbl_DispNum(Plane()), 40);
}

}  // namespace
