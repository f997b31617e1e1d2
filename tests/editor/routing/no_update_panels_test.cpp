// The number-update panels: made alone while a request waits, numbers
// entered through the scripted value box, the shared record the commands
// read.
#include "editor/routing/no_update_panels.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/tables/via_table.h"
#include "core/tables/via_table_internal.h"
#include "editor/edit/edit_panels.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/panel_harness.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PanelAnswer;
using tolva::test::PanelAnswerOf;
using tolva::test::PanelHarness;

// Given as the second part of a scripted answer, after the typed entries, to say which key ends
// the value box.
constexpr int kClose = 1101, kEsc = 1102;

// The settings record is shared by all panels and outlives a test, so each test begins with a
// freshly built one.
struct SigNoPanels : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    MakeDefVias(5, 5);
    TablesUp();
    ASSERT_EQ(DINinitialize(nullptr), 1);
    ENGENV_SetWorkStore(store);
    VT_Head(Vias())->useNum = 9;
    *SigNoUpdate_Settings() = SigNoUpdateSettings{};
  }
  void TearDown() override {
    // A first argument of 0 stores the second as the flag, 1 reads it back. The flag outlives the
    // panel, so it is cleared here for the next test.
    SigDefViaNoUpdate_NoRemoval(0, 0);
    quillet::ClearScript();
    ENGENV_SetWorkStore(nullptr);
    DINending();
    DesignTables::TearDown();
  }
  // Focusing a number field opens the value box, so its answers must be queued with ScriptAnswer
  // before this call.
  void Enter(PanelHarness& p, int id) {
    PanelAnswer([&] { p.Focus(id); });
  }
};

// One row per panel: the member pointer selects the panel's group in the shared record, the two
// functions read the same panel's values back.
struct PanelCase {
  int tmpl;
  SigNoPanelIds ids;
  int32_t mode;  // at creation
  SigNoUpdateGroup SigNoUpdateSettings::*group;
  int32_t (*target)();
  int32_t (*before)();
};

TEST_F(SigNoPanels, EachPanelStartsAtOneWithTheBeforeFieldOffAndNoTarget) {
  const PanelCase cases[] = {
      {kSigViaNoTemplate, kSigViaNoIds, 1, &SigNoUpdateSettings::via, SigViaNoPanel_GetTarget,
       SigViaNoPanel_GetBefore},
      {kSigLineNoTemplate, kSigLineNoIds, 3, &SigNoUpdateSettings::line, SigLineNoPanel_GetTarget,
       SigLineNoPanel_GetBefore},
      {kSigDefViaNoTemplate, kSigDefViaNoIds, 1, &SigNoUpdateSettings::defVia, SigDefViaNoPanel_GetTarget,
       SigDefViaNoPanel_GetBefore},
  };
  for (const PanelCase& k : cases) {
    PanelHarness p(k.tmpl);
    // A reference, not a copy: it shows what the shared record holds once the panel exists.
    const SigNoUpdateGroup& g = SigNoUpdate_Settings()->*k.group;
    EXPECT_EQ(g.before, 1) << k.tmpl;
    EXPECT_EQ(g.after, 1) << k.tmpl;
    EXPECT_EQ(g.mode, k.mode) << k.tmpl;
    // Modes count from 1 and the button ids from 0, so the line panel's mode 3 is modes[2].
    EXPECT_TRUE(p.Checked(k.ids.modes[k.mode - 1])) << k.tmpl;
    EXPECT_FALSE(p.Checked(k.ids.target)) << k.tmpl;
    EXPECT_FALSE(p.Enabled(k.ids.before)) << k.tmpl;
    quillet::ScriptAnswer({{"2"}});
    p.Click(k.ids.target);
    EXPECT_TRUE(p.Enabled(k.ids.before)) << k.tmpl;
    Enter(p, k.ids.before);
    EXPECT_EQ(k.target(), 1) << k.tmpl;
    EXPECT_EQ(k.before(), 2) << k.tmpl;
    p.Click(k.ids.target);
    EXPECT_FALSE(p.Enabled(k.ids.before)) << k.tmpl;
    EXPECT_EQ(k.target(), 0) << k.tmpl << ": the number before counts only while the target is on";
    // Keeps an unused answer from reaching the next panel's box.
    quillet::ClearScript();
  }
}

TEST_F(SigNoPanels, EscapeBringsTheBoxBackAndTheCloseKeyKeepsTheNumber) {
  PanelHarness p(kSigViaNoTemplate);
  // Escape with nothing typed makes the box ask again, so a single Enter uses up both answers and
  // leaves two prompts.
  quillet::ScriptAnswer({{}, kEsc});
  quillet::ScriptAnswer({{"4"}});
  Enter(p, kSigViaNoIds.after);
  EXPECT_EQ(quillet::ScriptedPrompts().size(), 2u);
  EXPECT_EQ(SigViaNoPanel_GetAfter(), 4);
  EXPECT_EQ(p.Text(kSigViaNoIds.after), "4");
  quillet::ScriptAnswer({{}, kClose});
  Enter(p, kSigViaNoIds.after);
  EXPECT_EQ(SigViaNoPanel_GetAfter(), 4);
  EXPECT_EQ(p.Text(kSigViaNoIds.after), "4");
}

TEST_F(SigNoPanels, TheDefinedViaPanelRefusesZeroAndWithoutRemovalMinusOne) {
  PanelHarness p(kSigDefViaNoTemplate);
  // This panel shows a positive number with an "A" before it, 1 as "A1", while -1 appears as plain
  // "-1".
  EXPECT_EQ(p.Text(kSigDefViaNoIds.after), "A1");
  quillet::ScriptAnswer({{"0"}});
  quillet::ScriptAnswer({{"-1"}});
  Enter(p, kSigDefViaNoIds.after);
  EXPECT_EQ(SigDefViaNoPanel_GetAfter(), -1) << "0 asked again";
  EXPECT_EQ(p.Text(kSigDefViaNoIds.after), "-1");
  SigDefViaNoUpdate_NoRemoval(0, 1);
  EXPECT_EQ(SigDefViaNoUpdate_NoRemoval(1, 0), 1);
  // The stored -1 is checked against the flag when the panel is shown, hence the hide and show
  // after setting it.
  p.Show(false);
  p.Show(true);
  EXPECT_EQ(SigDefViaNoPanel_GetAfter(), 1) << "no removal: a shown -1 becomes 1";
  EXPECT_EQ(p.Text(kSigDefViaNoIds.after), "A1");
  quillet::ClearScript();
  // With the flag set, -1 is refused just as 0 was, and the box asks again and takes 3.
  quillet::ScriptAnswer({{"-1"}});
  quillet::ScriptAnswer({{"3"}});
  Enter(p, kSigDefViaNoIds.after);
  EXPECT_EQ(SigDefViaNoPanel_GetAfter(), 3);
  EXPECT_EQ(p.Text(kSigDefViaNoIds.after), "A3");
  quillet::ScriptAnswer({{"-1"}});
  // The field for the number before is off until the target is on, so this click must come before
  // Enter. The no-removal flag is still set, yet -1 is accepted here.
  p.Click(kSigDefViaNoIds.target);
  Enter(p, kSigDefViaNoIds.before);
  EXPECT_EQ(SigDefViaNoPanel_GetBefore(), -1) << "the number before may be -1";
}

TEST_F(SigNoPanels, AModeClickAnswersZeroAndStoresTheMode) {
  PanelHarness p(kSigLineNoTemplate);
  const std::map<int, int32_t> modes{{1670, 1}, {1671, 2}, {1672, 3}, {1673, 4}};
  for (const auto& [id, mode] : modes) {
    // The answer is 0 for all four modes, so the mode itself can only be read from the shared
    // record. The init-capture is there because C++17 lambdas cannot capture a structured binding
    // by name.
    EXPECT_EQ(PanelAnswerOf([&, id = id] { p.Click(id); }), (std::pair{int(DIN_ANS_PANEL), 0})) << id;
    EXPECT_EQ(SigNoUpdate_Settings()->line.mode, mode) << id;
  }
}

TEST_F(SigNoPanels, EnableLeavesTheBeforeFieldOffWhileTheTargetIsOff) {
  std::map<int, int> touched;
  // The hook below captures nothing, so it reaches the local map through this static pointer.
  static std::map<int, int>* seen;
  seen = &touched;
  gSelPanelEnableControl = [](plat::Hwnd, int id, int on) { (*seen)[id] = on; };
  // SetUp left the target at 0, so 1668 gets 0 although everything is being enabled.
  SigLineNoPanel_Enable(nullptr, 1);
  EXPECT_EQ(touched, (std::map<int, int>{{1667, 1}, {1668, 0}, {1669, 1}, {1670, 1}, {1671, 1}, {1672, 1}, {1673, 1}}));
  touched.clear();
  SigNoUpdate_Settings()->via.target = 1;
  SigViaNoPanel_Enable(nullptr, 1);
  EXPECT_EQ(touched, (std::map<int, int>{{1662, 1}, {1663, 1}, {1664, 1}, {1665, 1}, {1666, 1}}));
  // The hook writes into a map local to this test, so it must be gone before the map is.
  gSelPanelEnableControl = nullptr;
}

}  // namespace
