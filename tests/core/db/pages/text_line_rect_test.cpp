// The text rectangle and the stroke width it is grown by, read from the
// design's text-line and aperture tables.
#include <gtest/gtest.h>

#include "core/db/pages/text_line_rect.h"
#include "core/db/pages/text_line_rect_internal.h"
#include "core/tables/aperture_table.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"
#include "tests/core/db/store/memory_store.h"

namespace {

// A text record with its (0, 0) and (w, h) corners and text-line row.
TextRec Text(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t row = 3) {
  TextRec t{};
  t.kind = kTextKind;
  t.textLineNo = row;
  t.corner[0] = {x0, y1};
  t.corner[1] = {x0, y0};
  t.corner[2] = {x1, y1};
  t.corner[3] = {x1, y0};
  return t;
}

// A design with its system, aperture and text-line tables.
struct TextLineRect : tolva::test::MemoryStore {
  void SetUp() override {
    MemoryStore::SetUp();
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TSZ_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(TTL_ModuleInit(ctx, 0), 1);
  }
  // Text-line row k draws with aperture 'apt' of outer widths (x, y).
  void RowWithAperture(int32_t k, int32_t apt, int32_t x, int32_t y) {
    TszTblRec* a = TSZ_Get_TszTblRec(TSZ_Get_TszClass(), apt);
    a->outX = x;
    a->outY = y;
    TTL_Get_TLtblRec(TTL_Get_TtlClass(), k)->aptNo = apt;
  }
};

TEST_F(TextLineRect, GrowsTheBoxByHalfTheTablesStrokeAndOne) {
  RowWithAperture(3, 7, 10, 400);  // the X width is the stroke
  RowWithAperture(4, 8, 11, 400);  // integer half
  struct Case {
    int32_t row;
    int32_t rect[4];
  } cases[] = {{3, {-6, -6, 106, 56}}, {4, {-6, -6, 106, 56}}};
  for (const Case& c : cases) {
    TextRec t = Text(100, 50, 0, 0, c.row);  // corners given the other way round
    int32_t r[4];
    EXPECT_EQ(FIG_GetTextLineRect(r, &t), r);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r[i], c.rect[i]) << "row " << c.row << " side " << i;
  }
  EXPECT_EQ(Get_TextLine_Size(3), 10);
}

TEST_F(TextLineRect, RowWithoutApertureGrowsByItsOwnWidth) {
  TLtblRec* row = TTL_Get_TLtblRec(TTL_Get_TtlClass(), 5);
  row->aptNo = 0;
  row->width = 20;
  EXPECT_EQ(Get_TextLine_Size(5), 20);
  TextRec t = Text(0, 0, 100, 50, 5);
  int32_t r[4];
  FIG_GetTextLineRect(r, &t);
  EXPECT_EQ(r[0], -11);
  EXPECT_EQ(r[3], 61);
}

TEST_F(TextLineRect, NumberNoRowHoldsHasNoStroke) {
  int32_t past = TTL_Get_TLtbl_UseNum(TTL_Get_TtlClass()) + 100000;
  EXPECT_EQ(Get_TextLine_Size(past), 0);
  EXPECT_EQ(Get_TextLine_Size(-1), 0);
  TextRec t = Text(0, 0, 100, 50, past);
  int32_t r[4];
  FIG_GetTextLineRect(r, &t);
  EXPECT_EQ(r[0], -1);
  EXPECT_EQ(r[2], 101);
}

TEST(TextLineRectOfWidth, StaysInRangeAtTheEdgeOfThePlane) {
  int32_t r[4];
  TextRec t = Text(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
  FigTextLineRectOfWidth(r, &t, 10);
  EXPECT_EQ(r[0], INT32_MIN);
  EXPECT_EQ(r[1], INT32_MIN);
  EXPECT_EQ(r[2], INT32_MAX);
  EXPECT_EQ(r[3], INT32_MAX);
}

}  // namespace
