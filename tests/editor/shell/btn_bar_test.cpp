/*
 * Checks the button bar's control layout, and how its zoom, rate, level, line and via lists read
 * and change the environment and the active entries of the design's tables. The fixture
 * initialises the environment and installs its own view and main-window state, while a recorder
 * gathers the posted commands in main.posts. The table tests arrange rows, have the bar fill a
 * list, and then compare its text, its selection and the table's active number. List entries count
 * from 0 and table numbers from 1, so filters and separators shift the relation between the two.
 */
#include "editor/shell/btn_bar.h"

#include <gtest/gtest.h>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/main_state.h"
#include "editor/shell/view_area.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/main_ops_recorder.h"
#include "tests/editor/shell/test_commands.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace {

using tables2_test::Put;

struct BtnBar : tables2_test::DesignTables {
  ViewWndState view{};
  MainWndState state{};
  tolva::test::MainOpsRecorder main;
  void SetUp() override {
    DesignTables::SetUp();
    ASSERT_EQ(ENV_Initialize(ctx), 1);
    VIEW_SetState(&view);
    MAIN_SetState(&state);
  }
  // The installed pointers lead to members of this fixture, so they are reset before those members
  // go away.
  void TearDown() override {
    MAIN_SetState(nullptr);
    VIEW_SetState(nullptr);
    DesignTables::TearDown();
  }
  void* Line() { return TLL_Get_TllClass(); }
  // Rows are 72 bytes apart, and k is used unshifted: row 1 starts 16 + 72 = 88 bytes past the
  // page header, leaving a slot 0 in front of it.
  ZLinTbl* LineRow(int32_t k) {
    return reinterpret_cast<ZLinTbl*>(static_cast<char*>(Line()) + kDataPHBytes + 16 + size_t(k) * 72);
  }
};

TEST(BtnBarTable, TwentyControlsFromTheLeftEdgeAtTheirWidths) {
  EXPECT_EQ(BTNBAR_Place(0, 8, 16, 30).x, -1);
  EXPECT_EQ(BTNBAR_Place(0, 8, 16, 30).width, 40);
  EXPECT_EQ(BTNBAR_Place(0, 8, 16, 30).height, 28);
  EXPECT_EQ(BTNBAR_Place(1, 8, 16, 30).x, 40);
  EXPECT_EQ(BTNBAR_Place(1, 8, 16, 30).height, 480);
  EXPECT_EQ(BTNBAR_Place(2, 8, 16, 30).height, 19);
  EXPECT_EQ(BTNBAR_Place(13, 8, 16, 30).height, 23);
  // Each control starts one pixel after the previous one ends. With a unit of 8, the first is 40
  // wide and the second starts at -1 + 40 + 1 = 40; here the unit is 7.
  int x = -1;
  for (int i = 0; i < kBtnBarControls; ++i) {
    EXPECT_EQ(BTNBAR_Place(i, 7, 14, 24).x, x) << i;
    x += kBtnBarControlTable[i].width * 7 + 1;
  }
  // Two controls share this id, so an id alone does not tell which control sent a command.
  EXPECT_EQ(kBtnBarControlTable[0].id, 137);
  EXPECT_EQ(kBtnBarControlTable[16].id, 137);
}

TEST_F(BtnBar, ZoomFactorsOutsideTheListShowTheFreeEntryWhichRunsNothing) {
  BTNBAR_OnCreate();
  EXPECT_EQ(BTNBAR_ListRows(BTNBAR_ZOOM_LIST)[0], "  ﾌﾘｰ");
  EXPECT_EQ(BTNBAR_SetZoom(3.0), 0);
  EXPECT_EQ(BTNBAR_ListSelection(BTNBAR_ZOOM_LIST), 0);
  EXPECT_EQ(BTNBAR_SetZoom(5.0), 1);
  EXPECT_EQ(BTNBAR_ListSelection(BTNBAR_ZOOM_LIST), 3);
  BTNBAR_Choose(BTNBAR_ZOOM_LIST, 0);
  EXPECT_TRUE(main.posts.empty());
  BTNBAR_Choose(BTNBAR_ZOOM_LIST, 2);
  ASSERT_EQ(main.posts.size(), 1u);
  // The shift binds before the OR: the command id 131 is in the low word and 1 in the high word.
  // The environment keeps the list index, 2, and not the factor.
  EXPECT_EQ(main.posts[0].first, 131u | 1u << 16);
  EXPECT_EQ(ENV_GetWinZoom(ENV_Of(DDM_SessionContext())), 2);
}

TEST_F(BtnBar, ButtonsArePostedWithTheirIds) {
  BTNBAR_OnCommand(137, 0, 5);
  BTNBAR_OnCommand(137, 0, 6);
  ASSERT_EQ(main.posts.size(), 2u);
  EXPECT_EQ(main.posts[0].first, 137u);
  EXPECT_EQ(main.posts[1].first, 137u);
  // A rate goes straight into the environment; the number of posts stays at 2.
  BTNBAR_Choose(BTNBAR_RATE_LIST, 3);
  EXPECT_EQ(ENV_GetDefRate(ENV_Of(DDM_SessionContext())), 75);
  EXPECT_EQ(main.posts.size(), 2u);
}

TEST_F(BtnBar, SignalKindMakesTheFirstSignalLevelActive) {
  MakeLevels(4);
  SetLevel(1, 0, 1);
  SetLevel(2, 0, 1);
  SetLevel(3, 0, 2);
  SetLevel(4, 5, 15);
  Put<int32_t>(levels, 14, 4);
  SetLevelName(3, "S3");
  TablesUp();
  TLV_SetActiveLevel(TLV_Get_TlvClass(), 1);
  BTNBAR_SetDataKind(0);
  EXPECT_EQ(BTNBAR_ListRows(BTNBAR_LEVEL_LIST).size(), 4u);
  EXPECT_EQ(BTNBAR_ListSelection(BTNBAR_LEVEL_LIST), 0);
  // Only levels 3 and 4 remain under this kind. The active level 1 is no longer listed, so the
  // first remaining one, 3, takes over.
  BTNBAR_SetDataKind(7);
  ASSERT_EQ(BTNBAR_ListRows(BTNBAR_LEVEL_LIST).size(), 2u);
  EXPECT_EQ(BTNBAR_ListRows(BTNBAR_LEVEL_LIST)[0], "3 S3");
  EXPECT_EQ(TLV_GetActiveLevel(TLV_Get_TlvClass()), 3);
  EXPECT_EQ(BTNBAR_Caption(BTNBAR_LAYER), "  -");
  // Entry 1 counts within the filtered list, so it means level 4 and not level 2.
  BTNBAR_Choose(BTNBAR_LEVEL_LIST, 1);
  EXPECT_EQ(TLV_GetActiveLevel(TLV_Get_TlvClass()), 4);
  EXPECT_EQ(BTNBAR_Caption(BTNBAR_LAYER), "  5");
}

// The signal kind belongs to the view it was chosen in: a later view (the
// next command's, the next test's) lists every level and keeps its active one.
TEST_F(BtnBar, TheSignalKindGoesWithItsView) {
  MakeLevels(2);
  SetLevel(1, 0, 1);
  SetLevel(2, 0, 1);
  Put<int32_t>(levels, 14, 2);  // both shown in the list
  TablesUp();
  BTNBAR_SetDataKind(BAR_DATA_SIGNAL_ROUTE);
  EXPECT_TRUE(BTNBAR_ListRows(BTNBAR_LEVEL_LIST).empty()) << "no signal level";
  ViewWndState next{};
  VIEW_SetState(&next);
  TLV_SetActiveLevel(TLV_Get_TlvClass(), 2);
  BTNBAR_FillLevelList();
  EXPECT_EQ(BTNBAR_ListRows(BTNBAR_LEVEL_LIST).size(), 2u);
  EXPECT_EQ(TLV_GetActiveLevel(TLV_Get_TlvClass()), 2);
  // next is about to go out of scope, so the fixture's view is installed again.
  VIEW_SetState(&view);
}

TEST_F(BtnBar, LineRowsWithAndWithoutHighUseRows) {
  TablesUp();
  // Widths are shown divided by 100000: row 1 has 10000 and reads 0.100, row 3 has 30000 and reads
  // 0.300.
  for (int32_t k = 1; k <= 256; ++k) LineRow(k)->aptNo = 0, LineRow(k)->width = 10000 * k;
  BTNBAR_SetDataKind(0);
  const auto& rows = BTNBAR_ListRows(BTNBAR_LINE_LIST);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "○  1 0.100");
  EXPECT_EQ(rows[2], "○  3 0.300");
  BTNBAR_Choose(BTNBAR_LINE_LIST, 4);
  EXPECT_EQ(TLL_GetActiveLTblNo(Line()), 5);
  // Refilling derives the selection from the table: active number 5 gives entry 4.
  BTNBAR_FillLineList();
  EXPECT_EQ(BTNBAR_ListSelection(BTNBAR_LINE_LIST), 4);
}

TEST_F(BtnBar, TheViaListShowsAtMost1023RowsAndHighUseRowsFirst) {
  TablesUp();
  QNViaTblRec extra{};
  extra.setMode = kViaSetGenerated;
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &extra), 1024);  // the table grows to 2048 rows
  void* vias = TVT_Get_TvtClass();
  for (int32_t k = 1; k <= TVT_Get_ViaTbl_UseNum(vias); ++k) {
    QNViaTblRec* r = TVT_Get_QNViaTblRec(vias, k);
    r->viaNo = k;
    r->setMode = k == 7 ? 0x0100 : 0x0200;  // row 7 is of a type the list leaves out
  }
  static_cast<ViaTableHead*>(DAM_GetPageData(static_cast<DataPH*>(vias)))->dispNum = TVT_Get_ViaTbl_UseNum(vias);
  TVT_Set_ActiveQNViaNo(vias, 10);
  BTNBAR_SetViaKind(1);
  EXPECT_EQ(BTNBAR_Caption(BTNBAR_VIA_BTN), "VIA");
  // rows is a reference to the bar's own list, so the checks after each later fill see the new
  // content without fetching it again.
  const auto& rows = BTNBAR_ListRows(BTNBAR_VIA_LIST);
  EXPECT_EQ(rows.size(), 1022u);
  EXPECT_EQ(rows[0], "      1   ---   ---");
  // Of the first 1023 rows, row 7 drops out, which leaves 1022. Row 10 would be entry 9 and moves
  // up to 8.
  EXPECT_EQ(BTNBAR_ListSelection(BTNBAR_VIA_LIST), 8) << "row 7 is not listed";

  TVT_Get_QNViaTblRec(vias, 4)->reserved540[2] = 1;     // high use
  TVT_Get_QNViaTblRec(vias, 1500)->reserved540[2] = 1;  // beyond the listed rows
  BTNBAR_FillViaList();
  // One high-use row and the separator come before the same 1022 rows, giving 1024. Row 4 stays in
  // the ordinary part as well, and row 10 moves from entry 8 to 10.
  ASSERT_EQ(rows.size(), 1024u);
  EXPECT_EQ(rows[0], "      4   ---   ---");
  EXPECT_EQ(rows[1], "----------------");
  EXPECT_EQ(BTNBAR_ListSelection(BTNBAR_VIA_LIST), 10);
  TVT_Set_ActiveQNViaNo(vias, 4);
  BTNBAR_FillViaList();
  // Row 4 now stands at entries 0 and 5; the selection takes the high-use one.
  EXPECT_EQ(BTNBAR_ListSelection(BTNBAR_VIA_LIST), 0);
  BTNBAR_Choose(BTNBAR_VIA_LIST, 1);  // the separator: a beep, nothing chosen
  EXPECT_EQ(TVT_Get_ActiveQNViaNo(vias), 4);
  BTNBAR_Choose(BTNBAR_VIA_LIST, 5);
  EXPECT_EQ(TVT_Get_ActiveQNViaNo(vias), 4) << "entry 5 after one high-use row and the separator is row 4";
  BTNBAR_Choose(BTNBAR_VIA_LIST, 0);
  EXPECT_EQ(TVT_Get_ActiveQNViaNo(vias), 4);
  // Entry 8 less the two in front is index 6 of the ordinary rows 1, 2, 3, 4, 5, 6, 8.
  BTNBAR_Choose(BTNBAR_VIA_LIST, 8);
  EXPECT_EQ(TVT_Get_ActiveQNViaNo(vias), 8) << "the entry after row 6 is row 8";
}

constexpr FuncTblRec kTable[] = {
    TOLVA_TEST_ENGINE_ROWS,
    {40, 40, tolva::test::TestCommand, 8, "a"},
    {-1, 0, nullptr, 0, nullptr},
};

TEST_F(BtnBar, ALineChoiceAnswersTheWaitingCommandExceptForPlaneAndTextKinds) {
  TablesUp();
  tolva::test::TestCommands::Reset();
  tolva::test::ScriptedCommand script;
  script.prompt = 9;
  script.repeat = true;
  tolva::test::TestCommands::Configure(40, script);
  tolva::test::UiStandIn ui;
  ui.Start(kTable);
  ui.MenuRaw(40);
  // The command must be waiting for its point before a list choice can answer it.
  ASSERT_NE(ui.WaitFor(DIN_REQ_POINT, 9), nullptr);
  view.barDataKind = 3;
  BTNBAR_FillLineList();
  BTNBAR_Choose(BTNBAR_LINE_LIST, 1);
  EXPECT_EQ(TPL_GetActiveLTblNo(TPL_Get_TplClass()), 2);
  view.barDataKind = 0;
  BTNBAR_FillLineList();
  BTNBAR_Choose(BTNBAR_LINE_LIST, 2);
  EXPECT_EQ(TLL_GetActiveLTblNo(Line()), 3);
  EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return !tolva::test::TestCommands::KindsSeenBy(40).empty(); }, 3000));
  // Exactly one answer is expected. The earlier choice under kind 3 changed the active plane row
  // but sent nothing, or it would stand here first.
  EXPECT_EQ(tolva::test::TestCommands::KindsSeenBy(40), std::vector<int>{DIN_ANS_LINE});
  ui.Stop();
}

}  // namespace
