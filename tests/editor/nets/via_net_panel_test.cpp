// The defined-via placement panel on the command thread's design: which
// levels its list shows and what a selection marks, the nth listed level,
// the real-time check switch, and the net buttons of both via placement
// panels answering their commands (the chosen net as a pointer to its
// number).
#include "editor/nets/via_net_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/db/figures/via_kind.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "editor/common/net_disp_panel.h"
#include "editor/common/net_name_dialog.h"
#include "editor/routing/sig_via_place_cmd.h"
#include "editor/shell/din_internal.h"
#include "tests/editor/nets/panel_controls_stub.h"
#include "tests/editor/routing/route_cmd_fixture.h"
#include "tests/support/test_env.h"

namespace {

using route_commit_test::kNet;
using tolva::test::MsgBoxScript;
using tolva::test::PanelControlsStub;
constexpr int kNetPrompt = 145, kCentre = 3;
constexpr uint32_t kMark = kLevStatusSelected;

struct ViaNetPanelTest : tolva::test::RouteCmdFixture {
  std::string pickerChoice;  // empty: cancelled
  std::unique_ptr<PanelProc> panel = ViaNetPanelProc();
  PanelControlsStub c;

  void SetUp() override {
    RouteCmdFixture::SetUp();
    NetNameDlg_SetRunner([this](NetNameList* list) {
      if (pickerChoice.empty()) return 0;
      std::strcpy(list->selected, pickerChoice.c_str());
      return 1;
    });
    std::strcpy(NetGrpFind(ctx, kNet)->netName, "GND");
    tables2_test::Put<int32_t>(defVias, 4, 1);  // defined vias in use, the first active
    TDV_SetActiveDefViaNo(DDM_Open_DefViaTable(ctx), 1);
  }
  void TearDown() override {
    NetNameDlg_SetRunner(nullptr);
    RouteCmdFixture::TearDown();
  }
  LevelRec& Row(int16_t k) {
    int32_t n = 0;
    LevelRec* rows = TLV_LevelRows(DDM_Open_LevelTable(ctx), &n);
    for (int32_t i = 0; i < n; ++i)
      if (rows[i].number == k) return rows[i];
    ADD_FAILURE() << "no level " << k;
    return rows[0];
  }
  void SetLevel(int16_t k, int16_t layer, uint32_t type, bool plane, bool marked, const char* name = "") {
    LevelRec& r = Row(k);
    r.layer = layer;
    r.levelCode = (r.levelCode & ~0xFu) | type;
    r.flags = (r.flags & ~3u) | (plane ? 1u : 0u);
    r.status = marked ? (r.status | kMark) : (r.status & ~kMark);
    std::strcpy(r.name, name);
  }
  bool Marked(int16_t k) { return (Row(k).status & kMark) != 0; }
  // Levels 1-7: 2, 3 and 6 are listed (plane signal levels, 6 marked).
  void Levels() {
    SetLevel(1, 1, 2, false, true, "TOP");    // not a plane: unlisted, keeps its mark
    SetLevel(2, 2, 2, true, false, "GND");    // listed
    SetLevel(3, 3, 15, true, false, "VCC");   // listed
    SetLevel(4, 4, 14, true, true, "RATS");   // another data type: loses its mark
    SetLevel(5, 0, 2, true, true, "NOLAYER"); // no layer: loses its mark
    SetLevel(6, 6, 2, true, true, "PWR");     // listed and selected
    SetLevel(7, 0, 0, false, false);
  }
  void StartDefined() {
    ui->MenuRaw(40459);
    Wait(DIN_REQ_POINT, kNetPrompt);
  }
};

TEST_F(ViaNetPanelTest, TheListShowsPlaneSignalLevelsAndTakesTheMarkOffUnfitOnes) {
  Levels();
  const ViaNetLevelList list = ViaNetLevelListFill(ctx);
  EXPECT_EQ(list.lines, (std::vector<std::string>{"  2 GND                             ",
                                                  "  3 VCC                             ",
                                                  "  6 PWR                             "}));
  EXPECT_EQ(list.selected, (std::vector<bool>{false, false, true}));
  const struct {
    int16_t level;
    bool marked;
  } after[] = {{1, true}, {2, false}, {3, false}, {4, false}, {5, false}, {6, true}};
  for (const auto& a : after) EXPECT_EQ(Marked(a.level), a.marked) << a.level;

  const int16_t nth[] = {0, 2, 3, 6, 0};  // n = 0 .. 4
  for (int32_t n = 0; n < 5; ++n) EXPECT_EQ(LevelListNth(ctx, n), nth[n]) << n;
}

TEST_F(ViaNetPanelTest, ASelectionMarksTheListedLevelsAndCountsThem) {
  Levels();
  ViaNetLevelListApply(ctx, {true, false, true});
  EXPECT_TRUE(Marked(2));
  EXPECT_FALSE(Marked(3));
  EXPECT_TRUE(Marked(6));
  EXPECT_TRUE(Marked(1)) << "an unlisted level is not touched";
  EXPECT_EQ(SigLoad(Settings().routeLevelCount), 2);
  ViaNetLevelListApply(ctx, {false, true, false});
  EXPECT_FALSE(Marked(2));
  EXPECT_TRUE(Marked(3));
  EXPECT_FALSE(Marked(6));
  EXPECT_EQ(SigLoad(Settings().routeLevelCount), 1);
}

// The panel as the running command shows it: made and shown while the
// command waits, its list selected by the user.
TEST_F(ViaNetPanelTest, ThePanelFillsItsListAndAppliesTheUsersSelection) {
  Levels();
  SigStore(Settings().routeLevelCount, 5);
  StartDefined();
  panel->Create(c);
  EXPECT_EQ(SigLoad(Settings().routeLevelCount), 0);
  panel->Shown(c, true);
  ASSERT_EQ(c.lines[kViaNetLevels].size(), 3u);
  EXPECT_EQ(c.selection[kViaNetLevels], (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(Marked(4));

  c.selection[kViaNetLevels] = {true, true, false};
  panel->Command(c, kViaNetLevels, kPanelSelChanged);
  EXPECT_TRUE(Marked(2));
  EXPECT_TRUE(Marked(3));
  EXPECT_FALSE(Marked(6));
  EXPECT_EQ(SigLoad(Settings().routeLevelCount), 2);
  ui->Space();
  Ended();
}

TEST_F(ViaNetPanelTest, TheCheckSwitchStartsFromTheDesignAndTogglesTheModeWord) {
  ASSERT_EQ(PDS_ModuleInit(ctx), 1);
  DataPH* pds = DDM_Open_PDSCommon(ctx);
  ASSERT_NE(pds, nullptr);
  SigRouteSettings saved{};
  saved.routeMode = kSigRouteModeDrc | kSigRouteModeHold;
  SigRoutePdsSave(pds, saved, SigRoutePds::kMode);
  SigStore(Settings().routeMode, 0);
  StartDefined();
  panel->Create(c);
  EXPECT_EQ(SigLoad(Settings().routeMode), kSigRouteModeDrc | kSigRouteModeHold);
  EXPECT_TRUE(c.Checked(kViaNetDrc));

  panel->Command(c, kViaNetDrc, kPanelClicked);  // the command hears (7, 0) and waits on
  EXPECT_EQ(SigLoad(Settings().routeMode), kSigRouteModeHold);
  EXPECT_FALSE(c.Checked(kViaNetDrc));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DIN_IsWaitArmed(); }));
  panel->Command(c, kViaNetDrc, kPanelClicked);
  EXPECT_EQ(SigLoad(Settings().routeMode), kSigRouteModeDrc | kSigRouteModeHold);
  EXPECT_TRUE(c.Checked(kViaNetDrc));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DIN_IsWaitArmed(); }));
  Wait(DIN_REQ_POINT, kNetPrompt);
  ui->Space();
  Ended();
}

TEST_F(ViaNetPanelTest, TheNetButtonNamesTheNetAndTheDefinedViaCommandPlacesOnIt) {
  StartDefined();
  panel->Create(c);
  EXPECT_EQ(SigViaPlaceNetName(), "") << "the start clears the name";

  pickerChoice = "NOSUCH";
  MsgBoxScript::Expect("指定された論理ネット名を持つデータは存在しません。");
  panel->Command(c, kViaPlaceNetButton, kPanelClicked);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "論理ネット表示");
  EXPECT_EQ(SigViaPlaceNetName(), "");

  pickerChoice = "GND";
  panel->Command(c, kViaPlaceNetButton, kPanelClicked);
  EXPECT_EQ(SigViaPlaceNetName(), "GND");
  Wait(DIN_REQ_POINT, kCentre);
  panel->Refresh(c);
  EXPECT_EQ(c.texts[kViaPlaceNetName], "GND");
  ui->Points({{20000, 0}});
  Wait(DIN_REQ_POINT, kCentre);
  EXPECT_EQ(LiveVias(kNet).size(), 1u);
  ui->Space();
  Ended();
}

// The plain via placement shows the logical-net panel: its button's answer
// reaches that command as well.
TEST_F(ViaNetPanelTest, TheLogicalNetPanelsButtonChoosesTheNetOfThePlainViaPlacement) {
  ui->MenuRaw(40429);
  Wait(DIN_REQ_POINT, kNetPrompt);
  std::unique_ptr<PanelProc> netPanel = NetDispPanelProc();
  pickerChoice = "GND";
  netPanel->Command(c, kNetDispPick, kPanelClicked);
  Wait(DIN_REQ_POINT, kCentre);
  ui->Points({{10000, 0}});
  Wait(DIN_REQ_POINT, kCentre);
  EXPECT_EQ(LiveVias(kNet).size(), 1u);
  ui->Space();
  Ended();
}

}  // namespace

namespace {

// The plain via placement shows the logical-net panel: its auto-scale switch
// takes effect there too, though that command has no use for its answer.
TEST_F(ViaNetPanelTest, TheLogicalNetPanelsAutoScaleSwitchHoldsDuringThePlainViaPlacement) {
  NetDispPanel_SetAutoScale(0);
  ui->MenuRaw(40429);
  Wait(DIN_REQ_POINT, kNetPrompt);
  std::unique_ptr<PanelProc> netPanel = NetDispPanelProc();
  for (const bool on : {true, false}) {
    c.checks[kNetDispAutoScale] = on;
    netPanel->Command(c, kNetDispAutoScale, kPanelClicked);
    ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DIN_IsWaitArmed(); }));
    EXPECT_EQ(NetDispPanel_AutoScale(), on ? 1 : 0);
    netPanel->Refresh(c);
    EXPECT_EQ(c.checks[kNetDispAutoScale], on) << "the panel shows what holds";
  }
  ui->Answer(DIN_ANS_TERMINATE, 0, nullptr);
  Ended();
}

}  // namespace
