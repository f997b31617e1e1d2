/*
 * Runs the merge panel as a real widget and checks that its boxes follow the model's rules. Clicks
 * and focus changes go in through the harness, and the results are read from the widgets and from
 * the shared merge options. PanelAnswer shows whether an action also woke the waiting command. The
 * request system must be initialised before a panel is made.
 */
#include "editor/files/merge_panel_window.h"

#include <gtest/gtest.h>

#include "editor/files/merge_command.h"
#include "editor/files/merge_panel_model.h"
#include "editor/shell/din_request.h"
#include "keyin/quillet_test_hook.h"
#include "tests/editor/shell/panel_harness.h"

namespace {

using tolva::test::PanelAnswer;
using tolva::test::PanelHarness;

enum : int { kAngle = 1696, kFigure = 1704, kPart = 1703, kMirror = 1705, kAdd = 1835, kAssign = 1834 };

struct MergePanelWindow : ::testing::Test {
  void SetUp() override { ASSERT_EQ(DINinitialize(nullptr), 1); }
  // An unused scripted answer would otherwise be taken by the next test that opens an input box.
  void TearDown() override {
    quillet::ClearScript();
    DINending();
  }
};

TEST_F(MergePanelWindow, TheBoxesFollowTheMergeRules) {
  // A leftover choice is planted before the panel exists, so the check below shows that creation
  // clears it.
  MERGE_Options()->part = 1;
  PanelHarness p(280, 11);
  EXPECT_EQ(MERGE_Options()->part.load(), 0) << "creation clears the options";
  EXPECT_FALSE(p.Enabled(kAssign));
  p.Click(kFigure);
  // -1 means that no answer was sent to the command.
  EXPECT_EQ(PanelAnswer([&] { p.Click(kPart); }), -1) << "a kind click wakes nothing";
  EXPECT_FALSE(p.Checked(kFigure));
  EXPECT_TRUE(p.Enabled(kMirror));
  EXPECT_FALSE(p.Enabled(kAdd));
  p.Click(kMirror);
  EXPECT_EQ(MERGE_Options()->angleMirror.load() & 1, 1);
  p.Show(true);
  EXPECT_FALSE(p.Checked(kMirror)) << "showing clears the mirror";
  EXPECT_EQ(MERGE_Options()->angleMirror.load() & 1, 0);
  p.Click(kFigure);
  EXPECT_FALSE(p.Checked(kPart));
  EXPECT_FALSE(p.Enabled(kMirror));
  EXPECT_EQ(MERGE_Options()->part.load(), 0);
}

TEST_F(MergePanelWindow, AngleAndAssignTextComeFromTheBoxAndWakeTheCommand) {
  PanelHarness p(280, 11);
  p.Show(true);
  EXPECT_EQ(p.Text(kAngle), "0.000");
  // The answer has to be queued before the focus moves, because gaining focus is what opens the
  // input box.
  quillet::ScriptAnswer({{"90.5"}});
  EXPECT_EQ(PanelAnswer([&] { p.Focus(kAngle); }), DIN_ANS_PANEL);
  EXPECT_EQ(p.Text(kAngle), "90.500");
  EXPECT_EQ(static_cast<uint32_t>(MERGE_Options()->angleMirror.load()) >> 8, 90500u);
  EXPECT_EQ(PanelAnswer([&] { p.Click(kAdd); }), DIN_ANS_PANEL);
  EXPECT_TRUE(p.Enabled(kAssign));
  quillet::ScriptAnswer({{"AB"}});
  EXPECT_EQ(PanelAnswer([&] { p.Focus(kAssign); }), DIN_ANS_PANEL);
  EXPECT_EQ(p.Text(kAssign), " AB");
  // The text is packed with its first character in the lowest byte; the mask leaves the top byte
  // out of the comparison.
  EXPECT_EQ(MERGE_Options()->assignText.load() & 0xFFFFFF, 'A' | ('B' << 8));
  quillet::ScriptAnswer({{}, 1102});
  EXPECT_EQ(PanelAnswer([&] { p.Focus(kAssign); }), -1) << "an escaped box changes nothing";
  EXPECT_EQ(p.Text(kAssign), " AB");
  // The second click unticks the box, which drops the text and locks its field.
  p.Click(kAdd);
  EXPECT_EQ(p.Text(kAssign), " ");
  EXPECT_FALSE(p.Enabled(kAssign));
}

TEST_F(MergePanelWindow, ARefreshShowsWhatTheCommandChanged) {
  PanelHarness p(280, 11);
  // These calls change only the model's state; the widgets show it after PANEL_RefreshWidget.
  MergePanelDisable(MERGE_PanelState());
  tolva::PANEL_RefreshWidget(p.panel);
  for (int id : {kAngle, kFigure, kPart, kMirror, kAdd, kAssign}) EXPECT_FALSE(p.Enabled(id)) << id;
  MergePanelEnable(MERGE_PanelState());
  tolva::PANEL_RefreshWidget(p.panel);
  EXPECT_TRUE(p.Enabled(kFigure));
  EXPECT_TRUE(p.Enabled(kAssign)) << "without 部品化 the assign text may be added";
}

}  // namespace
