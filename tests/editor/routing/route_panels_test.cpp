// The routing and signal edit panels made offscreen from their templates: the
// switches with their answers and their copies in the design's common
// settings page, the clearance boxes, the routing level list, the level
// choice of the routing commands, and the small panels of the edit commands.
#include "editor/routing/route_panels.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <cstring>

#include "core/db/figures/via_kind.h"
#include "core/tables/level_table.h"
#include "editor/routing/level_popup.h"
#include "editor/routing/level_popup_dialog.h"
#include "editor/routing/sig_edit_panels.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PanelAnswerOf;
using tolva::test::PanelHarness;
using Answer = std::pair<int, int>;
// What PanelAnswerOf gives when the panel action posts no answer, as for the auto scale switch or
// a cancelled key-in.
constexpr Answer kNone{-1, -1};

// Levels 1-5: 1 (layer 1, type 2), 2 (layer 2, type 2), 3 (layer 3, type
// 15), 4 (layer 4, type 14), 5 (layer 5, type 2, plane).
struct RoutePanels : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(5);
    // Entry k - 1 is the type of level k. The routing list later takes types 2 and 15 and leaves
    // out level 4 with its type 14.
    const uint32_t types[] = {2, 2, 15, 14, 2};
    for (int k = 1; k <= 5; ++k) {
      SetLevel(k, static_cast<int16_t>(k), types[k - 1]);
      SetLevelName(k, ("L" + std::to_string(k)).c_str());
    }
    // Level 5 is the plane level that makes the thermal row possible in the level choice.
    SetNegative(5);
    TablesUp();
    ASSERT_EQ(PDS_ModuleInit(ctx), 1);
    TLV_SetActiveLevel(Levels(), 1);
    ASSERT_EQ(DINinitialize(nullptr), 1);
    ENGENV_SetWorkStore(store);
    *SigRoute_Settings() = SigRouteSettings{};
  }
  // Takes back what outlives a single test (the key-in script, the popup window hook, the work
  // store) before the base fixture drops the design tables.
  void TearDown() override {
    quillet::ClearScript();
    LevelPopupSetWindow(nullptr);
    ENGENV_SetWorkStore(nullptr);
    DINending();
    DesignTables::TearDown();
  }
  DataPH* Levels() { return DDM_Open_LevelTable(ctx); }
  // A value at its offset counted from the page's header.
  template <typename T>
  T Page(size_t headerOffset) {
    // Copied bytewise because the offsets are not aligned for their types: the double at 4346 and
    // the int32_t at 4358 both lie 2 bytes past a multiple of 4.
    T v{};
    std::memcpy(&v, reinterpret_cast<const char*>(DDM_Open_PDSCommon(ctx)) + headerOffset, sizeof v);
    return v;
  }
  template <typename T>
  void SetPage(size_t headerOffset, T v) {
    std::memcpy(reinterpret_cast<char*>(DDM_Open_PDSCommon(ctx)) + headerOffset, &v, sizeof v);
  }
  // Made while a request waits, as when a design is open.
  std::unique_ptr<PanelHarness> Make(int templateId, int number) {
    std::unique_ptr<PanelHarness> p;
    // The answer is dropped; the call is here only so that the panel is constructed with a request
    // pending.
    PanelAnswerOf([&] { p = std::make_unique<PanelHarness>(templateId, number); });
    return p;
  }
  // Hiding first makes the second call a real change to visible, so the panel loads its controls
  // again from the settings and the level table.
  static void Reshow(PanelHarness& p) {
    p.Show(false);
    PanelAnswerOf([&] { p.Show(true); });
  }
  SigRouteSettings S() { return SigRouteSnapshot(*SigRoute_Settings()); }
};

TEST_F(RoutePanels, CreationReadsThePageAndTheHoldCaptionFollowsTheFinishMode) {
  // The page is filled before the panel is made, since creation is what copies it into the
  // settings and the controls.
  SetPage<int32_t>(4358, 1);
  SetPage<int32_t>(4354, 1);
  SetPage<int32_t>(4342, 1);
  SetPage<double>(4346, 0.25);
  auto p = Make(kRouteTemplate, kRoutePanelNo);
  EXPECT_EQ(S().routeMode, 1);
  EXPECT_EQ(S().ratsGenerate, 1);
  EXPECT_EQ(p->Text(kRouteHoldButton), "確　定");
  EXPECT_TRUE(p->Checked(kRouteHoldMode));
  EXPECT_TRUE(p->Checked(kRouteAutoScale));
  EXPECT_TRUE(p->Checked(kRouteClearanceOn));
  EXPECT_EQ(p->Text(kRouteClearance), " 0.2500");
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kRouteHoldMode); }), (Answer{DIN_ANS_PANEL, 1394}));
  // Clearing bit 1 of routeMode swaps the button's caption within the click, without the panel
  // being shown again.
  EXPECT_EQ(p->Text(kRouteHoldButton), "保　留") << "at once";
  EXPECT_EQ(Page<int32_t>(4358), 0);
  // Sets the finish bit again, so that the next click can show that the DRC switch leaves it
  // alone.
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kRouteHoldMode); }), (Answer{DIN_ANS_PANEL, 1394}));
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kRouteDrc); }), (Answer{DIN_ANS_PANEL, 1399}));
  // The DRC switch owns bit 2048 of the same word: 2048 + 1 = 2049, and clicking it off leaves 1.
  EXPECT_EQ(S().routeMode, 2049) << "the finish bit is kept";
  EXPECT_TRUE(p->Checked(kRouteDrc));
  EXPECT_EQ(Page<int32_t>(4358), 2049);
  PanelAnswerOf([&] { p->Click(kRouteDrc); });
  EXPECT_EQ(S().routeMode, 1);
}

TEST_F(RoutePanels, APanelMadeWithoutADesignTakesTheDefaults) {
  // A leftover count, so that the 0 expected below must come from the panel's creation and not
  // from the fixture's reset.
  SigStore(SigRoute_Settings()->routeLevelCount, 3);
  // Constructed directly and not through Make, so no request is waiting and the page is not read.
  PanelHarness p(kContRouteTemplate, kContRoutePanelNo);
  EXPECT_EQ(S().ratsGenerate, 1);
  EXPECT_EQ(S().routeLevelCount, 0);
  EXPECT_EQ(S().routeMode, 0);
  EXPECT_TRUE(p.Checked(kRouteRatsGenerate));
  EXPECT_FALSE(p.Enabled(kRouteHoldMode));
  EXPECT_FALSE(p.Enabled(kRouteAutoScale));
  for (int id : {kRouteHoldButton, kRouteAsButton}) EXPECT_EQ(p.Button(id), nullptr) << id;
}

// Each switch: its answer, its field and where the page keeps it (header
// offset; 0 none).
TEST_F(RoutePanels, EverySwitchAnswersAndLandsAtItsPageOffset) {
  auto p = Make(kRouteTemplate, kRoutePanelNo);
  struct Case {
    int control;
    Answer answer;
    int32_t SigRouteSettings::*field;
    size_t page;
  } cases[] = {
      {kRouteAutoScale, kNone, &SigRouteSettings::autoScale, 4354},
      {kRouteContrast, {DIN_ANS_PANEL, 1395}, &SigRouteSettings::contrast, 4362},
      {kRouteAngleLock, {DIN_ANS_PANEL, 1396}, &SigRouteSettings::angleLock, 4366},
      {kRouteClearanceOn, {DIN_ANS_PANEL, 1732}, &SigRouteSettings::rubberClr, 4342},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // The settings start cleared, so the first click switches on and the second off. Each case
    // therefore leaves the panel as it found it for the next one.
    for (int32_t want : {1, 0}) {
      EXPECT_EQ(PanelAnswerOf([&] { p->Click(c.control); }), c.answer);
      EXPECT_EQ(S().*c.field, want);
      EXPECT_EQ(p->Checked(c.control), want != 0);
      EXPECT_EQ(Page<int32_t>(c.page), want);
    }
  }
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kRouteAsButton); }), (Answer{DIN_ANS_PANEL, 1393}));
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kRouteHoldButton); }), (Answer{DIN_ANS_PANEL, 1702}));
}

TEST_F(RoutePanels, TheClearanceBoxesKeepTheirRangeAndFormat) {
  auto p = Make(kRouteTemplate, kRoutePanelNo);
  // One message for each refused entry: 100 is above the range and -0.0001 below it. The box asks
  // again after each, and the third entry, 99.9999, is taken.
  tolva::test::MsgBoxScript::Expect("入力値が範囲外です");
  tolva::test::MsgBoxScript::Expect("入力値が範囲外です");
  quillet::ScriptAnswer({{"100", "-0.0001", "99.9999"}});
  EXPECT_EQ(PanelAnswerOf([&] { p->Focus(kRouteClearance); }), (Answer{DIN_ANS_PANEL, 1733}));
  // The text is seven characters wide with four decimals, so values below 10 get a leading space,
  // as in " 0.2500".
  EXPECT_EQ(p->Text(kRouteClearance), "99.9999");
  EXPECT_DOUBLE_EQ(S().rubberClrMm, 99.9999);
  EXPECT_DOUBLE_EQ(Page<double>(4346), 99.9999);
  // An empty script entry cancels the key-in; the old value must then stay.
  quillet::ScriptAnswer({{}});
  EXPECT_EQ(PanelAnswerOf([&] { p->Focus(kRouteClearance); }), kNone) << "cancelled: no answer";
  EXPECT_DOUBLE_EQ(S().rubberClrMm, 99.9999);
  p.reset();

  auto pair = Make(kPairRouteTemplate, kPairRoutePanelNo);
  quillet::ScriptAnswer({{"0.15"}});
  EXPECT_EQ(PanelAnswerOf([&] { pair->Focus(kRoutePairClearance); }), (Answer{DIN_ANS_PANEL, 1856}));
  // This clearance is kept as an integer, 100000 to the typed unit: 0.15 becomes 15000. The
  // rubber-band clearance above is kept as the typed double.
  EXPECT_EQ(S().pairClearance, 15000);
  EXPECT_EQ(Page<int32_t>(4454), 15000);
  EXPECT_EQ(pair->Text(kRoutePairClearance), " 0.1500");
}

TEST_F(RoutePanels, TheLevelListMarksTheLevelTableAndCountsTheSelection) {
  TLV_SetLevStatus(Levels(), 3, 0x80000000u | 9);  // designated earlier elsewhere in the list
  TLV_SetLevStatus(Levels(), 4, 0x80000000u | 2);  // no longer a signal level
  auto p = Make(kRouteTemplate, kRoutePanelNo);
  Reshow(*p);
  QListWidget* list = p->List(kRouteLevelList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 4);  // levels 1, 2, 3, 5
  // The top bit says that the level is in the list, and the low bits give its row counted from 1
  // while it is selected, or 0 when it is not. The stale 9 becomes 3 because level 3 stands in the
  // third row; level 4 is not listed and loses its whole status.
  EXPECT_EQ(TLV_GetLevStatus(Levels(), 3), 0x80000000u | 3);
  EXPECT_EQ(TLV_GetLevStatus(Levels(), 4), 0u);
  EXPECT_EQ(TLV_GetLevStatus(Levels(), 1), 0x80000000u);
  EXPECT_EQ(S().routeLevelCount, 1);
  // One flag for each row, not for each level: the fourth belongs to level 5, which is why that
  // level gets 4 below.
  std::vector<bool> pick{true, false, true, true};
  PanelAnswerOf([&] { RouteLevelListApply(ctx, pick, SigRoute_Settings()); });
  EXPECT_EQ(TLV_GetLevStatus(Levels(), 1), 0x80000000u | 1);
  EXPECT_EQ(TLV_GetLevStatus(Levels(), 2), 0x80000000u);
  EXPECT_EQ(TLV_GetLevStatus(Levels(), 5), 0x80000000u | 4);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 1);
  EXPECT_EQ(S().routeLevelCount, 3);
}

TEST_F(RoutePanels, TheLevelChoiceOffersTheThermalRowForAPlaneLevelWithDefinedVias) {
  // Only levels with a row number in the low bits are offered. Levels 2 and 4 keep no status and
  // so do not appear.
  for (int16_t k : {1, 3, 5}) TLV_SetLevStatus(Levels(), k, 0x80000000u | uint32_t(k));
  LevelPopupRows rows = LevelPopupRowsFill();
  EXPECT_EQ(rows.levels, (std::vector<int16_t>{1, 3, 5})) << "no defined vias: no thermal row";
  MakeDefVias(1, 1);
  TablesUp();
  rows = LevelPopupRowsFill();
  // Level number 0 marks the thermal row, which comes last.
  ASSERT_EQ(rows.levels, (std::vector<int16_t>{1, 3, 5, 0}));
  EXPECT_EQ(rows.lines.back(), "  [\x83\x54\x81\x5b\x83\x7d\x83\x8b]");
  // The second argument is the row index. Row 3 holds the 0 entry and answers 2; row 1 holds level
  // 3, answers 1 and makes that level active.
  EXPECT_EQ(LevelPopupChoose(rows, 3), 2);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 1) << "the thermal row changes no level";
  EXPECT_EQ(LevelPopupChoose(rows, 1), 1);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 3);
  // The command's call: the window's answer, 0 when cancelled (Esc).
  LevelPopupSetWindow([](plat::Hwnd, int, int) { return 0; });
  // The replaced window answers 0, so the command passes that on and level 3, chosen before, stays
  // active.
  EXPECT_EQ(LevelPopup(nullptr, 0, 0), 0);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 3);
}

// The window: a selected row chooses (the thermal row gives 2), Esc cancels.
TEST_F(RoutePanels, TheLevelChoiceWindowAnswersItsRows) {
  for (int16_t k : {1, 3, 5}) TLV_SetLevStatus(Levels(), k, 0x80000000u | uint32_t(k));
  MakeDefVias(1, 1);
  TablesUp();
  QWidget view;
  auto pick = [&](int row) {
    // LevelPopupDlg_Run returns only once the popup is answered, so the input is queued
    // beforehand. The zero timer fires in the event loop that runs while the popup is open.
    QTimer::singleShot(0, [row] {
      QWidget* d = QApplication::activePopupWidget();
      // The list is found by its object name, which is the control number written in decimal.
      QListWidget* list = d ? d->findChild<QListWidget*>(QString::number(kLevelPopupList)) : nullptr;
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->count(), 4);
      // A negative row stands for Esc; otherwise the click goes to the middle of the row, in the
      // coordinates of the list's viewport.
      if (row < 0)
        QTest::keyClick(d, Qt::Key_Escape);
      else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    });
    return LevelPopupDlg_Run(&view, 10, 10);
  };
  EXPECT_EQ(pick(3), 2);
  // Row 2 is level 5, so it becomes the active level and must survive the Esc that follows.
  EXPECT_EQ(pick(2), 1);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 5);
  EXPECT_EQ(pick(-1), 0);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 5);
}

TEST_F(RoutePanels, TheCornerPanelsShareTheRubberBandClearanceWithTheRoutingPanels) {
  // Every panel is made with the main window, before any change.
  auto corner = Make(kCornerAddTemplate, kCornerAddPanelNo);
  auto route = Make(kContRouteTemplate, kContRoutePanelNo);
  quillet::ScriptAnswer({{"0.5"}});
  EXPECT_EQ(PanelAnswerOf([&] { corner->Focus(kRouteClearance); }), (Answer{DIN_ANS_PANEL, 1733}));
  EXPECT_EQ(PanelAnswerOf([&] { corner->Click(kRouteClearanceOn); }), (Answer{DIN_ANS_PANEL, 1732}));
  // The routing panel was made before the change, so it shows the shared 0.5 only after it is
  // shown again. The same holds for the corner panel and 0.125 below.
  Reshow(*route);
  EXPECT_TRUE(route->Checked(kRouteClearanceOn));
  EXPECT_EQ(route->Text(kRouteClearance), " 0.5000");
  quillet::ScriptAnswer({{"0.125"}});
  PanelAnswerOf([&] { route->Focus(kRouteClearance); });
  Reshow(*corner);
  EXPECT_EQ(corner->Text(kRouteClearance), " 0.1250");
  quillet::ScriptAnswer({{}});
  // The cancel leaves the value that was typed in the other panel, not the corner panel's own
  // earlier 0.5.
  EXPECT_EQ(PanelAnswerOf([&] { corner->Focus(kRouteClearance); }), kNone);
  EXPECT_DOUBLE_EQ(S().rubberClrMm, 0.125);
}

TEST_F(RoutePanels, TheSmallEditPanelsAnswerTheirCommands) {
  {
    // The inner scope destroys this panel with the multi mode still set, so the next one has
    // something to reset.
    auto parallel = Make(kParallelTemplate, kParallelPanelNo);
    EXPECT_EQ(PanelAnswerOf([&] { parallel->Click(kParallelMulti); }), (Answer{DIN_ANS_PANEL, 1}));
    EXPECT_EQ(S().parallelMulti, 1);
  }
  auto parallel = Make(kParallelTemplate, kParallelPanelNo);
  EXPECT_EQ(S().parallelMulti, 0) << "single again whenever the panel is made";
  EXPECT_TRUE(parallel->Checked(kParallelSingle));

  PanelHarness chain(kChainPickTemplate, kChainPickPanelNo);
  EXPECT_EQ(PanelAnswerOf([&] { chain.Click(kChainPickChain); }), (Answer{DIN_ANS_PANEL, 2}));
  EXPECT_EQ(PanelAnswerOf([&] { chain.Click(kChainPickSingle); }), (Answer{DIN_ANS_PANEL, 1}));
  // The panel only sends its answers, 2 for chain and 1 for single; its record word is not written
  // by the clicks.
  EXPECT_EQ(chain.record.words[0], 0) << "the commands keep the mode";

  auto net = Make(kNetChangeTemplate, kNetChangePanelNo);
  // The same control number gives no answer on the routing panel but answers 0 here, while both
  // switch the shared autoScale field.
  EXPECT_EQ(PanelAnswerOf([&] { net->Click(kRouteAutoScale); }), (Answer{DIN_ANS_PANEL, 0}));
  EXPECT_EQ(S().autoScale, 1);
}

}  // namespace
