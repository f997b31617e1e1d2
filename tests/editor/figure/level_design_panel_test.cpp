// The level designation panels made offscreen from their templates: the
// signal-level list and its marks in the level table, the selection that
// designates levels, the switches with their answers and class-page copies,
// and the clearance value box.
#include "editor/figure/level_design_panel.h"

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "core/db/figures/figure_line.h"
#include "core/tables/level_table.h"
#include "editor/figure/fig_panel_records.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_window.h"
#include "editor/shell/option_panels.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PanelAnswer;
using tolva::test::PanelHarness;

// Levels 1-6: 1 (layer 1, type 2), 2 (no layer, type 2), 3 (layer 2, type
// 15), 4 (layer 3, type 14), 5 (layer 4, type 2), 6 (layer 5, type 2).
struct LevelDesignPanels : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    MakeLevels(6);
    const struct {
      int16_t layer;
      uint32_t type;
    } kinds[] = {{1, 2}, {0, 2}, {2, 15}, {3, 14}, {4, 2}, {5, 2}};
    // Levels count from 1 and the table from 0, hence k - 1. The names are short on purpose, so
    // that the padding of the list lines can be checked.
    for (int k = 1; k <= 6; ++k) {
      SetLevel(k, kinds[k - 1].layer, kinds[k - 1].type);
      SetLevelName(k, ("L" + std::to_string(k)).c_str());
    }
    TablesUp();
    ASSERT_EQ(PDL_ModuleInit(ctx), 1);
    ASSERT_EQ(DINinitialize(nullptr), 1);
    ENGENV_SetWorkStore(store);
    TLV_SetActiveLevel(Levels(), 1);
  }
  void TearDown() override {
    quillet::ClearScript();
    // The work store is taken back before the base teardown, so that the editor does not hold on
    // to it beyond the fixture.
    ENGENV_SetWorkStore(nullptr);
    DINending();
    DesignTables::TearDown();
  }
  DataPH* Levels() { return DDM_Open_LevelTable(ctx); }
  uint32_t Status(int16_t k) { return TLV_GetLevStatus(Levels(), k); }
  template <typename T>
  T Class(size_t at) {
    // The class page packs its fields without alignment: the double at byte 58 is not on a
    // multiple of 8. Copying the bytes avoids a misaligned read.
    T v{};
    std::memcpy(&v, static_cast<const char*>(DAM_GetPageData(PDL_Get_PdlClass())) + at, sizeof v);
    return v;
  }
  // Shown again while a request waits, so that the list is read from the
  // design.
  static void Reshow(PanelHarness& p) {
    // Hiding first makes the next Show a real change of state, which a panel already on screen
    // would not get.
    p.Show(false);
    PanelAnswer([&] { p.Show(true); });
  }
  static std::vector<bool> Selected(PanelHarness& p) {
    std::vector<bool> out;
    QListWidget* l = p.List(kLevelDesignList);
    // A missing list gives an empty vector, so the comparison in the test fails without a null
    // being followed.
    for (int i = 0; l && i < l->count(); ++i) out.push_back(l->item(i)->isSelected());
    return out;
  }
  // A click on a line of the list as the user makes it.
  static void ClickLine(PanelHarness& p, int row) {
    QListWidget* l = p.List(kLevelDesignList);
    ASSERT_NE(l, nullptr);
    const QRect r = l->visualItemRect(l->item(row));
    // Qt gives an empty rectangle for an item it cannot place, and a click at its centre would
    // miss the line without any notice.
    ASSERT_FALSE(r.isEmpty()) << "line " << row << " is on screen";
    EXPECT_EQ(PanelAnswer([&] { QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center()); }), -1)
        << "a selection sends no answer";
  }
  int32_t Designated(PanelHarness& p) { return PanelGet(&p.record, fig_values::kDesignatedLevelCount); }
};

// The answer an action gives a waiting request: {kind, value}, or {-1, -1}.
std::pair<int, int> AnswerOf(const std::function<void()>& action) {
  // Runs the action on the calling thread, where the widgets live, while a second thread waits on
  // the request as a command would. The request must be marked waiting before that thread starts.
  DinRequest* req = DIN_PushStepRequest(40, DIN_REQ_CLICK, 0, 8, 0, nullptr, 0);
  DIN_SetWaiting(req, 1);
  std::thread waiter([] { DIN_WaitAnswer(); });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The action must not run before the wait is armed, or its answer would find nobody waiting. The
  // time limit keeps a failed start from hanging the test.
  while (!DIN_IsWaitArmed() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  action();
  // An answer disarms the wait, so a wait still armed means that the action sent none.
  const bool answered = !DIN_IsWaitArmed();
  // Without this answer the waiter would never return and the join below would block.
  if (!answered) DIN_Answer(DIN_ANS_FINISH, 0, nullptr);
  waiter.join();
  // The answer is read after the join, when the waiter is done with the request, and before the
  // request is closed.
  const std::pair<int, int> got = answered ? std::pair{DIN_GetAnswerKind(req), DIN_GetAnswerValue(req)}
                                           : std::pair{-1, -1};
  CloseRequest(req);
  return got;
}

TEST_F(LevelDesignPanels, TheSignalLevelsWithALayerAreListedAndMarked) {
  // Level 5 designated earlier at another position; levels 2 and 4 carry
  // marks from when they qualified.
  TLV_SetLevStatus(Levels(), 5, kLevelListed | 7);
  // Both levels carry valid-looking marks but no longer qualify, so filling the list has to clear
  // them, not just skip them.
  TLV_SetLevStatus(Levels(), 2, kLevelListed | 1);
  TLV_SetLevStatus(Levels(), 4, kLevelListed | 2);
  TLV_SetLevStatus(Levels(), 6, 0x10000);  // other bits stay
  PanelHarness p(kChainLevelTemplate, kChainLevelPanelNo);
  Reshow(p);
  QListWidget* list = p.List(kLevelDesignList);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 4);
  const char* lines[] = {"  1 L1", "  3 L3", "  5 L5", "  6 L6"};
  for (int i = 0; i < 4; ++i) {
    // The name field is 32 wide, so a two-letter name is followed by 30 blanks.
    EXPECT_EQ(list->item(i)->text().toStdString(), std::string(lines[i]) + std::string(30, ' ')) << i;
  }
  EXPECT_EQ(Selected(p), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(Status(1), kLevelListed);
  // The position is the line number counted from 1, and level 5 is on the third line. The old 7
  // has all the bits of 3, so merging without clearing would still read 7.
  EXPECT_EQ(Status(5), kLevelListed | 3) << "the old position is replaced, not mixed in";
  EXPECT_EQ(Status(6), kLevelListed | 0x10000);
  EXPECT_EQ(Status(2), 0u) << "no layer";
  EXPECT_EQ(Status(4), 0u) << "not a signal level";
  EXPECT_EQ(Designated(p), 1);
}

TEST_F(LevelDesignPanels, SelectedLinesDesignateTheirLevelsAndTheFirstBecomesActive) {
  PanelHarness p(kChainLevelTemplate, kChainLevelPanelNo);
  Reshow(p);
  // Rows count from 0 while stored positions count from 1, so row 2 becomes position 3.
  ClickLine(p, 2);  // level 5
  EXPECT_EQ(Status(5), kLevelListed | 3);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 5);
  ClickLine(p, 1);  // level 3, listed before 5: the first selected
  EXPECT_EQ(Status(3), kLevelListed | 2);
  // First means first in list order: level 3 takes over although level 5 was clicked earlier.
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 3);
  EXPECT_EQ(Designated(p), 2);
  // A click on a selected line takes it out of the selection again. The level then loses its
  // position but stays listed.
  ClickLine(p, 1);
  ClickLine(p, 2);
  EXPECT_EQ(Status(3), kLevelListed);
  EXPECT_EQ(Status(5), kLevelListed);
  EXPECT_EQ(Designated(p), 0);
  EXPECT_EQ(TLV_GetActiveLevel(Levels()), 5) << "designating none leaves the active level";
  // Kept in the level table: shown again, the panel selects them again.
  ClickLine(p, 0);
  ClickLine(p, 3);
  Reshow(p);
  // The new selection can only come from the level table, as filling the list reads the marks
  // stored there.
  EXPECT_EQ(Selected(p), (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(Designated(p), 2);
}

TEST_F(LevelDesignPanels, ALevelLeavingTheSignalTypesLosesItsListingAndDesignation) {
  PanelHarness p(kMakeupLevelTemplate, kMakeupLevelPanelNo);
  Reshow(p);
  ClickLine(p, 1);  // level 3
  ClickLine(p, 2);  // level 5
  ASSERT_EQ(Status(3), kLevelListed | 2);
  // The layer stays 2 as in SetUp and only the type changes, so it is the type that drops level 3
  // from the list.
  SetLevel(3, 2, 14);
  Reshow(p);
  EXPECT_EQ(Status(3), 0u);
  // The list is now 1, 5, 6. Level 5 goes from position 3 to 2 and must keep its designation,
  // which follows the level and not the line.
  EXPECT_EQ(Status(5), kLevelListed | 2) << "level 5 moved up one line";
  EXPECT_EQ(p.List(kLevelDesignList)->count(), 3);
  EXPECT_EQ(Selected(p), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Designated(p), 1);
}

TEST_F(LevelDesignPanels, TheButtonsAndSwitchesAnswerAsTheCommandsExpect) {
  PanelHarness p(kMakeupLevelTemplate, kMakeupLevelPanelNo);
  using namespace fig_values;
  struct Case {
    int control;
    std::pair<int, int> answer;
    PanelField<int32_t> field;  // word -1: none
    size_t classAt;             // 0: none
  } cases[] = {
      {kLevelHoldButton, {DIN_ANS_PANEL, 1706}, {-1}, 0},
      {kLevelAsButton, {DIN_ANS_PANEL, 1726}, {-1}, 0},  // the switch's id, not the button's
      {kLevelAutoScale, {-1, -1}, kAutoScale, 66},       // stored, not announced
      {kLevelAutoLock, {DIN_ANS_PANEL, 1727}, kAutoLock, 78},
      {kLevelClearanceOn, {DIN_ANS_PANEL, 1735}, kClearanceOn, 54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // The first click turns a switch on and the second off. Each time the record, the check mark
    // and the class page must agree.
    for (int32_t want : {1, 0}) {
      EXPECT_EQ(AnswerOf([&] { p.Click(c.control); }), c.answer);
      // A plain button keeps no state, so one click is enough. Leaving here also keeps the
      // placeholder class offset 0 from being read.
      if (c.field.word < 0) break;
      EXPECT_EQ(PanelGet(&p.record, c.field), want);
      EXPECT_EQ(p.Checked(c.control), want != 0);
      EXPECT_EQ(Class<int32_t>(c.classAt), want);
    }
  }
}

TEST_F(LevelDesignPanels, TheClearanceValueComesFromTheValueBox) {
  PanelHarness p(kChainLevelTemplate, kChainLevelPanelNo);
  using namespace fig_values;
  quillet::ScriptAnswer({{"0.25"}});
  EXPECT_EQ(AnswerOf([&] { p.Focus(kLevelClearanceValue); }), (std::pair<int, int>{DIN_ANS_PANEL, 1734}));
  // The text is seven wide with four decimals, so 0.25 gets a leading blank and 99.9999 fills the
  // field.
  EXPECT_EQ(p.Text(kLevelClearanceValue), " 0.2500");
  EXPECT_DOUBLE_EQ(PanelGet(&p.record, kClearanceValue), 0.25);
  EXPECT_DOUBLE_EQ(Class<double>(58), 0.25);
  tolva::test::MsgBoxScript::Expect("入力値が範囲外です");
  // Both entries go to the same value box: 100 is refused with the message expected above, then
  // 99.9999 is taken. Only the accepted value is answered and stored.
  quillet::ScriptAnswer({{"100", "99.9999"}});
  EXPECT_EQ(AnswerOf([&] { p.Focus(kLevelClearanceValue); }), (std::pair<int, int>{DIN_ANS_PANEL, 1734}));
  EXPECT_EQ(p.Text(kLevelClearanceValue), "99.9999");
  quillet::ScriptAnswer({{}});  // escaped: nothing changes, no answer
  EXPECT_EQ(AnswerOf([&] { p.Focus(kLevelClearanceValue); }), (std::pair<int, int>{-1, -1}));
  EXPECT_DOUBLE_EQ(PanelGet(&p.record, kClearanceValue), 99.9999);
  // The continuous-line panel has no hold, AS or auto-scale control.
  for (int id : {kLevelHoldButton, kLevelAsButton, kLevelAutoScale}) EXPECT_EQ(p.Button(id), nullptr) << id;
}

TEST_F(LevelDesignPanels, CreationTakesTheClassPageAndShowingTheRecord) {
  DataPH* cls = PDL_Get_PdlClass();
  // The class page has to be filled before the panel exists, because creation is when the record
  // copies it.
  PdlSetClearanceOn(cls, 1);
  PdlSetClearance(cls, 0.125);
  PdlSetAutoScale(cls, 1);
  PdlSetAutoLock(cls, 1);
  // The pointer lets the panel be made inside the action, while the request waits, and still be
  // there for the checks afterwards.
  std::unique_ptr<PanelHarness> p;
  // Made while the command waits, as at the start of the editor.
  AnswerOf([&] { p = std::make_unique<PanelHarness>(kMakeupLevelTemplate, kMakeupLevelPanelNo); });
  using namespace fig_values;
  EXPECT_EQ(PanelGet(&p->record, kClearanceOn), 1);
  EXPECT_DOUBLE_EQ(PanelGet(&p->record, kClearanceValue), 0.125);
  EXPECT_EQ(PanelGet(&p->record, kAutoScale), 1);
  EXPECT_EQ(PanelGet(&p->record, kAutoLock), 1);
  EXPECT_TRUE(p->Checked(kLevelClearanceOn));
  EXPECT_EQ(p->Text(kLevelClearanceValue), " 0.1250");
  // The record already holds 1 here. The two automatic switches take their check marks from it
  // only when the panel is shown, unlike the clearance controls above.
  EXPECT_FALSE(p->Checked(kLevelAutoScale)) << "unchecked until shown";
  EXPECT_FALSE(p->Checked(kLevelAutoLock));
  Reshow(*p);
  EXPECT_TRUE(p->Checked(kLevelAutoScale));
  EXPECT_TRUE(p->Checked(kLevelAutoLock));
}

// The continuous-line command shows its panel while it works, when the
// panel cannot reach the design itself: the list comes from the command.
TEST_F(LevelDesignPanels, APanelShownByAWorkingCommandListsTheLevels) {
  // The show call looks for its panel in the main window's state, so this test needs a real window
  // in place of the harness.
  auto* w = static_cast<QWidget*>(tolva::MAIN_CreateWindow(START_CONTINUE));
  ASSERT_NE(w, nullptr);
  w->show();
  QApplication::processEvents();
  MainWndState* st = MAIN_GetState();
  TLV_SetLevStatus(Levels(), 3, kLevelListed | 1);
  DinRequest* req = DIN_PushStepRequest(21, DIN_REQ_POINT, 0, 8, 0, nullptr, 0);
  // Busy, not waiting: this is the state of a command at work, in which the panel has to get its
  // list another way.
  DIN_SetBusy(req, 1);
  std::atomic<int> shown{-1};
  std::thread command([&] { shown = LevelDesignPanel_Show(ctx, kChainLevelPanelNo); });
  // The command thread needs this thread to do the widget work, so events are pumped until the
  // call returns. Joining first would leave both waiting.
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return shown != -1; }));
  command.join();
  EXPECT_EQ(shown, 1);
  auto* panel = static_cast<QWidget*>(PANEL_Window(st, kChainLevelPanelNo));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  QListWidget* list = panel->findChild<QListWidget*>(QString::number(kLevelDesignList));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 4);
  // Level 3 was marked at position 1 but is listed second. The selection follows the level's mark,
  // not the old position.
  EXPECT_TRUE(list->item(1)->isSelected());
  EXPECT_EQ(PanelGet(PANEL_Record(st, kChainLevelPanelNo), fig_values::kDesignatedLevelCount), 1);
  // The panel is hidden and the request closed while the window that holds the panel still exists.
  PANEL_Hide();
  CloseRequest(req);
  tolva::MAIN_DestroyWindow(w);
}

}  // namespace
