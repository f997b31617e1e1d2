/*
 * Checks two pages that keep user interface state inside a design: the keyboard boxes' parameters
 * and the window map. Opening either one only finds an existing page, while initialising also
 * makes it when it is missing and registers it in the table-page list. Several tests reopen the
 * design or initialise twice to show that stored content is kept and no second page appears.
 * Fields are partly read by byte offset, which pins down the stored layout.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/font/font.h"
#include "core/db/pages/quillet_param_page.h"
#include "core/db/pages/table_page_find_internal.h"
#include "core/db/pages/window_map_page.h"
#include "core/db/store/table_page_list.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/sjis.h"
#include "platform/screen.h"
#include "tests/core/db/pages/design_fixture.h"

namespace {

using UiPages = tolva::test::DesignFixture;

TEST_F(UiPages, ParameterPageIsNotMadeByOpening) {
  EXPECT_EQ(DDM_Open_QuilletParam(ctx), nullptr);
  EXPECT_EQ(DDM_TablePageList_Count(DDM_Open_TablePageList(ctx)), 0);
}

// The expected box position comes from the screen the test runs on, with integer division. The
// block is 0x9000 bytes, 36864, so the offsets near 36130 lie close to its end.
TEST_F(UiPages, NewParameterPageIsEmptyWithTheBoxAtAThirdOfTheScreen) {
  QuilletParam* p = DDM_Create_QuilletParam(nullptr, ctx);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(PGS_DataBytes(p), 0x9000u);
  EXPECT_EQ(DAM_GetPageHeader(p)->dataCode, 0x20E0u);
  plat::ScreenSize s = plat::PrimaryScreenSize();
  EXPECT_EQ(At<int32_t>(p, 36128), s.width / 3);
  EXPECT_EQ(At<int32_t>(p, 36132), s.height / 3);
  EXPECT_EQ(+p->historyCount, 0);
  EXPECT_EQ(+p->history[0], 0);
  EXPECT_EQ(+p->listCount[0], 0);
  EXPECT_EQ(+p->listCount[1], 0);
  EXPECT_EQ(At<uint32_t>(p, 36136), 0u);
  EXPECT_EQ(DDM_Open_QuilletParam(ctx), p);
}

// A check address is valid only in the process that stored it, so opening must zero that word
// before it could be called, and leave the history and lists as they were.
TEST_F(UiPages, StoredParameterPageKeepsItsContentAndLosesAnyCheckAddress) {
  QuilletParam* p = DDM_Create_QuilletParam(nullptr, ctx);
  ASSERT_NE(p, nullptr);
  std::strcpy(p->history, "12.5");
  p->historyCount = 1;
  std::strcpy(p->list[1][0], "R*");
  p->listCount[1] = 1;
  p->charCheckWord = 0x10001234;  // as a design file of the old program holds it
  Reopen();
  QuilletParam* again = DDM_Open_QuilletParam(ctx);
  ASSERT_EQ(again, p);
  EXPECT_EQ(+again->charCheckWord, 0u);
  EXPECT_STREQ(again->history, "12.5");
  EXPECT_STREQ(again->list[1][0], "R*");
}

TEST_F(UiPages, ShortParameterPageIsGrownToTheWholeBlock) {
  // Makes a page of only 100 bytes. The test then goes on with the pointer from the open call, as
  // growing a page may move it.
  void* data = DAM_CreatePage(ctx->dam, kDamTables, 0x20E0, 100);
  ASSERT_GT(DDM_TablePageList_Add(ctx, data), 0);
  QuilletParam* p = DDM_Open_QuilletParam(ctx);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(PGS_DataBytes(p), 0x9000u);
}

// Initialising hands the design's page to the keyboard boxes with the font's
// check: what a box accepts lands in this page's history, and characters the
// stroke font cannot draw are refused in the font's mode.
TEST_F(UiPages, InitHandsThePageToTheKeyboardBoxWithTheFontsCheck) {
  // The font comes first, because the parameter page is initialised with a check that asks the
  // font which characters it can draw.
  ASSERT_EQ(FNT_Initialize(), 1);
  ASSERT_EQ(DDM_Init_QuilletParam(ctx, nullptr), 1);
  QuilletParam* p = DDM_Open_QuilletParam(ctx);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(DDM_Init_QuilletParam(ctx, nullptr), 1);  // found, not made again
  EXPECT_EQ(DDM_TablePageList_Count(DDM_Open_TablePageList(ctx)), 1);
  quillet::ScriptAnswer({{"A表B"}});  // the font has no kanji
  // Room for the 10 characters the box is allowed, plus the terminator.
  char buf[11] = "";
  EXPECT_EQ(QuilletString(nullptr, buf, 10, 0, 2), 1);
  quillet::ClearScript();
  EXPECT_STREQ(buf, "AB");
  // The history takes the text as accepted, without the refused character, and not as it was
  // typed.
  EXPECT_EQ(+p->historyCount, 1);
  EXPECT_STREQ(p->history, "AB");
  EXPECT_EQ(+p->charCheckWord, 0u);  // the check lives in memory only
  // Detaches the page from the keyboard boxes before the fixture closes the design that owns it.
  QuilletInitialize(nullptr, nullptr, nullptr);
}

// From offset 156 the page holds eight pairs of 16-bit values: (1, 15), (2, 15) and then six of
// (0, 15). They take 32 bytes, which gives the size of 188.
TEST_F(UiPages, WindowMapCreationValues) {
  EXPECT_EQ(DDM_Open_WindowMap(ctx), nullptr);
  ASSERT_EQ(DDM_Init_WindowMap(ctx, nullptr), 1);
  WindowMapPage* m = DDM_Open_WindowMap(ctx);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(PGS_DataBytes(m), 188u);
  EXPECT_EQ(DAM_GetPageHeader(m)->dataCode, kPageCodeWindowMap);
  EXPECT_EQ(At<int32_t>(m, 0), 1);
  for (int off = 4; off < 156; off += 4) EXPECT_EQ(At<int32_t>(m, off), 0) << off;
  EXPECT_EQ(At<int16_t>(m, 156), 1);
  for (int off = 158; off <= 186; off += 4) EXPECT_EQ(At<int16_t>(m, off), 15) << off;
  EXPECT_EQ(At<int16_t>(m, 160), 2);
  for (int off = 164; off <= 184; off += 4) EXPECT_EQ(At<int16_t>(m, off), 0) << off;
  // Initialising again finds it.
  m->collapsed = 1;
  // The mark set just before must survive both the reopening and a second initialisation; a page
  // made anew would show 0.
  Reopen();
  EXPECT_EQ(DDM_Init_WindowMap(ctx, nullptr), 1);
  EXPECT_EQ(DDM_Open_WindowMap(ctx)->collapsed, 1);
  EXPECT_EQ(DDM_TablePageList_Count(DDM_Open_TablePageList(ctx)), 1);
}

TEST_F(UiPages, FullStoreMakesNoPage) {
  // The context is closed before the store it works on, and both are replaced so that the
  // fixture's TearDown has a valid pair to close.
  DDM_Close(ctx);
  WPS_Close(store);
  store = WPS_OpenInMemory(kWpsHeaderBytes + 200);  // not even room for the table-page list
  ctx = DDM_Open(store);
  // A full store may bring up message boxes, which this test does not list one by one.
  tolva::test::MsgBoxScript::AllowAll();
  EXPECT_EQ(DDM_Create_QuilletParam(nullptr, ctx), nullptr);
  EXPECT_EQ(DDM_Init_WindowMap(ctx, nullptr), 0);
}

}  // namespace
