// The corner, VIA layer and net edit panels made offscreen from their
// templates: the sizes a panel never shows as 0, the size boxes within the
// environment's limits, the mode buttons' answers, the VIA layer list of
// signal VIA layers, and the net edit panel's start values, combos and pick
// buttons.
#include <gtest/gtest.h>

#include <QComboBox>

#include <cstring>

#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_layer_table.h"
#include "editor/routing/net_edit_panel.h"
#include "editor/routing/route_panels.h"
#include "editor/routing/sig_corner_panels.h"
#include "editor/routing/via_layer_panel.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PanelAnswerOf;
using tolva::test::PanelHarness;
using Answer = std::pair<int, int>;
// What PanelAnswerOf gives when the action sent no answer.
constexpr Answer kNone{-1, -1};

// Levels 1-6: 1 (layer 1, type 2), 2 (layer 2, type 15), 3 (layer 3, type
// 14), 4 (layer 0, type 14), 5 (layer 5, type 14), 6 (layer 6, type 2).
struct SigPanels : tables2_test::DesignTables {
  // The levels are written before TablesUp, and the environment, PDS and DIN modules start on the
  // context after it. The route settings are not owned by the fixture, so they are set back to
  // their defaults for each test.
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(6);
    const int16_t layers[] = {1, 2, 3, 0, 5, 6};
    const uint32_t types[] = {2, 15, 14, 14, 14, 2};
    // Levels count from 1 and the arrays from 0, so level 4 takes layers[3] = 0 and types[3] = 14.
    for (int k = 1; k <= 6; ++k) {
      SetLevel(k, layers[k - 1], types[k - 1]);
      SetLevelName(k, ("L" + std::to_string(k)).c_str());
    }
    TablesUp();
    ASSERT_EQ(ENV_Initialize(ctx), 1);
    ASSERT_EQ(PDS_ModuleInit(ctx), 1);
    ASSERT_EQ(DINinitialize(nullptr), 1);
    ENGENV_SetWorkStore(store);
    *SigRoute_Settings() = SigRouteSettings{};
  }
  // The work store is detached before the base fixture takes its tables down.
  void TearDown() override {
    quillet::ClearScript();
    ENGENV_SetWorkStore(nullptr);
    DINending();
    DesignTables::TearDown();
  }
  // Made while a request waits, as when a design is open.
  std::unique_ptr<PanelHarness> Make(int templateId, int number) {
    std::unique_ptr<PanelHarness> p;
    PanelAnswerOf([&] { p = std::make_unique<PanelHarness>(templateId, number); });
    return p;
  }
  // Hiding first makes the second call a real show, which is when a panel reads its record and the
  // design's tables again.
  static void Reshow(PanelHarness& p) {
    p.Show(false);
    PanelAnswerOf([&] { p.Show(true); });
  }
  // Returns a copy, so a value read earlier does not follow later clicks.
  SigRouteSettings S() { return SigRouteSnapshot(*SigRoute_Settings()); }
  // Via-layer row i set to a layer, data type and name.
  void ViaLayer(int32_t i, int16_t layer, uint32_t type, const char* name) {
    // This writes into the live table, so a panel already made sees the change at its next show.
    // The name field is cleared first, so nothing of a longer old name stays behind the new one.
    ViaLayerRec* r = TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(Vias()), i);
    r->layer = layer;
    r->levelCode = type;
    std::memset(r->name, 0, sizeof r->name);
    std::strcpy(r->name, name);
  }
  static std::vector<std::string> Lines(QComboBox* box) {
    std::vector<std::string> out;
    // A null box gives an empty list, so a missing combo fails the comparison and does not crash.
    for (int i = 0; box && i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
    return out;
  }
};

TEST_F(SigPanels, ASizeOfZeroShowsAsOneMillimetreWhenMadeAndWhenShown) {
  // Zero is replaced by 1.0 in the record as well as in the box, while a small size such as 0.25
  // is kept.
  SigStore(SigRoute_Settings()->filletMm, 0.0);
  SigStore(SigRoute_Settings()->chamferMm, 0.25);
  auto fillet = Make(kSigFilletTemplate, kSigFilletPanelNo);
  EXPECT_EQ(fillet->Text(kSigCornerFilletSize), "1.000");
  EXPECT_DOUBLE_EQ(S().filletMm, 1.0);
  auto chamfer = Make(kSigChamferTemplate, kSigChamferPanelNo);
  EXPECT_EQ(chamfer->Text(kSigCornerChamferSize), "0.250");
  // Both panels exist by now, so only the handling at show can correct these zeros.
  SigStore(SigRoute_Settings()->chamferMm, 0.0);
  SigStore(SigRoute_Settings()->filletMm, 0.0);
  Reshow(*chamfer);
  EXPECT_EQ(chamfer->Text(kSigCornerChamferSize), "1.000");
  Reshow(*fillet);
  EXPECT_EQ(fillet->Text(kSigCornerFilletSize), "1.000");
}

TEST_F(SigPanels, CreationEvensTheRemovalFlagsAndTakesTheEnvironmentsContrast) {
  // Both flags are nonzero, so 5 and -2 each become 1. In the second half cornerFlagA is 0, and
  // then cornerFlagB keeps its 3.
  SigStore(SigRoute_Settings()->cornerFlagA, 5);
  SigStore(SigRoute_Settings()->cornerFlagB, -2);
  DDM_Open_EnvironTable(ctx)->contrast = 1;
  auto p = Make(kSigCornerRemoveTemplate, kSigCornerRemovePanelNo);
  EXPECT_EQ(S().cornerFlagA, 1);
  EXPECT_EQ(S().cornerFlagB, 1);
  EXPECT_EQ(S().cornerContrast, 1);
  SigStore(SigRoute_Settings()->cornerFlagA, 0);
  SigStore(SigRoute_Settings()->cornerFlagB, 3);
  p = Make(kSigCornerRemoveTemplate, kSigCornerRemovePanelNo);
  EXPECT_EQ(S().cornerFlagB, 3) << "one flag off: both kept";
}

// The fillet box keeps to limit 7, the chamfer box to limit 4 (design units).
TEST_F(SigPanels, TheSizeBoxesKeepToTheEnvironmentsLimits) {
  // The upper limit comes before the lower one. With 100000 units to the millimetre the fillet box
  // takes 0.1 to 5.0 and the chamfer box up to 2.0.
  ENV_SetSizeLimit(DDM_Open_EnvironTable(ctx), kSigFilletSizeLimit, 500000, 10000);
  ENV_SetSizeLimit(DDM_Open_EnvironTable(ctx), kSigChamferSizeLimit, 200000, 0);
  auto fillet = Make(kSigFilletTemplate, kSigFilletPanelNo);
  // One note for each refused entry: 5.5 is above 5.0 and 0.05 is below 0.1. The box asks again
  // after each, until 2.5 is taken.
  tolva::test::MsgBoxScript::Expect("入力値が範囲外です");
  tolva::test::MsgBoxScript::Expect("入力値が範囲外です");
  quillet::ScriptAnswer({{"5.5", "0.05", "2.5"}});
  EXPECT_EQ(PanelAnswerOf([&] { fillet->Focus(kSigCornerFilletSize); }), kNone) << "sizes are not announced";
  EXPECT_EQ(fillet->Text(kSigCornerFilletSize), "2.500");
  EXPECT_DOUBLE_EQ(S().filletMm, 2.5);
  quillet::ScriptAnswer({{}});
  PanelAnswerOf([&] { fillet->Focus(kSigCornerFilletSize); });
  EXPECT_DOUBLE_EQ(S().filletMm, 2.5) << "cancelled: kept";
  fillet.reset();
  auto chamfer = Make(kSigChamferTemplate, kSigChamferPanelNo);
  tolva::test::MsgBoxScript::Expect("入力値が範囲外です");
  // 2.5 is refused, and 2 is taken although it equals the limit, so the upper limit itself is
  // allowed.
  quillet::ScriptAnswer({{"2.5", "2"}});
  PanelAnswerOf([&] { chamfer->Focus(kSigCornerChamferSize); });
  EXPECT_DOUBLE_EQ(S().chamferMm, 2.0);
}

TEST_F(SigPanels, TheModeButtonsAnswerAndThePairPanelHasNone) {
  auto p = Make(kSigFilletTemplate, kSigFilletPanelNo);
  EXPECT_TRUE(p->Checked(kSigCornerSingle));
  // Both modes answer 0, so the chosen mode has to be read from cornerMode.
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kSigCornerBox); }), (Answer{DIN_ANS_PANEL, 0}));
  EXPECT_EQ(S().cornerMode, 1);
  EXPECT_TRUE(p->Checked(kSigCornerBox));
  EXPECT_FALSE(p->Checked(kSigCornerSingle));
  // Clicking the button that is already checked must neither clear it nor skip the answer.
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kSigCornerBox); }), (Answer{DIN_ANS_PANEL, 0}));
  EXPECT_EQ(S().cornerMode, 1) << "a click on the current mode keeps it";
  EXPECT_TRUE(p->Checked(kSigCornerBox));
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kSigCornerSingle); }), (Answer{DIN_ANS_PANEL, 0}));
  EXPECT_EQ(S().cornerMode, 0);
  for (int id : {kSigCornerDrc, kSigCornerContrast}) EXPECT_FALSE(p->Enabled(id)) << id;
  auto removal = Make(kSigCornerRemoveTemplate, kSigCornerRemovePanelNo);
  EXPECT_EQ(PanelAnswerOf([&] { removal->Click(kSigCornerBox); }), (Answer{DIN_ANS_PANEL, 0}));
  auto pair = Make(kSigPairFilletTemplate, kSigPairFilletPanelNo);
  for (int id : {kSigCornerSingle, kSigCornerBox}) EXPECT_FALSE(pair->Enabled(id)) << id;
}

TEST_F(SigPanels, TheViaLayerListOffersSignalViaLayersWithALayerOnly) {
  // Rows 1, 2 and 5 have a layer and type 2 or 15, so they are offered. Row 3 drops out for its
  // type 14 and row 4 for its layer 0.
  ViaLayer(1, 1, 2, "A");
  ViaLayer(2, 2, 15, "B");
  ViaLayer(3, 3, 14, "RATS");
  ViaLayer(4, 0, 2, "NOLAYER");
  ViaLayer(5, 6, 2, "C");
  // The remaining rows are emptied so that nothing the fixture put there can add to the count of
  // three.
  for (int32_t i = 6; i < kViaLayerRows; ++i) ViaLayer(i, 0, 0, "");
  auto p = Make(kViaLayerTemplate, kViaLayerPanelNo);
  EXPECT_EQ(ViaLayerPanel_Snapshot().viaLayer, 0);
  EXPECT_EQ(ViaLayerPanel_Snapshot().connection, 1);
  EXPECT_EQ(ViaLayerPanel_Snapshot().placement, 1);
  EXPECT_TRUE(p->Checked(kViaLayerForced));
  EXPECT_TRUE(p->Checked(kViaLayerConnected));
  // The list is filled again at each show, so it is read only after one.
  Reshow(*p);
  QListWidget* list = p->List(kViaLayerList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text().toStdString(), "  1 A");
  EXPECT_EQ(list->item(1)->text().toStdString(), "  2 B");
  EXPECT_EQ(list->item(2)->text().toStdString(), "  6 C");
  // The text shows the layer but the record keeps the table row: "  6 C" is layer 6 in row 5, so
  // selecting it stores 5. The choice sends no answer.
  EXPECT_EQ(PanelAnswerOf([&] { list->item(2)->setSelected(true); }), kNone);
  EXPECT_EQ(ViaLayerPanel_Snapshot().viaLayer, 5) << "the row gives the table number";
  list->item(0)->setSelected(true);
  EXPECT_EQ(ViaLayerPanel_Snapshot().viaLayer, 1);
  EXPECT_FALSE(list->item(2)->isSelected()) << "one row at a time";
  // A stored layer the list no longer offers is forgotten when shown.
  ViaLayer(1, 0, 2, "A");
  // Row 1 now has layer 0, so two rows remain. The stored choice was row 1, so it falls back to 0,
  // which means none.
  Reshow(*p);
  EXPECT_EQ(list->count(), 2);
  EXPECT_EQ(ViaLayerPanel_Snapshot().viaLayer, 0);
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kViaLayerAutomatic); }), kNone);
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kViaLayerUnconnected); }), kNone);
  EXPECT_EQ(ViaLayerPanel_Snapshot().placement, 0);
  EXPECT_EQ(ViaLayerPanel_Snapshot().connection, 0);
  EXPECT_FALSE(p->Checked(kViaLayerForced));
  EXPECT_TRUE(p->Checked(kViaLayerUnconnected));
  p->Click(kViaLayerUnconnected);
  EXPECT_EQ(ViaLayerPanel_Snapshot().connection, 0) << "a click on the checked button keeps it";
  EXPECT_TRUE(p->Checked(kViaLayerUnconnected));
  p->Click(kViaLayerConnected);
  EXPECT_EQ(ViaLayerPanel_Snapshot().connection, 1);
}

TEST_F(SigPanels, TheNetEditPanelStartsFromTheCommonPageAndKeepsItsCombosToTheDesign) {
  // The page's data begins kDataPHBytes after the pointer, behind the page header.
  PdsCommon* pds = reinterpret_cast<PdsCommon*>(reinterpret_cast<char*>(DDM_Open_PDSCommon(ctx)) + kDataPHBytes);
  // These three values differ from each other, so a mixed-up field would show: value2602[0]
  // arrives as ratsLevel, value2612[3] as ratsLineNo and value2628 as tszIndex.
  pds->value2602[0] = 3;
  pds->value2612[3] = 2;
  pds->value2628 = 77;
  auto p = Make(kNetEditTemplate, kNetEditPanelNo);
  NetEditPanelRec r = NetEditPanel_Snapshot();
  EXPECT_EQ(r.ratsLevel, 3);
  EXPECT_EQ(r.ratsLineNo, 2);
  EXPECT_EQ(r.tszIndex, 77);
  EXPECT_EQ(r.log, 1);
  EXPECT_EQ(r.pickMode, 0);
  EXPECT_TRUE(p->Checked(kNetEditPickPins));
  Reshow(*p);
  // A panel's controls carry their control number as object name, which is how the combos are
  // found.
  QComboBox* levels = p->panel->findChild<QComboBox*>(QString::number(kNetEditRatsLevel));
  QComboBox* lines = p->panel->findChild<QComboBox*>(QString::number(kNetEditRatsLine));
  ASSERT_NE(levels, nullptr);
  ASSERT_NE(lines, nullptr);
  // Levels 3, 4 and 5 have type 14, but level 4 has layer 0 and is left out. The stored level 3 is
  // therefore row 0.
  EXPECT_EQ(Lines(levels), (std::vector<std::string>{"   3  L3 ", "   5  L5 "})) << "ratsnest levels with a layer";
  EXPECT_EQ(levels->currentIndex(), 0);
  EXPECT_EQ(lines->currentIndex(), 1);
  EXPECT_EQ(lines->itemText(0).toStdString(), "   1 ");
  EXPECT_EQ(NetEditPanel_Snapshot().ratsLineNo, 2);
  // A stored level that is no ratsnest level becomes -1.
  SigStore(NetEditPanel_Rec()->ratsLevel, int16_t{4});
  Reshow(*p);
  EXPECT_EQ(NetEditPanel_Snapshot().ratsLevel, -1);
  EXPECT_EQ(levels->currentIndex(), -1);
  // Qt sends activated only for a user's choice, not for setCurrentIndex, so the test sends it
  // itself. Row 1 is level 5.
  levels->setCurrentIndex(1);
  Q_EMIT levels->activated(1);
  EXPECT_EQ(NetEditPanel_Snapshot().ratsLevel, 5);
  lines->setCurrentIndex(0);
  Q_EMIT lines->activated(0);
  EXPECT_EQ(NetEditPanel_Snapshot().ratsLineNo, 1);
  p->Click(kNetEditLog);
  EXPECT_EQ(NetEditPanel_Snapshot().log, 0);
}

TEST_F(SigPanels, TheNetEditPickButtonsAnswerAndTheNameReachesItsField) {
  auto p = Make(kNetEditTemplate, kNetEditPanelNo);
  // Unlike the corner modes, these answers carry the new pick mode, 1 for parts and 0 for pins.
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kNetEditPickParts); }), (Answer{DIN_ANS_PANEL, 1}));
  EXPECT_EQ(NetEditPanel_Snapshot().pickMode, 1);
  EXPECT_FALSE(p->Checked(kNetEditPickPins));
  EXPECT_EQ(PanelAnswerOf([&] { p->Click(kNetEditPickPins); }), (Answer{DIN_ANS_PANEL, 0}));
  EXPECT_EQ(NetEditPanel_Snapshot().pickMode, 0);
  EXPECT_FALSE(p->Checked(kNetEditPickParts));
  const std::string longName(64, 'N');
  // 64 + 4 = 68 characters go in and the last four are cut off.
  NetEditPanel_SetNetName(0, (longName + "TAIL").c_str());
  EXPECT_EQ(NetEditPanel_NetName(), longName) << "64 bytes kept";
  NetEditPanel_SetNetName(0, "GND");
  // The name is set without touching the panel here, and the field is read after the next show.
  Reshow(*p);
  EXPECT_EQ(p->Text(kNetEditName), "GND");
}

}  // namespace
