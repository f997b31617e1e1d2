// The text option panels offscreen: the angle arrows, the value boxes, the
// placement panels' enabling and what they write into the text settings.
#include "editor/parts/text_panels.h"

#include <gtest/gtest.h>

#include "core/db/figures/text_kind.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PanelAnswer;
using tolva::test::PanelHarness;

// Drives the text option panels through a harness and compares what the controls show with what
// reaches the settings. A value box takes its input from a scripted answer, so the script is set
// before the control gets the focus. PanelAnswer runs an action and gives the answer the panel
// sent, or -1 if it sent none. The text class is fetched only after its module has started, and
// the work store is set last.
struct TextPanels : tables2_test::DesignTables {
  DataPH* cls = nullptr;
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(4);
    TablesUp();
    ASSERT_EQ(PDT_ModuleInit(ctx), 1);
    cls = PDT_GetPDTClass();
    ASSERT_EQ(DINinitialize(nullptr), 1);
    ENGENV_SetWorkStore(store);
  }
  // Unused scripted answers are dropped so that they cannot reach the next test, and the work
  // store is withdrawn before the base fixture takes the design down.
  void TearDown() override {
    quillet::ClearScript();
    ENGENV_SetWorkStore(nullptr);
    DINending();
    DesignTables::TearDown();
  }
};

TEST_F(TextPanels, TheArrowsTurnByQuarters) {
  PanelHarness p(kTextPlaceTemplate, kTextPlacePanelNo);
  // Set before the first showing, because the panel fills its field from the settings then.
  TEXT_PlaceSettings().angle = 270.0;
  p.Show(true);
  EXPECT_EQ(p.Text(1083), "270.000");
  struct Step {
    int button;
    const char* shown;
  } steps[] = {{1088, "0.000"}, {10880, "270.000"}, {1088, "0.000"}, {10880, "270.000"}};
  // Button 1088 adds 90 degrees and 10880 takes 90 away, wrapping at the full turn: 270 + 90 shows
  // 0, and 0 - 90 shows 270.
  for (const Step& s : steps) {
    EXPECT_EQ(PanelAnswer([&] { p.Click(s.button); }), DIN_ANS_PANEL);
    EXPECT_EQ(p.Text(1083), s.shown);
  }
  quillet::ScriptAnswer({{"45"}});
  p.Focus(1083);
  // The arrow turns from the typed angle and does not snap to a quarter: 45 + 90 = 135.
  p.Click(1088);
  EXPECT_EQ(p.Text(1083), "135.000");
  EXPECT_DOUBLE_EQ(TEXT_PlaceSettings().angle.load(), 135.0);
}

TEST_F(TextPanels, ABoxClosedWithoutAcceptingChangesNothing) {
  PanelHarness p(kTextPlaceTemplate, kTextPlacePanelNo);
  TEXT_PlaceSettings().height = 2.0;
  p.Show(true);
  quillet::ScriptAnswer({});  // cancelled
  // A cancelled box sends no answer, so the setting and the shown text both keep 2.0.
  EXPECT_EQ(PanelAnswer([&] { p.Focus(1039); }), -1);
  EXPECT_DOUBLE_EQ(TEXT_PlaceSettings().height.load(), 2.0);
  EXPECT_EQ(p.Text(1039), "2.000");
  quillet::ScriptAnswer({{"1.25"}});
  EXPECT_EQ(PanelAnswer([&] { p.Focus(1039); }), DIN_ANS_PANEL);
  EXPECT_EQ(p.Text(1039), "1.250");
}

TEST_F(TextPanels, AModeOtherThanFreeDisablesTheAngleControls) {
  PdtSetPartTxAngleFixed(cls, 1);
  PanelHarness p(kTxPlaceTemplate, kPartTxPanelNo);  // made before a design is reachable
  PanelAnswer([&] { p.Show(true); });
  EXPECT_TRUE(p.Enabled(1083)) << "the settings read at the first showing";
  EXPECT_TRUE(p.Enabled(1268));
  EXPECT_EQ(p.List(1272)->count(), 5);
  EXPECT_EQ(PanelAnswer([&] { p.List(1272)->item(0)->setSelected(true); }), DIN_ANS_PANEL);  // "  0- 90"
  EXPECT_EQ(PdtGetPartTxPlaceMode(cls), 0);
  // The angle was set as fixed above, yet mode 0 still disables these controls: the mode takes
  // precedence over the fixed flag.
  for (int id : {1083, 1088, 10880, 1268, 1269}) EXPECT_FALSE(p.Enabled(id)) << id;
  PanelAnswer([&] { p.List(1272)->item(4)->setSelected(true); });  // "指定なし"
  EXPECT_EQ(PdtGetPartTxPlaceMode(cls), kPdtPlaceFree);
  for (int id : {1083, 1088, 10880, 1268, 1269}) EXPECT_TRUE(p.Enabled(id)) << id;
  PanelAnswer([&] { p.Click(1268); });  // angle free
  EXPECT_EQ(PdtGetPartTxAngleFixed(cls), 0);
  // Even in free mode the angle field needs a fixed angle, and the mirror field likewise a fixed
  // mirror.
  EXPECT_FALSE(p.Enabled(1083));
  EXPECT_FALSE(p.Enabled(1084)) << "the mirror field while the mirror is free";
  PanelAnswer([&] { p.Click(1271); });
  EXPECT_TRUE(p.Enabled(1084));
  EXPECT_EQ(PdtGetPartTxMirrorFixed(cls), 1);
}

TEST_F(TextPanels, AnglesAndMirrorsGoIntoTheSettingsAsAnAngleWord) {
  PanelHarness p(kTxPlaceTemplate, kPartTxPanelNo);
  PanelAnswer([&] { p.Show(true); });
  quillet::ScriptAnswer({{"12.3456"}});
  EXPECT_EQ(PanelAnswer([&] { p.Focus(1083); }), DIN_ANS_PANEL);
  // The angle is cut, not rounded, to thousandths: 12.3456 degrees is 12345.6 and is stored as
  // 12345.
  EXPECT_EQ(PdtGetPartTxAngle(cls) >> 8, 12345u);
  // The mirror field opens no value box: taking the focus switches it, here setting bit 0 and
  // leaving the angle as it was.
  EXPECT_EQ(PanelAnswer([&] { p.Focus(1084); }), DIN_ANS_PANEL);
  EXPECT_EQ(p.Text(1084), " ON");
  EXPECT_EQ(PdtGetPartTxAngle(cls), (12345u << 8) | 1u);
  EXPECT_EQ(PdtGetAsnTxAngle(cls), 0u) << "the other kind untouched";
  // Cutting also keeps an angle just below the full turn from becoming 360000. The last argument
  // sets bit 1.
  EXPECT_EQ(TextPanel_AngleWord(359.9999, 0, 1), (359999u << 8) | 2u);
}

TEST_F(TextPanels, ShowingTheAssignPanelWritesItsHeight) {
  PanelHarness p(kTxPlaceTemplate, kAsnTxPanelNo);
  PanelAnswer([&] { p.Show(true); });
  quillet::ScriptAnswer({{"1.234567"}});
  EXPECT_EQ(PanelAnswer([&] { p.Focus(1039); }), DIN_ANS_PANEL);
  // Heights are stored in units of 0.00001 and rounded, unlike the angles: 1.234567 is 123456.7
  // units and becomes 123457. The field shows only three decimals.
  EXPECT_EQ(PdtGetAsnTxHeight(cls), 123457) << "to the nearest unit";
  EXPECT_EQ(p.Text(1039), "1.235");
  // Changed behind the panel's back: showing it again writes its own.
  PdtSetAsnTxHeight(cls, 5);
  p.Show(false);
  PanelAnswer([&] { p.Show(true); });
  EXPECT_EQ(PdtGetAsnTxHeight(cls), 123457);
}

TEST_F(TextPanels, TheMovePanelKeepsItsPairsAndStartsFromTheSettings) {
  PanelHarness p(kTextMoveTemplate, kTextMovePanelNo);
  PanelAnswer([&] { p.Show(true); });
  EXPECT_EQ(p.Text(1684), "2.000") << "the free text height of the settings";
  EXPECT_TRUE(p.Checked(1678));
  EXPECT_FALSE(p.Checked(1679));
  // 1680 and 1681 form one pair and 1678 and 1679 another, so a click clears only the button's own
  // partner.
  EXPECT_EQ(PanelAnswer([&] { p.Click(1681); }), DIN_ANS_PANEL);
  EXPECT_EQ(TEXT_MoveSettings().angleFixed.load(), 1);
  EXPECT_TRUE(p.Checked(1681));
  EXPECT_FALSE(p.Checked(1680));
  EXPECT_TRUE(p.Checked(1678)) << "the other pairs keep their state";
  EXPECT_EQ(PanelAnswer([&] { p.Click(1087); }), DIN_ANS_PANEL);
  EXPECT_EQ(TEXT_MoveSettings().toActive.load(), 1);
}

}  // namespace
