#include "core/display/redraw.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/db/store/db_lock.h"
#include "core/db/store/table_page_list.h"
#include "tests/core/db/store/memory_store.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "tests/core/display/redraw_fixture.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using tolva::test::RedrawFixture;

struct Redraw : RedrawFixture {};

bool LockFreeElsewhere() {
  bool free = false;
  std::thread([&] {
    free = DDM_TryEnterCriticalSection();
    if (free) DDM_LeaveCriticalSection();
  }).join();
  return free;
}

// A recording device that notes whether the database lock was held by the
// drawing thread when something was drawn.
struct LockProbeDc : plat::RecordingDc {
  std::atomic<int> heldWhileDrawing{0};
  bool LineTo(int x, int y) override {
    if (!LockFreeElsewhere()) heldWhileDrawing = 1;
    return RecordingDc::LineTo(x, y);
  }
};

TEST_F(Redraw, NothingWithoutEveryDrawingTable) {
  LevelData(1, kDamFigLines, 0x24010, std::vector<QNFigRec>{Line(-50, 50)}, 1);
  TablePageList* list = DDM_Open_TablePageList(ctx);
  // Unlist the figure-via class page.
  for (int32_t i = 0; i < DDM_TablePageList_Count(list); ++i) {
    DataPH* p = dAM_GetPage(dam(), TablePageListEntries(list)[i]);
    if (p && p->dataCode == 0x2300) TablePageListEntries(list)[i] = TablePageListEntries(list)[list->count - 1];
  }
  --list->count;
  EXPECT_EQ(DDM_Draw(ctx, ctx, &sc), 0);
  EXPECT_EQ(Drawn(), 0);
  EXPECT_TRUE(LockFreeElsewhere());
  NewTable(0x2300, 64);
  EXPECT_EQ(DDM_Draw(ctx, ctx, &sc), 1);
  EXPECT_GT(Drawn(), 0);
}

struct EmptyStore : tolva::test::MemoryStore {};

TEST_F(EmptyStore, NoTablePageListDrawsNothingAndReportsOne) {
  plat::RecordingDc dc;
  DisplaySC sc{};
  sc.dc = &dc;
  sc.unitsX = sc.unitsY = 1;
  sc.zoom = 1.0;
  EXPECT_EQ(DDM_Draw(ctx, ctx, &sc), 1);
  EXPECT_TRUE(dc.Calls().empty());
  EXPECT_TRUE(LockFreeElsewhere());
}

TEST_F(Redraw, HoldsTheDatabaseLockWhileDrawingOnly) {
  LockProbeDc probe;
  sc.dc = &probe;
  LevelData(1, kDamFigLines, 0x24010, std::vector<QNFigRec>{Line(-50, 50)}, 1);
  LineRow(5)->width = 0;  // thin: drawn with LineTo
  EXPECT_EQ(DDM_Draw(ctx, ctx, &sc), 1);
  EXPECT_EQ(probe.heldWhileDrawing.load(), 1);
  EXPECT_TRUE(LockFreeElsewhere());
}

TEST_F(Redraw, OutOfRangeLevelPagesAreRepairedOutsideModeTwo) {
  LevelData(1, kDamFigLines, 0x24010, std::vector<QNFigRec>{Line(-50, 50)}, 1);
  LevelPage* lp = LevelPageOf(1);
  ASSERT_NE(lp, nullptr);
  lp->level = 1500;
  ENV_SetDispLevelIgnoreMode(ctx, 2);
  DDM_Draw(ctx, ctx, &sc);
  EXPECT_EQ(lp->level, 1500);  // mode 2 uses the number as it is
  ENV_SetDispLevelIgnoreMode(ctx, 0);
  DDM_Draw(ctx, ctx, &sc);
  EXPECT_EQ(lp->level, 0);
  lp->level = -4;
  DDM_Draw(ctx, ctx, &sc);
  EXPECT_EQ(lp->level, 0);
}

TEST_F(Redraw, ModeTwoHandsHiddenLinesToTheLineRoutineButSkipsTextsAndPlanes) {
  std::vector<uint8_t> text(200, 0);
  LevelData(3, kDamTexts, 0x34020, std::vector<uint8_t>(text), 3);
  LevelData(3, kDamFigLines, 0x24010, std::vector<QNFigRec>{Line(-50, 50)}, 3);
  ENV_SetDispLevelIgnoreMode(ctx, 2);
  DDM_Draw(ctx, ctx, &sc);
  EXPECT_EQ(Drawn(), 0);  // a plain line of a hidden level: the routine passes it over
  dc.Clear();
  LevelData(3, kDamFigLines, 0x24010, std::vector<QNFigRec>{Line(-50, 50, 0x20000000)}, 3);
  DDM_Draw(ctx, ctx, &sc);
  EXPECT_GT(Drawn(), 0);  // highlighted: drawn on the hidden level
  dc.Clear();
  ENV_SetDispLevelIgnoreMode(ctx, 0);
  DDM_Draw(ctx, ctx, &sc);
  EXPECT_EQ(Drawn(), 0);  // no page of the hidden level is visited
}

TEST_F(Redraw, FlashPagesTakeTheirOwnLevel) {
  // Pads take the colour of the via display slot their level names.
  auto* head = reinterpret_cast<ViaTableHead*>(static_cast<char*>(Vias()) + kDataPHBytes);
  head->slots[3] = {1, 4};
  head->slots[5] = {1, 9};
  tables2_test::Put<uint16_t>(Level(3), 16, 0);  // level page 3 shown
  DataPH* flash = LevelData(3, kDamFigVias, 0x840B0, std::vector<QNFigRec>{Flash(7, 0)}, 5);
  WIN_SetViaDispMode(ctx, 3);
  auto padColour = [&] {
    dc.Clear();
    DDM_Draw(ctx, ctx, &sc);
    const auto& e = dc.Entries();
    const auto pad = std::find_if(e.begin(), e.end(), [](const auto& x) { return x.call.rfind("Ellipse", 0) == 0; });
    EXPECT_NE(pad, e.end());
    return pad == e.end() ? 0u : pad->brush.color;
  };
  const uint32_t asFive = padColour();
  dam_Set_key_of_DataPH(flash, 1, 3);
  EXPECT_NE(padColour(), asFive);
  head->slots[3] = {1, 9};
  EXPECT_EQ(padColour(), asFive);  // same colour as slot 5's: level 5 drew it
}

TEST_F(Redraw, LikePagesMakeNoNewTools) {
  ENV_SetDispLevelIgnoreMode(ctx, 2);  // lines keep their tools while nothing changes
  LevelData(1, kDamFigLines, 0x24010, std::vector<QNFigRec>{Line(-50, 50)}, 1);
  DDM_Draw(ctx, ctx, &sc);
  const int one = Count("SelectObject");
  dc.Clear();
  LevelData(1, kDamFigLines, 0x24010, std::vector<QNFigRec>{Line(-40, 40)}, 1);
  DDM_Draw(ctx, ctx, &sc);
  EXPECT_EQ(Count("SelectObject"), one);
  EXPECT_GT(Drawn(), 0);
}

TEST_F(Redraw, AWideStringJustOffTheViewStillDrawsItsEdge) {
  LineRow(5)->width = 30;
  DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, 7, "N7", "", 4));
  auto string = [&](int32_t y) {
    tolva::test::StringBuf s(3);
    s.Add(kSigPointFirst, -50, y).Add(kSigPointLine, 0, y).Add(kSigPointLine, 50, y);
    s.head()->level = 1;
    s.head()->lineNo = 5;
    DAMPageNo page{};
    ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), 7, "N7", "", &page), 0);
  };
  DrawState ds = NewDrawState();
  string(100);  // 50 units beyond the view's top edge: nothing of it shows
  DDM_DrawSignalData(ctx, ctx, &sc, &ds);
  EXPECT_EQ(Drawn(), 0);
  string(60);  // its 15-unit half width reaches into the view
  DDM_DrawSignalData(ctx, ctx, &sc, &ds);
  EXPECT_GT(Drawn(), 0);
  ds.dataCode = 0;
  DDM_SelectDrawingTool(ctx, ctx, &sc, &ds, nullptr);
}

}  // namespace
