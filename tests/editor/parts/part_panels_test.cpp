// The part option panels made alone, offscreen: the rotation arrows and
// value boxes, the height field, the defined-via switch, the rats-level list
// and its service, and the silk settings after start-up.
#include "editor/parts/part_panels.h"

#include <gtest/gtest.h>

#include <QTest>

#include "core/base/heap/heap.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PanelAnswer;
using tolva::test::PanelHarness;

// The down arrow, which has the same number in the place and the move panel.
constexpr int kDown = 10880;

// A design of four levels, two of them for rats, with the request input running and the store set
// for the engine. Tests make panels through PanelHarness, act on controls by number and compare
// the text shown with the shared settings.
struct PartPanels : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(4);
    SetLevel(2, 2, 14);  // rats levels: a layer and data type 14
    SetLevel(3, 3, 14);
    TablesUp();
    ASSERT_EQ(DINinitialize(nullptr), 1);
    ENGENV_SetWorkStore(store);
    ResetSettings();
  }
  // The panels' settings live as long as the process: each test starts from
  // their first values, whatever an earlier one (or itself, run again) left.
  static void ResetSettings() {
    // A newly made object holds the first values. They are copied field by field because atomics
    // can't be assigned as a whole struct; a setting left out here would carry over from one test
    // to the next.
    const PartSettings fresh;
    PartSettings& s = PART_Settings();
    auto copy = [](auto& to, const auto& from) { to.store(from.load()); };
    copy(s.placeAngle, fresh.placeAngle), copy(s.placeMirror, fresh.placeMirror), copy(s.placeFlag2, fresh.placeFlag2);
    copy(s.moveAngle, fresh.moveAngle), copy(s.moveMirror, fresh.moveMirror), copy(s.moveFlag2, fresh.moveFlag2);
    copy(s.moveAngleMode, fresh.moveAngleMode), copy(s.moveMirrorMode, fresh.moveMirrorMode);
    copy(s.boxAngle, fresh.boxAngle), copy(s.boxFigLines, fresh.boxFigLines), copy(s.moveFigLines, fresh.moveFigLines);
    copy(s.boxPlanes, fresh.boxPlanes), copy(s.boxTexts, fresh.boxTexts);
    copy(s.boxWholePart, fresh.boxWholePart), copy(s.boxSelectMode, fresh.boxSelectMode);
    copy(s.ratsOpti, fresh.ratsOpti), copy(s.ratsLevelCount, fresh.ratsLevelCount);
    copy(s.defViaConv, fresh.defViaConv), copy(s.partHeight, fresh.partHeight);
    copy(s.placeHeightKnown, fresh.placeHeightKnown), copy(s.moveHeightKnown, fresh.moveHeightKnown);
    copy(s.realShape, fresh.realShape);
  }
  void TearDown() override {
    // Unused scripted answers go first, so none reaches the next test; the store is detached
    // before the tables under it are torn down.
    quillet::ClearScript();
    ENGENV_SetWorkStore(nullptr);
    DINending();
    DesignTables::TearDown();
  }
  static double PlaceAngle() { return PART_Settings().placeAngle.load(); }
  // The levels the service reports as chosen, in its order. The array belongs to the caller and is
  // freed after the copy; null means none, and the count is then not used.
  std::vector<int16_t> Chosen() {
    int32_t n = -1;
    int16_t* levels = PartRatsOptiLevels(nullptr, &n);
    std::vector<int16_t> out(levels, levels + (levels ? n : 0));
    if (levels) MemFree(nullptr, levels, "test");
    return out;
  }
};

TEST_F(PartPanels, TheArrowsTurnByQuartersFromTheAngleShown) {
  PanelHarness p(kPartPlaceTemplate, kPartPlacePanelNo);
  p.Show(true);
  EXPECT_EQ(p.Text(1089), "0.000");
  // One step down from 0 wraps to 270, and the change is sent as a panel answer to the waiting
  // request.
  EXPECT_EQ(PanelAnswer([&] { p.Click(kDown); }), DIN_ANS_PANEL);
  EXPECT_EQ(p.Text(1089), "270.000");
  EXPECT_EQ(PlaceAngle(), 270.0);
  p.Click(1088);
  EXPECT_EQ(p.Text(1089), "0.000");
  // The answer must be scripted before the focus, because the focus opens the entry.
  quillet::ScriptAnswer({{"359.5"}});
  EXPECT_EQ(PanelAnswer([&] { p.Focus(1089); }), DIN_ANS_PANEL);
  p.Click(1088);
  // 359.5 + 90 = 449.5, less 360 gives 89.5: the arrows keep the fraction and don't snap to
  // quarters.
  EXPECT_EQ(p.Text(1089), "89.500");
  EXPECT_DOUBLE_EQ(PlaceAngle(), 89.5);
  // The step works on the text alone: unreadable text counts as 0, so "abc" up gives 90, and 45
  // down is -45, wrapped to 315.
  struct Case {
    const char* text;
    bool up;
    double result;
  } steps[] = {{"270.000", true, 0.0}, {"0.000", false, 270.0}, {"359.5", true, 89.5}, {"abc", true, 90.0},
               {"45", false, 315.0}};
  for (const Case& c : steps) EXPECT_DOUBLE_EQ(PartPanel_RotationStep(c.text, c.up), c.result) << c.text;
}

TEST_F(PartPanels, TheRotationBoxTakes359999AndRefuses360) {
  PanelHarness p(kPartMoveTemplate, kPartMovePanelNo);
  p.Show(true);
  tolva::test::MsgBoxScript::Expect("入力値が範囲外です");
  // Both answers serve one focus: 360 brings up the range message and the entry asks again, then
  // takes 359.999.
  quillet::ScriptAnswer({{"360", "359.999"}});
  EXPECT_EQ(PanelAnswer([&] { p.Focus(1686); }), DIN_ANS_PANEL);
  EXPECT_EQ(p.Text(1686), "359.999");
  EXPECT_DOUBLE_EQ(PART_Settings().moveAngle.load(), 359.999);
  quillet::ScriptAnswer({{}});  // escaped: nothing changes, no answer
  // -1 means that no answer was sent.
  EXPECT_EQ(PanelAnswer([&] { p.Focus(1686); }), -1);
  EXPECT_EQ(p.Text(1686), "359.999");
  // The move panel's creation state.
  EXPECT_TRUE(p.Checked(1688));
  EXPECT_TRUE(p.Checked(1680));
  EXPECT_TRUE(p.Checked(1691));
  EXPECT_EQ(PART_Settings().moveFigLines.load(), 1);
}

TEST_F(PartPanels, ThePartHeightIsStoredInDesignUnits) {
  PanelHarness p(kPartRegistTemplate, kPartRegistPanelNo);
  // A millimetre is 100000 units, so 999 is stored as 99900000 and 0.5 as 50000. Zero is a valid
  // height, and the box shows four decimals.
  struct Case {
    const char* typed;
    int32_t stored;
    const char* shown;
  } cases[] = {{"999", 99900000, "999.0000"}, {"0.5", 50000, "0.5000"}, {"0", 0, "0.0000"}};
  for (const Case& c : cases) {
    quillet::ScriptAnswer({{c.typed}});
    EXPECT_EQ(PanelAnswer([&] { p.Focus(1910); }), DIN_ANS_PANEL) << c.typed;
    EXPECT_EQ(PART_Settings().partHeight.load(), c.stored) << c.typed;
    EXPECT_EQ(p.Text(1910), c.shown);
  }
}

TEST_F(PartPanels, TheHeightTextShowsThePartHeightOrDashesAndFollowsARefresh) {
  PanelHarness place(kPartPlaceTemplate, kPartPlacePanelNo);
  PanelHarness move(kPartMoveTemplate, kPartMovePanelNo);
  PartSettings& s = PART_Settings();
  // Dashes depend on the known flag, not on the height: a known 0 shows "0.0000", an unknown
  // 150000 shows dashes. The two panels write different dash texts. 12345678 units are 123.45678,
  // rounded to four decimals only in the text.
  struct Case {
    int32_t known, height;
    const char* placing;
    const char* moving;
  } cases[] = {{1, 150000, "1.5000", "1.5000"},
               {1, 0, "0.0000", "0.0000"},
               {0, 150000, "\u3000------", "-------"},
               {1, 12345678, "123.4568", "123.4568"}};
  for (const Case& c : cases) {
    // Written straight to the settings, past the panels, so the texts follow only through the
    // refresh.
    s.placeHeightKnown = c.known, s.moveHeightKnown = c.known, s.partHeight = c.height;
    tolva::PANEL_RefreshWidget(place.panel);
    tolva::PANEL_RefreshWidget(move.panel);
    EXPECT_EQ(place.Text(1911), c.placing) << c.height;
    EXPECT_EQ(move.Text(1911), c.moving) << c.height;
  }
  s.placeAngle = 90.0, s.moveAngle = 270.0, s.moveMirror = 1;
  tolva::PANEL_RefreshWidget(place.panel);
  tolva::PANEL_RefreshWidget(move.panel);
  EXPECT_EQ(place.Text(1089), "90.000");
  EXPECT_EQ(move.Text(1686), "270.000") << "the angle a move took from the picked part";
  EXPECT_TRUE(move.Checked(1687));
  move.Click(kDown);
  // 270 - 90 = 180, so the refresh changed the text the arrow starts from as well as its display.
  EXPECT_EQ(move.Text(1686), "180.000") << "the arrows step from the refreshed text";
  s.placeHeightKnown = 0;
  place.Show(true);
  EXPECT_EQ(place.Text(1911), "\u3000------") << "a show writes it too";
}

TEST_F(PartPanels, TheDefinedViaSwitchIsOffWithoutDefinedVias) {
  PanelHarness p(kPartReadTemplate, kPartReadPanelNo);
  p.Show(true);
  // The fixture's tables hold no defined via, so the switch can't be used and its setting stays 0.
  EXPECT_FALSE(p.Enabled(1701));
  EXPECT_EQ(PART_Settings().defViaConv.load(), 0);
}

TEST_F(PartPanels, RatsLevelsAreListedAndAllChosenWhenNoneIsWithRatsOptimisationOn) {
  PanelHarness p(kPartMoveTemplate, kPartMovePanelNo);
  // The list is filled from the design while a request waits.
  auto show = [&] {
    // Hidden first so that the next show really is a new one and fills the list again.
    p.Show(false);
    PanelAnswer([&] { p.Show(true); });
  };
  show();
  RatsLevelList list = PartPanel_RatsList(kPartMoveTemplate);
  ASSERT_EQ(list.lines.size(), 2u);
  EXPECT_EQ(list.lines[0].substr(0, 4), "  2 ");
  // Optimisation is still off, so showing the panel chooses nothing by itself.
  EXPECT_EQ(list.selected, (std::vector<bool>{false, false}));
  EXPECT_TRUE(Chosen().empty());
  PanelAnswer([&] { p.Click(1690); });  // rats optimisation on
  EXPECT_EQ(PART_Settings().ratsOpti.load(), 1);
  // With optimisation on and no level chosen, this show chooses both.
  show();
  EXPECT_EQ(PartPanel_RatsList(kPartMoveTemplate).selected, (std::vector<bool>{true, true}));
  EXPECT_EQ(Chosen(), (std::vector<int16_t>{2, 3}));
  // One flag for each line in list order: the second line is level 3.
  PanelAnswer([&] { PartPanel_RatsSelect(kPartMoveTemplate, {false, true}); });
  EXPECT_EQ(Chosen(), (std::vector<int16_t>{3}));
  PanelAnswer([&] { PartPanel_RatsSelect(kPartMoveTemplate, {false, false}); });
  EXPECT_TRUE(Chosen().empty()) << "none stays none until the panel is shown again";
  // The same rule applies again: an empty choice with optimisation on becomes all levels.
  show();
  EXPECT_EQ(Chosen(), (std::vector<int16_t>{2, 3}));
}

// The list on screen: its lines, their selection, and a click on a line
// choosing its level (and a second click un-choosing it), in both move panels.
TEST_F(PartPanels, TheMovePanelsShowTheRatsLevelsAndAClickChoosesOne) {
  // Both panels work on the same level choice, so the checks run for each in turn.
  for (auto [templ, number] :
       {std::pair{kPartMoveTemplate, kPartMovePanelNo}, {kPartBoxMoveTemplate, kPartBoxMovePanelNo}}) {
    SCOPED_TRACE(templ);
    PanelHarness p(templ, number);
    p.Show(false);
    PanelAnswer([&] { p.Show(true); });
    QListWidget* list = p.List(1698);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text().left(4), "  2 ");
    EXPECT_EQ(list->item(1)->text().left(4), "  3 ");
    // Optimisation is off in this test, so the levels are chosen by the clicks alone.
    EXPECT_TRUE(list->selectedItems().isEmpty());
    auto click = [&](int row) {
      // The item's rectangle is in viewport coordinates, so the click has to go to the viewport
      // and not to the list widget.
      const QRect r = list->visualItemRect(list->item(row));
      // Without this check a line with no area would get a click that misses it. A failing ASSERT
      // leaves only the lambda, not the test.
      ASSERT_FALSE(r.isEmpty()) << "line " << row << " is on screen";
      EXPECT_EQ(PanelAnswer([&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center()); }), -1)
          << "a selection sends no answer";
    };
    click(1);
    EXPECT_EQ(Chosen(), (std::vector<int16_t>{3}));
    EXPECT_EQ(PartPanel_RatsList(templ).selected, (std::vector<bool>{false, true}));
    // Adds level 2 beside level 3, as a click toggles its own line and leaves the others alone.
    click(0);
    EXPECT_EQ(Chosen(), (std::vector<int16_t>{2, 3}));
    click(1);
    EXPECT_EQ(Chosen(), (std::vector<int16_t>{2}));
    // Shown again, the list keeps the choice from the level table.
    p.Show(false);
    PanelAnswer([&] { p.Show(true); });
    EXPECT_TRUE(list->item(0)->isSelected());
    EXPECT_FALSE(list->item(1)->isSelected());
    // The name is copied into the lambda by hand because C++17 doesn't allow capturing a
    // structured binding directly.
    PanelAnswer([&, templ = templ] { PartPanel_RatsSelect(templ, {false, false}); });  // clean for the next panel
  }
}

TEST_F(PartPanels, ADesignWithoutRatsLevelsListsNothing) {
  // Each level now fails one half of the condition: level 2 has a layer but another data type,
  // level 3 has type 14 but no layer.
  SetLevel(2, 2, 2);
  SetLevel(3, 0, 14);  // no layer
  PanelHarness p(kPartBoxMoveTemplate, kPartBoxMovePanelNo);
  // Optimisation is switched on so that the rule choosing all levels gets its chance and still
  // finds none.
  PanelAnswer([&] { p.Click(1690); });
  p.Show(false);
  PanelAnswer([&] { p.Show(true); });
  EXPECT_TRUE(PartPanel_RatsList(kPartBoxMoveTemplate).lines.empty());
  ASSERT_NE(p.List(1698), nullptr);
  EXPECT_EQ(p.List(1698)->count(), 0);
  // Starts at -1 so that the 0 below shows the service writes the count even when it returns null.
  int32_t n = -1;
  EXPECT_EQ(PartRatsOptiLevels(nullptr, &n), nullptr);
  EXPECT_EQ(n, 0);
}

TEST_F(PartPanels, SilkCutPanelsLeaveTheSmdModeOnAfterStartUp) {
  PanelHarness expand(kSilkExpandTemplate, kSilkExpandPanelNo);
  PanelHarness cut(kSilkCutTemplate, kSilkCutPanelNo);
  EXPECT_EQ(SILK_Settings().smdMode.load(), 0);
  // Made last on purpose: creating this panel turns the mode on, while the two before it left it
  // at 0.
  PanelHarness smd(kSilkCutSmdTemplate, kSilkCutSmdPanelNo);
  EXPECT_EQ(SILK_Settings().smdMode.load(), 1);
  EXPECT_EQ(SILK_Settings().lines.load(), 1);
  EXPECT_TRUE(expand.Checked(1321));
  expand.Click(1326);
  EXPECT_EQ(SILK_Settings().texts.load(), 1);
  // The typed 0.25 is stored as a number and shown again with three decimals, padded to seven
  // characters.
  quillet::ScriptAnswer({{"0.25"}});
  cut.Focus(1325);
  EXPECT_DOUBLE_EQ(SILK_Settings().clearance.load(), 0.25);
  EXPECT_EQ(cut.Text(1325), "  0.250");
}

}  // namespace
