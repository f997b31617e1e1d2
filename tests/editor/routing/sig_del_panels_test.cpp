// The signal delete, ratsnest display and layer swap panels made offscreen:
// the delete modes and their answers, the switches, the operations the
// commands call (through a recording main window), the net-name pick of the
// ratsnest display and the layer swap's level list.
#include "editor/routing/sig_del_panels.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <cstring>
#include <map>

#include "core/tables/level_table.h"
#include "editor/common/net_name_dialog.h"
#include "editor/routing/route_panels.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PanelAnswerOf;
using tolva::test::PanelHarness;
using Answer = std::pair<int, int>;
// What PanelAnswerOf gives when the action sent no answer.
constexpr Answer kNone{-1, -1};

// What the commands' operations did to the panel windows.
struct RecordingOps : MainWindowOps {
  // Keyed by window and control number, with the last call winning, so a test can ask for the
  // state the operations left behind.
  std::map<std::pair<plat::Hwnd, int>, bool> enabled, checked;
  void MoveChild(plat::Hwnd, const MainRect&, bool) override {}
  void NotifyWindowMap() override {}
  void SetCursor(int) override {}
  void HideViewCrossHair() override {}
  void PostCommand(uint32_t, intptr_t) override {}
  plat::Hwnd CreatePanel(int, int, void*) override { return nullptr; }
  bool DestroyPanel(plat::Hwnd) override { return true; }
  int PanelHeight(plat::Hwnd) override { return 0; }
  void ShowPanel(plat::Hwnd, bool) override {}
  void SetPanelCheck(plat::Hwnd w, int id, bool on) override { checked[{w, id}] = on; }
  void EnablePanelControl(plat::Hwnd w, int id, bool on) override { enabled[{w, id}] = on; }
  void MainTopLeft(int*, int*) override {}
  // A control no operation has touched reads as off, and asking for it adds an entry to the map. A
  // test that wants to see an empty map must clear it first and not ask in between.
  bool On(plat::Hwnd w, int id) { return enabled[std::make_pair(w, id)]; }
  bool Checked(plat::Hwnd w, int id) { return checked[std::make_pair(w, id)]; }
};

// Levels 1-6: 1 (layer 1, type 2), 2 (layer 2, type 15), 3 (layer 3, type
// 14), 4 (layer 4, type 2, plane), 5 (no layer, type 2), 6 (layer 6, type 2).
struct SigDelPanels : tables2_test::DesignTables {
  // The panels work on this state through MAIN_SetState, so tests can set main.panels.sigRoute
  // directly and see what a click wrote there.
  MainWndState main{};
  EnvironTable* env = nullptr;

  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(6);
    const int16_t layers[] = {1, 2, 3, 4, 0, 6};
    const uint32_t types[] = {2, 15, 14, 2, 2, 2};
    for (int k = 1; k <= 6; ++k) {
      SetLevel(k, layers[k - 1], types[k - 1]);
      SetLevelName(k, ("L" + std::to_string(k)).c_str());
    }
    // Level 4 is made a plane before TablesUp. By its layer and type alone it would pass as a
    // signal level.
    SetNegative(4);
    TablesUp();
    env = tolva::test::NewEnvTable(ctx);
    ASSERT_NE(env, nullptr);
    ASSERT_EQ(DINinitialize(nullptr), 1);
    ENGENV_SetWorkStore(store);
    MAIN_SetState(&main);
  }
  // The operations and the dialog runner may point at locals of the test body, which are gone by
  // now, so they are detached here. The main state follows, as it is a member of this fixture.
  void TearDown() override {
    MAIN_SetOps(nullptr);
    MAIN_SetState(nullptr);
    ENGENV_SetConcurrentMode(0);
    NetNameDlg_SetRunner(nullptr);
    ENGENV_SetWorkStore(nullptr);
    DINending();
    DesignTables::TearDown();
  }
  std::unique_ptr<PanelHarness> Make(int templateId, int number) {
    std::unique_ptr<PanelHarness> p;
    PanelAnswerOf([&] { p = std::make_unique<PanelHarness>(templateId, number); });
    return p;
  }
  // The hide makes the next call a real show, which refreshes the controls from the record.
  static void Reshow(PanelHarness& p) {
    p.Show(false);
    PanelAnswerOf([&] { p.Show(true); });
  }
  SigRouteSettings S() { return SigRouteSnapshot(main.panels.sigRoute); }
};

// Calls a procedure directly, as for controls the template hides.
struct NoControls : PanelControls {
  // Only the checks are remembered, because the tests using this class ask which buttons a command
  // checked. The other calls are ignored.
  std::map<int, bool> checks;
  void SetText(int, const std::string&) override {}
  void SetCheck(int id, bool on) override { checks[id] = on; }
  // Looks before reading, so an unknown control reads as unchecked and the map stays as it was.
  bool Checked(int id) const override { return checks.count(id) && checks.at(id); }
  void Enable(int, bool) override {}
  void SetList(int, const std::vector<std::string>&, const std::vector<bool>&) override {}
  std::vector<bool> ListSelection(int) const override { return {}; }
  void FocusTo(int) override {}
  plat::Hwnd Window() override { return nullptr; }
};

TEST_F(SigDelPanels, EveryDeleteModeControlSetsItsModeAndAnswersItsValue) {
  // Both start at values the panel must not keep: making it sets the mode to 0 and turns ratsnest
  // generation on.
  main.panels.sigRoute.ratsGenerate = 0;
  main.panels.sigRoute.delMode = 6;
  auto p = Make(kSigDelTemplate, kSigDelPanelNo);
  EXPECT_EQ(S().delMode, 0);
  EXPECT_EQ(S().ratsGenerate, 1);
  EXPECT_TRUE(p->Checked(kSigDelChain));
  EXPECT_TRUE(p->Checked(kRouteRatsGenerate));

  // The procedure is called directly because modes 3 to 5 have no button a user could click.
  auto proc = SigDelPanelProc(kSigDelPanelNo);
  NoControls c;
  struct Case {
    int control;
    int32_t mode;
    int answer;
  } cases[] = {{kSigDelBox, 1, 1},   {kSigDelChain, 0, 0},   {kSigDelNet, 2, 2}, {kSigDelPolygon, 6, 6},
               {kSigDelMode3, 3, 0}, {kSigDelMode4, 4, 0}, {kSigDelMode5, 5, 0}};
  // Modes 3, 4 and 5 all answer 0, as chain does, so only delMode tells them apart.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.control);
    EXPECT_EQ(PanelAnswerOf([&] { proc->Command(c, k.control, kPanelClicked); }), (Answer{DIN_ANS_PANEL, k.answer}));
    EXPECT_EQ(S().delMode, k.mode);
    // Checks all seven controls after each command: the pressed one is on and the other six are
    // off.
    for (const Case& other : cases) EXPECT_EQ(c.Checked(other.control), other.control == k.control) << other.control;
  }
  // The visible radios as the user clicks them.
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kSigDelBox); }), (Answer{DIN_ANS_PANEL, 1}));
  EXPECT_TRUE(p->Checked(kSigDelBox));
  EXPECT_FALSE(p->Checked(kSigDelChain));
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kSigDelChain); }), (Answer{DIN_ANS_PANEL, 0}));
  EXPECT_FALSE(p->Enabled(kSigDelMode3)) << "hidden and disabled";
  EXPECT_EQ(SigDelPanel_ModeControl(6), kSigDelPolygon);
  // A mode without a control gives 0.
  EXPECT_EQ(SigDelPanel_ModeControl(7), 0);
}

TEST_F(SigDelPanels, TheDeleteSwitchesAnswerAndShowTheRecordWhenShown) {
  auto p = Make(kSigDelTemplate, kSigDelPanelNo);
  // Ratsnest generation starts on, so the first click turns it off. Its answer carries 1734, while
  // auto scale answers 0.
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kRouteRatsGenerate); }), (Answer{DIN_ANS_PANEL, 1734}));
  EXPECT_EQ(S().ratsGenerate, 0);
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kRouteAutoScale); }), (Answer{DIN_ANS_PANEL, 0}));
  EXPECT_EQ(S().autoScale, 1);
  // The real-time check switch has no control of its own here.
  auto proc = SigDelPanelProc(kSigDelPanelNo);
  NoControls c;
  // The check is bit 2048 of routeMode and the other bits are kept: 1 becomes 2049, and the second
  // command brings it back to 1.
  main.panels.sigRoute.routeMode = 1;
  EXPECT_EQ(PanelAnswerOf([&] { proc->Command(c, kRouteDrc, kPanelClicked); }), (Answer{DIN_ANS_PANEL, 1399}));
  EXPECT_EQ(S().routeMode, 2049);
  Reshow(*p);
  // The panel shows the check on the hold-mode control, which stays disabled, so it is display
  // only.
  EXPECT_TRUE(p->Checked(kRouteHoldMode)) << "shows the real-time check when shown";
  EXPECT_FALSE(p->Enabled(kRouteHoldMode));
  EXPECT_FALSE(p->Checked(kRouteRatsGenerate));
  EXPECT_TRUE(p->Checked(kRouteAutoScale));
  PanelAnswerOf([&] { proc->Command(c, kRouteDrc, kPanelClicked); });
  EXPECT_EQ(S().routeMode, 1);

  // Contrast: the record, the environment and the panels' copy.
  EXPECT_EQ(PanelAnswerOf([&] { proc->Command(c, kRouteContrast, kPanelClicked); }), (Answer{DIN_ANS_PANEL, 0}));
  EXPECT_EQ(S().contrast, 1);
  EXPECT_EQ(env->contrast, 1);
  EXPECT_EQ(main.panels.contrastCopy, 1);
}

TEST_F(SigDelPanels, TheCommandsOperationsKeepSoloModesOffInConcurrentDesign) {
  RecordingOps ops;
  MAIN_SetOps(&ops);
  auto p = Make(kSigDelTemplate, kSigDelPanelNo);
  plat::Hwnd w = p->panel;
  // Every slot gets the same window, so the operations reach it whichever slot the panel number
  // selects.
  for (plat::Hwnd& slot : main.panels.panelSlots) slot = w;
  SigDelPanel_EnableModes(kSigDelPanelNo, 1);
  for (int id : {kSigDelChain, kSigDelBox, kSigDelNet, kSigDelPolygon, kSigDelMode3, kSigDelMode4, kSigDelMode5})
    EXPECT_TRUE(ops.On(w, id)) << id;
  // The same enable call now gives a different result: box, net and polygon stay off even when
  // asked on, and chain alone follows the argument.
  ENGENV_SetConcurrentMode(1);
  SigDelPanel_EnableModes(kSigDelPanelNo, 1);
  for (int id : {kSigDelBox, kSigDelNet, kSigDelPolygon}) EXPECT_FALSE(ops.On(w, id)) << id;
  EXPECT_TRUE(ops.On(w, kSigDelChain));
  SigDelPanel_EnableModes(kSigDelPanelNo, 0);
  EXPECT_FALSE(ops.On(w, kSigDelChain));
  // Shown in concurrent design, the panel itself keeps them off too.
  Reshow(*p);
  EXPECT_FALSE(p->Enabled(kSigDelBox));
  EXPECT_TRUE(p->Enabled(kSigDelChain));

  SigDelPanel_EnableOptions(kSigDelPanelNo, 0);
  // The casts give the list one element type, which the loop over a braced list needs.
  for (int id : {int(kSigDelOption1), int(kSigDelOption2), int(kRouteAutoScale), int(kRouteContrast)})
    EXPECT_FALSE(ops.On(w, id)) << id;
  EXPECT_FALSE(ops.Checked(w, kRouteHoldMode));
  SigDelPanel_EnableOptions(kSigDelPanelNo, 1);
  EXPECT_TRUE(ops.On(w, kRouteAutoScale));
  EXPECT_TRUE(ops.Checked(w, kRouteDrc));
  SigDelPanel_CheckMode(kSigDelPanelNo, 6, 1);
  EXPECT_TRUE(ops.Checked(w, kSigDelPolygon));
  // Emptied so that an entry found afterwards could only come from the call with mode 7, which has
  // no control to check.
  ops.checked.clear();
  SigDelPanel_CheckMode(kSigDelPanelNo, 7, 1);
  EXPECT_TRUE(ops.checked.empty());

  // The fields the commands write, shown by the panel's refresh.
  SigDelPanel_SetNetText(kSigDelPanelNo, "NET\x83\x41");
  // At 100000 units to the millimetre this is 12.34567, shown rounded to four places as 12.3457.
  SigDelPanel_ShowLength(kSigDelPanelNo, 1234567);
  // The two calls above do not fill the controls by themselves here, so the refresh is run by hand
  // on the panel's PanelControls side.
  SigPanel_ShowFields(*dynamic_cast<PanelControls*>(p->panel), kSigDelPanelNo, false);
  EXPECT_EQ(p->Text(kRouteNetName), "NETア");
  EXPECT_EQ(p->Text(kRouteLength), "12.3457");
}

TEST_F(SigDelPanels, ACancelledNetNamePickAnswersAnEmptyNameAndReturnsToPointer) {
  auto p = Make(kRatsDispTemplate, kRatsDispPanelNo);
  EXPECT_TRUE(p->Checked(kRatsDispPoint));
  EXPECT_FALSE(p->Enabled(kRouteHoldMode));
  // An old name is put in first, so the empty name afterwards proves that a cancel clears it.
  std::strcpy(main.panels.sigRoute.ratsNetName, "OLD");
  int32_t modeDuringPick = -1;
  // Stands in for the dialog. It notes the pick mode while the dialog would be open and returns 0,
  // which counts as cancelled.
  NetNameDlg_SetRunner([&](NetNameList*) {
    modeDuringPick = S().ratsPickMode;
    return 0;
  });
  void* data = nullptr;
  EXPECT_EQ(PanelAnswerOf([&] {
              p->Click(kRatsDispNetName);
              // Read inside the action, while the request that received the answer is still the
              // top one.
              data = DIN_GetAnswerData(DIN_TopRequest());
            }),
            (Answer{DIN_ANS_PANEL, 1759}));
  EXPECT_EQ(modeDuringPick, 2);
  EXPECT_EQ(S().ratsPickMode, 0);
  EXPECT_TRUE(p->Checked(kRatsDispPoint));
  EXPECT_FALSE(p->Checked(kRatsDispNetName));
  EXPECT_STREQ(main.panels.sigRoute.ratsNetName, "");
  // The answer points at the record's own name buffer, not at a copy, so its text changes with the
  // record.
  EXPECT_EQ(data, main.panels.sigRoute.ratsNetName);

  // A name chosen in the net-name dialog goes to the record.
  NetNameDlg_SetRunner([&](NetNameList* list) {
    std::strcpy(list->selected, "GND");
    return 1;
  });
  PanelAnswerOf([&] { p->Click(kRatsDispNetName); });
  EXPECT_STREQ(main.panels.sigRoute.ratsNetName, "GND");
}

TEST_F(SigDelPanels, TheRatsDisplaySwitchesAnswerZeroAndTheModesTheirControl) {
  auto p = Make(kRatsDispTemplate, kRatsDispPanelNo);
  // The answer carries a number for each mode, 1388 for part and 1387 for point, while the record
  // stores 1 and 0.
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kRatsDispPart); }), (Answer{DIN_ANS_PANEL, 1388}));
  EXPECT_EQ(S().ratsPickMode, 1);
  EXPECT_TRUE(p->Checked(kRatsDispPart));
  EXPECT_FALSE(p->Checked(kRatsDispPoint));
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kRatsDispPoint); }), (Answer{DIN_ANS_PANEL, 1387}));
  EXPECT_EQ(S().ratsPickMode, 0);
  struct Case {
    int control;
    int32_t SigRouteSettings::*field;
  } cases[] = {{kRatsDispKeep, &SigRouteSettings::ratsKeep},
               {kRatsDispAdd, &SigRouteSettings::ratsAdd},
               {kRouteAutoScale, &SigRouteSettings::autoScale},
               {kRouteContrast, &SigRouteSettings::contrast}};
  // Each switch is clicked twice, on and then off again. This relies on all four starting at 0 in
  // the zeroed state.
  for (const Case& k : cases)
    for (int32_t want : {1, 0}) {
      SCOPED_TRACE(k.control);
      EXPECT_EQ(PanelAnswerOf([&] { p->Click(k.control); }), (Answer{DIN_ANS_PANEL, 0}));
      EXPECT_EQ(S().*k.field, want);
      EXPECT_EQ(p->Checked(k.control), want != 0);
    }
  // Made again, the pick mode and both switches start off.
  main.panels.sigRoute.ratsKeep = main.panels.sigRoute.ratsAdd = main.panels.sigRoute.ratsPickMode = 1;
  auto again = Make(kRatsDispTemplate, kRatsDispPanelNo);
  EXPECT_EQ(S().ratsKeep, 0);
  EXPECT_EQ(S().ratsAdd, 0);
  EXPECT_EQ(S().ratsPickMode, 0);
}

TEST_F(SigDelPanels, TheSwapListOffersSignalLevelsOnlyAndAPlaneTargetBecomesMinusOne) {
  auto p = Make(kLayerSwapTemplate, kLayerSwapPanelNo);
  EXPECT_EQ(S().swapLevel, 1);
  main.panels.sigRoute.swapLevel = 2;
  Reshow(*p);
  QComboBox* list = p->panel->findChild<QComboBox*>(QString::number(kSwapLevelList));
  ASSERT_NE(list, nullptr);
  // Levels 1, 2 and 6 remain. Level 3 has type 14, level 4 is a plane and level 5 has no layer.
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->itemText(0).toStdString(), "   1  L1 ");
  EXPECT_EQ(list->itemText(1).toStdString(), "   2  L2 ");
  EXPECT_EQ(list->itemText(2).toStdString(), "   6  L6 ");
  EXPECT_EQ(list->currentIndex(), 1);
  EXPECT_EQ(S().swapLevel, 2);

  // The user's pick: the number at the row's start.
  list->setCurrentIndex(2);
  Q_EMIT list->activated(2);
  EXPECT_EQ(S().swapLevel, 6);

  // One stored level for each reason to be left out: 4 is a plane, 3 has the ratsnest type and 5
  // has no layer. Each becomes -1 with no row chosen.
  for (int16_t stored : {int16_t{4}, int16_t{3}, int16_t{5}}) {
    main.panels.sigRoute.swapLevel = stored;
    Reshow(*p);
    EXPECT_EQ(S().swapLevel, -1) << stored;
    EXPECT_EQ(list->currentIndex(), -1);
  }

  // The level-fixed switch lives in the environment.
  EXPECT_FALSE(p->Checked(kSwapLevelFixed));
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kSwapLevelFixed); }), kNone);
  // The click writes straight to the environment table and sends no answer.
  EXPECT_EQ(env->levelFixed, 1);
  EXPECT_EQ(LayerSwap_LevelFixed(), 1);
  EXPECT_TRUE(p->Checked(kSwapLevelFixed));
  // A new panel reads the switch from the environment, so it stays checked, while the swap level
  // starts again at 1.
  auto again = Make(kLayerSwapTemplate, kLayerSwapPanelNo);
  EXPECT_TRUE(again->Checked(kSwapLevelFixed));
  EXPECT_EQ(S().swapLevel, 1);
}

TEST_F(SigDelPanels, TheUnshownTwinHasTheDeletePanelsHandlers) {
  // The twin is made with panel number 0, yet its polygon button writes the same record and gives
  // the same answer 6.
  auto p = Make(kSigDelTwinTemplate, 0);
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kSigDelPolygon); }), (Answer{DIN_ANS_PANEL, 6}));
  EXPECT_EQ(S().delMode, 6);
}

}  // namespace
