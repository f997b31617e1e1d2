/*
 * Drives the selection and measure panels as a user would and checks what they leave behind. Each
 * test builds a PanelHarness for a panel, clicks or focuses controls by id, then reads the control
 * states, the words of the panel record and the answer a click sent to the waiting command. Value
 * fields get their input from scripted answers, which must be queued before the focus that opens
 * the prompt. The fixture enables the edit types before each test and drops the script after it.
 */
#include "editor/edit/sel_panel_window.h"

#include <gtest/gtest.h>

#include "editor/edit/edit_panels.h"
#include "editor/edit/measure_panels.h"
#include "editor/shell/din_request.h"
#include "keyin/quillet_test_hook.h"
#include "tests/editor/shell/panel_harness.h"

namespace {

using tolva::test::PanelAnswer;
using tolva::test::PanelHarness;

struct SelPanelWindow : ::testing::Test {
  void SetUp() override {
    // A fatal failure here skips the test body, but gtest still runs TearDown, so the script is
    // dropped and DINending is called in that case too.
    ASSERT_EQ(DINinitialize(nullptr), 1);
    // No command holds a selection here, whatever an earlier test's command left.
    for (int32_t type = kEditCopyAll; type <= kEditDeleteKind; ++type) {
      SelKindFilter rec{};
      rec.editType = type;
      EditPanelEnable(rec, 1);
    }
  }
  void TearDown() override {
    quillet::ClearScript();
    DINending();
  }
};

// The index of a word means something different from panel to panel: the selection mode sits in
// word 6 of panel 257, word 5 of 258, word 1 of 253 and word 0 of 291.
int32_t Word(const PanelHarness& p, int word) { return edit_panel::Get(&p.record, word); }

// Panel 257 (move by kind): kinds 1582-1586, level 1593, modes 1622-1625.
TEST_F(SelPanelWindow, TheChainRadioFollowsTheFigureLineBoxAndTakesTheOtherKindsAway) {
  PanelHarness p(257, 48);
  EXPECT_TRUE(p.Checked(1622)) << "single picks at creation";
  EXPECT_FALSE(p.Enabled(1624)) << "no chain without figure lines";
  EXPECT_EQ(p.Text(1779), "ALL ON");
  p.Click(1583);
  EXPECT_TRUE(p.Enabled(1624));
  EXPECT_FALSE(p.Checked(1624)) << "enabled, not chosen";
  p.Click(1582);
  // PanelAnswer gives the answer the click sent, or -1 when it sent none; choosing the chain mode
  // has to reach the command that is waiting for a pick.
  EXPECT_EQ(PanelAnswer([&] { p.Click(1624); }), DIN_ANS_PANEL);
  EXPECT_TRUE(p.Checked(1624));
  EXPECT_FALSE(p.Checked(1622));
  EXPECT_EQ(Word(p, 6), kSelChain);
  for (int id : {1582, 1584, 1585, 1586}) {
    EXPECT_FALSE(p.Enabled(id)) << id;
    EXPECT_FALSE(p.Checked(id)) << id;
  }
  EXPECT_EQ(Word(p, 0), 0) << "the via flag went with its box";
  // Figure lines off: back to single picks without waking the command.
  EXPECT_EQ(PanelAnswer([&] { p.Click(1583); }), -1);
  EXPECT_TRUE(p.Checked(1622));
  EXPECT_FALSE(p.Enabled(1624));
  EXPECT_EQ(Word(p, 6), kSelSingle);
  EXPECT_EQ(PanelAnswer([&] { p.Click(1625); }), DIN_ANS_PANEL);
  for (int id : {1582, 1584, 1585, 1586}) EXPECT_TRUE(p.Enabled(id)) << id;
  p.Click(1593);
  EXPECT_EQ(Word(p, 5), 1) << "level edit stored";
}

TEST_F(SelPanelWindow, ASecondKindSwitchesToTheBoxAndAllTogglesEveryKind) {
  PanelHarness p(258, 52);
  p.Click(1582);
  EXPECT_EQ(PanelAnswer([&] { p.Click(1584); }), DIN_ANS_PANEL);
  EXPECT_TRUE(p.Checked(1618));
  EXPECT_EQ(Word(p, 5), kSelBox);
  EXPECT_EQ(PanelAnswer([&] { p.Click(1779); }), DIN_ANS_PANEL);
  EXPECT_EQ(p.Text(1779), "ALL OFF");
  EXPECT_FALSE(p.Checked(1779)) << "the button never stays pressed";
  for (int id = 1582; id <= 1586; ++id) EXPECT_TRUE(p.Checked(id)) << id;
  EXPECT_EQ(Word(p, 7), 1);
  p.Click(1620);  // polygon
  EXPECT_EQ(PanelAnswer([&] { p.Click(1779); }), -1) << "with the polygon the mode stays";
  EXPECT_EQ(p.Text(1779), "ALL ON");
  for (int id = 1582; id <= 1586; ++id) EXPECT_FALSE(p.Checked(id)) << id;
  EXPECT_TRUE(p.Checked(1620));
  p.Click(1621);
  EXPECT_EQ(Word(p, 6), 1) << "add-select stored";
}

TEST_F(SelPanelWindow, TheMirrorPanelHidesWhatItDoesNotOfferAndNeverSwitches) {
  PanelHarness p(390, 90);
  // isHidden reads the widget's own flag; isVisible would also be false whenever a parent is not
  // shown and so prove nothing here.
  for (int id : {1586, 1589, 1485, 1592}) EXPECT_TRUE(p.panel->findChild<QWidget*>(QString::number(id))->isHidden()) << id;
  p.Click(1582);
  p.Click(1583);
  EXPECT_TRUE(p.Checked(1587)) << "two kinds keep single picks here";
}

TEST_F(SelPanelWindow, ValueFieldsOpenTheBoxUntilAValidValueAndShowIt) {
  PanelHarness p(248, 46);
  EXPECT_EQ(p.Text(1485), "0.000");
  EXPECT_EQ(p.Text(1592), "1");
  quillet::ScriptAnswer({{"12.3456"}});  // more than three decimals: asked again
  // The first answer is refused for its fourth decimal, so the second is used up in the same
  // focus, giving two prompts; 12.5 is then kept in thousandths as 12500.
  quillet::ScriptAnswer({{"12.5"}});
  p.Focus(1485);
  EXPECT_EQ(quillet::ScriptedPrompts().size(), 2u);
  EXPECT_EQ(p.Text(1485), "12.500");
  EXPECT_EQ(Word(p, 5), 12500);
  quillet::ClearScript();
  quillet::ScriptAnswer({{"28"}});  // 359.9 / 12.5 = 28.79
  p.Focus(1592);
  EXPECT_EQ(p.Text(1592), "28");
  EXPECT_EQ(Word(p, 6), 28);
  quillet::ClearScript();
  quillet::ScriptAnswer({{}, 1101});  // closed: nothing changes
  p.Focus(1485);
  EXPECT_EQ(p.Text(1485), "12.500");
  EXPECT_EQ(Word(p, 5), 12500);
}

TEST_F(SelPanelWindow, CopyCountAloneTakesAnyCountUpTo999) {
  PanelHarness p(253, 49);
  EXPECT_TRUE(p.Checked(1628)) << "box mode at creation";
  quillet::ScriptAnswer({{"999"}});
  p.Focus(1627);
  EXPECT_EQ(p.Text(1627), "999");
  EXPECT_EQ(Word(p, 0), 999);
  EXPECT_EQ(PanelAnswer([&] { p.Click(1629); }), DIN_ANS_PANEL);
  EXPECT_EQ(Word(p, 1), kSelPolygon);
  EXPECT_FALSE(p.Checked(1628));
}

TEST_F(SelPanelWindow, BundlePanelsKeepOneModeWordAndWakeTheCommand) {
  PanelHarness p(291, 76);
  EXPECT_TRUE(p.Checked(1711));
  EXPECT_EQ(Word(p, 0), 1) << "box";
  const std::pair<int, int32_t> cases[] = {{1710, 3}, {1712, 2}, {1711, 1}};
  for (const auto& [id, mode] : cases) {
    // The init capture is needed because a structured binding cannot be captured directly by a
    // lambda before C++20.
    EXPECT_EQ(PanelAnswer([&, id = id] { p.Click(id); }), DIN_ANS_PANEL) << id;
    EXPECT_EQ(Word(p, 0), mode) << id;
    for (int other : {1710, 1711, 1712}) EXPECT_EQ(p.Checked(other), other == id) << id;
  }
}

TEST_F(SelPanelWindow, TheCommandsEnablingReachesTheControlsOnlyOfALivePanel) {
  EditPanelWindows_Register();
  ASSERT_NE(gSelPanelEnableControl, nullptr);
  PanelHarness p(257, 48);
  // Not a panel of the main window: left alone.
  gSelPanelEnableControl(p.panel, 1582, 0);
  // Runs any queued call first, so that a change arriving late would still be seen by the check
  // below.
  QApplication::processEvents();
  EXPECT_TRUE(p.Enabled(1582));
}

TEST_F(SelPanelWindow, MeasurePanelsShowTheirRecordWhenShown) {
  PanelHarness d(207, 23);
  // The record is written behind the panel's back, so only the Show after it can bring the values
  // to the fields.
  MeasureRecordPut(&d.record, MeasurePanelRec{12.5, 1});
  d.Show(true);
  EXPECT_EQ(d.Text(1382), "  12.5000");
  EXPECT_TRUE(d.Checked(1381));
  d.Focus(1382);
  EXPECT_TRUE(quillet::ScriptedPrompts().empty()) << "the distance only shows";
  d.Click(1381);
  EXPECT_EQ(MeasureRecordGet<MeasurePanelRec>(&d.record).grid, 0);

  PanelHarness o(209, 25);
  EXPECT_EQ(o.Text(1381), "  0.000");
  EXPECT_EQ(o.Text(1382), "   1");
  quillet::ScriptAnswer({{"100"}});
  o.Focus(1381);
  EXPECT_EQ(o.Text(1381), "100.000");
  quillet::ScriptAnswer({{}, 1102});
  o.Focus(1381);
  EXPECT_EQ(o.Text(1381), "100.000") << "a cancel keeps the clearance";
  quillet::ScriptAnswer({{"0"}});
  o.Focus(1382);
  EXPECT_EQ(o.Text(1382), "   0");
  o.Click(1581);
  // One click set levelChange only, and the clearance is still 100 although the later prompt was
  // cancelled.
  const AnalogOffsetPanelRec r = MeasureRecordGet<AnalogOffsetPanelRec>(&o.record);
  EXPECT_EQ(r.clearance, 100.0);
  EXPECT_EQ(r.lines, 0);
  EXPECT_EQ(r.levelChange, 1);
  EXPECT_EQ(r.lineChange, 0);

  PanelHarness c(405, 96);
  ChainLengthPanelRec chain{3.25, "GND"};
  MeasureRecordPut(&c.record, chain);
  c.Show(true);
  EXPECT_EQ(c.Text(1382), "   3.2500");
  EXPECT_EQ(c.Text(1383), "GND");
}

}  // namespace
